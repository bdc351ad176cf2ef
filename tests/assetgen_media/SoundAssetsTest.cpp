// Decodes every generated sound and checks what a listener would notice: length, clipping,
// clicks at the ends, silence, and for the tunes a seamless loop.

#include "Manifest.h"
#include "media/Tunes.h"

#include <vorbis/vorbisfile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A failed open leaves every field at its default, while a failed read keeps the samples decoded
// so far; in both cases ok stays false, so tests check ok before they judge the sound.
struct Decoded {
    bool ok = false;
    int channels = 0;
    long rate = 0;
    std::vector<std::vector<float>> samples;  // per channel
    // The empty check also guards the division, since a stream that did not open has a rate of 0.
    double seconds() const { return samples.empty() ? 0.0 : static_cast<double>(samples[0].size()) / rate; }
};

struct MemoryFile {
    const assetgen::Bytes* bytes;
    size_t at = 0;
};

// Follows the fread contract that vorbisfile expects: it copies at most what is left and returns
// the count of items, not bytes. With 10 bytes left and a request for 4096 items of size 1 it
// copies 10 and returns 10; the next call returns 0, which the library takes as the end of the
// data.
size_t readMemory(void* out, size_t size, size_t count, void* source) {
    auto* f = static_cast<MemoryFile*>(source);
    const size_t n = std::min(size * count, f->bytes->size() - f->at);
    std::memcpy(out, f->bytes->data() + f->at, n);
    f->at += n;
    return size ? n / size : 0;
}

Decoded decode(const assetgen::Bytes& bytes) {
    Decoded d;
    MemoryFile file{&bytes};
    OggVorbis_File vf;
    // Without a seek callback vorbisfile treats the source as a plain stream and reads it once
    // from front to back. No close callback is needed because the caller owns the bytes.
    const ov_callbacks callbacks = {readMemory, nullptr, nullptr, nullptr};
    if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) return d;
    const vorbis_info* info = ov_info(&vf, -1);
    d.channels = info->channels;
    d.rate = info->rate;
    d.samples.resize(static_cast<size_t>(d.channels));
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        // n counts samples per channel, at most 4096, and 0 marks the end. The pcm buffers belong
        // to the decoder and hold good only until the next read, so each block is appended to the
        // per-channel vectors at once.
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        // A negative count reports a gap or damaged data. The library could carry on after a gap,
        // but a generated file must have none, so decoding stops with ok still false.
        if (n < 0) {
            ov_clear(&vf);
            return d;
        }
        if (n == 0) break;
        for (int c = 0; c < d.channels; ++c) d.samples[static_cast<size_t>(c)].insert(d.samples[c].end(), pcm[c], pcm[c] + n);
    }
    ov_clear(&vf);
    d.ok = true;
    return d;
}

double peak(const std::vector<float>& s) {
    double p = 0;
    for (float v : s) p = std::max(p, static_cast<double>(std::fabs(v)));
    return p;
}

double rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// Both length limits are inclusive. The channel count also sorts the sounds: mono entries are
// treated as effects by the silence test, and the stereo ones are the tunes.
struct SoundCase {
    const char* name;
    double minSeconds, maxSeconds;
    int channels;
};

const SoundCase kSounds[] = {
    {"snd/button.ogg", 0.03, 0.3, 1},        {"snd/hint_use.ogg", 0.3, 1.5, 1},
    {"snd/net_alarm.ogg", 0.5, 1.5, 1},      {"snd/net_intro.ogg", 0.8, 2.5, 1},
    {"snd/net_lose.ogg", 1.0, 2.5, 1},       {"snd/net_win.ogg", 1.0, 2.5, 1},
    {"snd/option_select.ogg", 0.1, 0.4, 1},  {"snd/pic_down.ogg", 0.08, 0.4, 1},
    {"snd/pic_select.ogg", 0.05, 0.3, 1},    {"snd/popup.ogg", 0.2, 0.6, 1},
    {"snd/preview.ogg", 0.6, 2.0, 1},        {"snd/result.ogg", 1.0, 2.5, 1},
    {"snd/spin.ogg", 0.05, 0.3, 1},          {"snd/bgm.ogg", 15.0, 30.0, 2},
    {"snd/ingame_bgm.ogg", 15.0, 30.0, 2},
};

class Sounds : public ::testing::Test {
protected:
    // Generating and decoding is done once for the whole suite, and the tests share the result
    // through the static pointers. A name absent from the manifest gets no entry in the map: the
    // length and level test reports it, and the others skip it.
    static void SetUpTestSuite() {
        manifest = new assetgen::Manifest(assetgen::buildManifest());
        decoded = new std::map<std::string, Decoded>;
        for (const auto& c : kSounds)
            if (const auto* e = manifest->find(c.name)) (*decoded)[c.name] = decode(e->make());
    }
    static void TearDownTestSuite() {
        delete decoded;
        delete manifest;
    }
    static inline assetgen::Manifest* manifest = nullptr;
    static inline std::map<std::string, Decoded>* decoded = nullptr;
};

