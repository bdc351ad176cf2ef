/*
 * Encodes float channels into an Ogg Vorbis file held in memory. encodeOggVorbis checks the
 * channels, then drives a VorbisEncoder in a fixed order: headers, samples, take. libvorbis turns
 * the samples into blocks and packets, libogg gathers the packets into pages, and each page that
 * comes out is appended to one byte buffer.
 */
#include "media/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace assetgen {

namespace {

// Owns the libvorbis and libogg encoder state for one file.
class VorbisEncoder {
public:
    VorbisEncoder(int channels, float quality, int serial) {
        vorbis_info_init(&m_info);
        if (vorbis_encode_init_vbr(&m_info, channels, synth::kSampleRate, quality) != 0) {
            // The destructor does not run when the constructor throws, so m_info has to be cleared
            // here.
            vorbis_info_clear(&m_info);
            throw std::runtime_error("vorbis: unsupported channel count or quality");
        }
        vorbis_comment_init(&m_comment);
        vorbis_analysis_init(&m_dsp, &m_info);
        vorbis_block_init(&m_dsp, &m_block);
        ogg_stream_init(&m_stream, serial);
    }
    // Clears in the reverse order of set-up, because the block and the DSP state refer to objects
    // initialised before them.
    ~VorbisEncoder() {
        ogg_stream_clear(&m_stream);
        vorbis_block_clear(&m_block);
        vorbis_dsp_clear(&m_dsp);
        vorbis_comment_clear(&m_comment);
        vorbis_info_clear(&m_info);
    }
    // A copy would clear the same library allocations a second time.
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;

    void writeHeaders() {
        ogg_packet id, comment, codebooks;
        vorbis_analysis_headerout(&m_dsp, &m_comment, &id, &comment, &codebooks);
        ogg_stream_packetin(&m_stream, &id);
        ogg_stream_packetin(&m_stream, &comment);
        ogg_stream_packetin(&m_stream, &codebooks);
        // The audio must start on a fresh page, as decoders expect.
        ogg_page page;
        while (ogg_stream_flush(&m_stream, &page) != 0) append(page);
    }

    // Feeds at most 1024 samples per channel at a time, so 2500 go in as 1024, 1024 and 452. Every
    // channel must be as long as the first, whose size sets the loop.
    void writeSamples(const std::vector<synth::Signal>& channels) {
        constexpr size_t kChunk = 1024;
        const size_t total = channels.front().size();
        for (size_t at = 0; at < total; at += kChunk) {
            const size_t n = std::min(kChunk, total - at);
            float** buffer = vorbis_analysis_buffer(&m_dsp, static_cast<int>(n));
            for (size_t c = 0; c < channels.size(); ++c)
                for (size_t i = 0; i < n; ++i) buffer[c][i] = std::clamp(channels[c][at + i], -1.0f, 1.0f);
            vorbis_analysis_wrote(&m_dsp, static_cast<int>(n));
            drain();
        }
        vorbis_analysis_wrote(&m_dsp, 0);  // end of stream
        drain();
    }

    // Moves the buffer out, so call it once, after writeSamples.
    Bytes take() { return std::move(m_bytes); }

private:
    // Runs after every write, since one write may complete no block or several. Packets wait in
    // the stream until libogg has enough for a page.
    void drain() {
        while (vorbis_analysis_blockout(&m_dsp, &m_block) == 1) {
            vorbis_analysis(&m_block, nullptr);
            vorbis_bitrate_addblock(&m_block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&m_dsp, &packet) == 1) {
                ogg_stream_packetin(&m_stream, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&m_stream, &page) != 0) append(page);
            }
        }
        // The flag is set once writeSamples has submitted zero samples; the last, part-filled page
        // must then be forced out.
        if (m_dsp.eofflag) {
            ogg_page page;
            while (ogg_stream_flush(&m_stream, &page) != 0) append(page);
        }
    }

    void append(const ogg_page& page) {
        m_bytes.insert(m_bytes.end(), page.header, page.header + page.header_len);
        m_bytes.insert(m_bytes.end(), page.body, page.body + page.body_len);
    }

    vorbis_info m_info{};
    vorbis_comment m_comment{};
    vorbis_dsp_state m_dsp{};
    vorbis_block m_block{};
    ogg_stream_state m_stream{};
    Bytes m_bytes;
};

}  // namespace

Bytes encodeOggVorbis(const std::vector<synth::Signal>& channels, float quality, int serial) {
    if (channels.empty() || channels.front().empty()) throw std::invalid_argument("vorbis: no samples");
    for (const auto& c : channels)
        if (c.size() != channels.front().size()) throw std::invalid_argument("vorbis: channels differ in length");
    VorbisEncoder encoder(static_cast<int>(channels.size()), quality, serial);
    encoder.writeHeaders();
    encoder.writeSamples(channels);
    return encoder.take();
}

int oggSerialFor(std::string_view name) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char ch : name) hash = (hash ^ ch) * 16777619u;
    // Dropping the top bit keeps the serial non-negative as an int.
    return static_cast<int>(hash & 0x7fffffff);
}

}  // namespace assetgen