TEST_F(Sounds, DecodeWithTheirLengthAndLevel) {
    for (const auto& c : kSounds) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(decoded->count(c.name)) << "not in the manifest";
        const Decoded& d = decoded->at(c.name);
        ASSERT_TRUE(d.ok) << "not a readable Ogg Vorbis stream";
        EXPECT_EQ(d.rate, 44100);
        EXPECT_EQ(d.channels, c.channels);
        EXPECT_GE(d.seconds(), c.minSeconds);
        EXPECT_LE(d.seconds(), c.maxSeconds);
        // Each channel is judged alone, so a silent left channel cannot hide behind a loud right
        // one.
        for (const auto& ch : d.samples) {
            EXPECT_LT(peak(ch), 0.9) << "too close to clipping";
            EXPECT_GT(rms(ch), 0.01) << "close to silent";
        }
    }
}

TEST_F(Sounds, EffectsStartAndEndInSilence) {
    for (const auto& c : kSounds) {
        if (c.channels != 1 || !decoded->count(c.name)) continue;
        const auto& s = decoded->at(c.name).samples.at(0);
        ASSERT_FALSE(s.empty()) << c.name;
        EXPECT_LT(std::fabs(s.front()), 0.02) << c.name << " starts with a click";
        EXPECT_LT(std::fabs(s.back()), 0.02) << c.name << " ends with a click";
    }
}

// Played on repeat, the step from the last sample to the first must look like any other step
// of the waveform there, not like a jump.
TEST_F(Sounds, TunesLoopWithoutAJump) {
    for (const char* name : {"snd/bgm.ogg", "snd/ingame_bgm.ogg"}) {
        if (!decoded->count(name)) continue;
        for (const auto& s : decoded->at(name).samples) {
            ASSERT_GT(s.size(), 1000u);
            double neighbourStep = 0;
            // Takes the largest of the 63 steps at either end as the measure of how fast the wave
            // normally moves there. The size check above keeps both index ranges inside the
            // vector.
            for (size_t i = 1; i < 64; ++i) {
                neighbourStep = std::max(neighbourStep, static_cast<double>(std::fabs(s[i] - s[i - 1])));
                neighbourStep = std::max(neighbourStep, static_cast<double>(std::fabs(s[s.size() - i] - s[s.size() - i - 1])));
            }
            const double seam = std::fabs(s.front() - s.back());
            // The limit scales with the music but has a floor, so near-silent ends do not fail on
            // codec noise. A largest step of 0.01 allows a seam of 0.02; a largest step of 0.001
            // would allow 0.002, so the floor of 0.005 applies.
            EXPECT_LE(seam, std::max(0.005, 2.0 * neighbourStep)) << name << ": jump of " << seam << " at the loop point";
        }
    }
}

TEST_F(Sounds, TunesLastAnExactNumberOfBeats) {
    const std::pair<const char*, assetgen::Tune> tunes[] = {{"snd/bgm.ogg", assetgen::renderTitleTune()},
                                                            {"snd/ingame_bgm.ogg", assetgen::renderGameTune()}};
    for (const auto& [name, tune] : tunes) {
        const double beatSamples = tune.beatSeconds * 44100.0;
        // A beat of 0.5 s gives 22050 samples and passes; 0.333 s gives 14685.3 and fails, because
        // the tune could not then be cut exactly on a beat.
        EXPECT_EQ(std::fmod(beatSamples, 1.0), 0.0) << name << ": a beat must be a whole number of samples";
        EXPECT_EQ(static_cast<double>(tune.audio.left.size()), beatSamples * tune.beats) << name;
        if (decoded->count(name)) {
            // Compares against the rendered tune rather than a rounded duration: even one sample
            // added or lost in encoding would shift the beat at each repeat.
            EXPECT_EQ(decoded->at(name).samples.at(0).size(), tune.audio.left.size()) << name << ": the file is not one loop";
        }
    }
}

// Each sound is generated twice in one run and compared byte for byte, so a random Ogg stream
// serial number or unseeded noise would show up here.
TEST_F(Sounds, EncodeToTheSameBytesEveryTime) {
    for (const char* name : {"snd/button.ogg", "snd/result.ogg"}) {
        const auto* e = manifest->find(name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_EQ(e->make(), e->make()) << name;
    }
}

}  // namespace
