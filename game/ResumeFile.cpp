/*
 * Packs an unfinished game into a byte record, unpacks it again, and carries the record to and
 * from disk. The encoder appends fields through a Writer and closes with a checksum; the decoder
 * walks the same fields in the same order through a Reader, so both must change together, along
 * with the size constants and the version. Decoding settles length and checksum before it believes
 * any value, then checks ranges, then that the pieces form a full set. Saving and deleting are
 * handed to the shared background writer, and loading waits for that writer first.
 */
#include "game/ResumeFile.h"

#include "engine/storage/FileWriter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr unsigned char kMagic[4] = {'T', 'V', 'R', 'S'};
// Pieces along one side for levels 0..3, giving boards of 9, 25, 100 and 225 pieces.
constexpr int kSides[4] = {3, 5, 10, 15};
// Magic, version, the fixed fields and both counts; then the pieces; then the checksum.
constexpr size_t kHeaderSize = 4 + 2;
// In writing order: picture, four one-byte options, hints, clock, tray offset, tray count, board
// count. That is 22 bytes, so a record without pieces would take 6 + 22 + 4 = 32.
constexpr size_t kFixedSize = 2 + 4 + 4 + 4 + 4 + 2 + 2;
constexpr size_t kTrayEntrySize = 2 + 4;
constexpr size_t kBoardEntrySize = 2 + 4 + 4 + 4;
constexpr size_t kChecksumSize = 4;
// The largest file a 225-piece game makes is under 4 KiB; anything far larger is not ours.
constexpr long kMaxFileSize = 64 * 1024;
// Bounds that no real game reaches; beyond them a value is damage, not play.
constexpr float kMaxCoordinate = 100000;
constexpr float kMaxRotation = 1000000;
constexpr float kMaxSeconds = 100000000;

uint32_t crc32(const unsigned char* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The bracketed mask is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Builds the record low byte first by shifting, so its layout does not depend on the machine's
// byte order.
class Writer {
public:
    void u8(int v) { m_bytes.push_back(static_cast<unsigned char>(v)); }
    // Only the low 16 bits are kept; 0x1234 is stored as 34 12.
    void u16(uint32_t v) {
        for (int i = 0; i < 2; ++i) m_bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) m_bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
    // Stores the bit pattern, so a float comes back exactly as it was saved.
    void f32(float v) { u32(std::bit_cast<uint32_t>(v)); }
    std::vector<unsigned char>& bytes() { return m_bytes; }

private:
    std::vector<unsigned char> m_bytes;
};

// A cursor over the record: every read moves m_at past its field, so calls must follow the writing
// order.
class Reader {
public:
    // The caller has checked that every field read lies within the data.
    explicit Reader(const unsigned char* data) : m_data(data) {}
    int u8() { return m_data[m_at++]; }
    uint32_t u16() {
        const uint32_t v = m_data[m_at] | (static_cast<uint32_t>(m_data[m_at + 1]) << 8);
        m_at += 2;
        return v;
    }
    uint32_t u32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(m_data[m_at + i]) << (8 * i);
        m_at += 4;
        return v;
    }
    float f32() { return std::bit_cast<float>(u32()); }

private:
    const unsigned char* m_data;
    size_t m_at = 0;
};

bool isPicture(int n) {
    return (n >= 1 && n <= 10) || (n >= 101 && n <= 250);
}

// NaN and the infinities fail whatever the limit is.
bool within(float v, float limit) {
    return std::isfinite(v) && std::fabs(v) <= limit;
}

ResumeDecode refuse(std::string why) {
    return {std::nullopt, std::move(why)};
}

}  // namespace

// Ranges are not checked here; decodeResume does that when the record is read back.
std::vector<unsigned char> encodeResume(const ResumeGame& game) {
    Writer w;
    for (unsigned char c : kMagic) w.u8(c);
    w.u16(kResumeVersion);
    w.u16(static_cast<uint16_t>(game.picture));
    w.u8(game.level);
    w.u8(game.shape);
    w.u8(game.spin);
    w.u8(game.grid);
    w.u32(static_cast<uint32_t>(game.hintsUsed));
    w.f32(game.gameTime);
    w.f32(game.scrollX);
    w.u16(static_cast<uint32_t>(game.tray.size()));
    w.u16(static_cast<uint32_t>(game.board.size()));
    for (const ResumeTrayPiece& p : game.tray) {
        w.u16(static_cast<uint32_t>(p.index));
        w.f32(p.rotation);
    }
    for (const ResumeBoardPiece& p : game.board) {
        w.u16(static_cast<uint32_t>(p.index));
        w.f32(p.x);
        w.f32(p.y);
        w.f32(p.rotation);
    }
    std::vector<unsigned char>& bytes = w.bytes();
    // The argument is evaluated before u32 appends anything, so the checksum covers every byte
    // except its own four.
    w.u32(crc32(bytes.data(), bytes.size()));
    // bytes is a reference into the writer, so without the move the return would copy the vector.
    return std::move(bytes);
}

ResumeDecode decodeResume(const unsigned char* data, size_t size) {
    // Guarantees that the fixed fields and the checksum can be read, since Reader does no bounds
    // checks.
    if (!data || size < kHeaderSize + kFixedSize + kChecksumSize)
        return refuse("it is too short (" + std::to_string(size) + " bytes)");
    if (std::memcmp(data, kMagic, sizeof kMagic) != 0) return refuse("it is not a saved game");
    Reader r(data + sizeof kMagic);
    const uint32_t version = r.u16();
    // Tested before length and checksum, so a record with another layout is reported by its
    // version and not as damaged.
    if (version != kResumeVersion)
        return refuse("it is of version " + std::to_string(version) + ", not " + std::to_string(kResumeVersion));

    ResumeGame g;
    g.picture = static_cast<int>(r.u16());
    g.level = r.u8();
    g.shape = r.u8();
    g.spin = r.u8();
    g.grid = r.u8();
    const uint32_t hints = r.u32();
    g.gameTime = r.f32();
    g.scrollX = r.f32();
    const size_t trayCount = r.u16();
    const size_t boardCount = r.u16();
    // Five tray and four board pieces need 32 + 5 * 6 + 4 * 14 = 118 bytes. Demanding the exact
    // size is what keeps the piece loops below inside the data.
    const size_t expected =
        kHeaderSize + kFixedSize + trayCount * kTrayEntrySize + boardCount * kBoardEntrySize + kChecksumSize;
    if (size != expected)
        return refuse("it holds " + std::to_string(size) + " bytes where its pieces need " + std::to_string(expected));
    // A separate Reader fetches the last four bytes, leaving r at the first tray entry.
    const uint32_t stored = Reader(data + size - kChecksumSize).u32();
    if (stored != crc32(data, size - kChecksumSize)) return refuse("its checksum does not match");

    if (!isPicture(g.picture)) return refuse("picture " + std::to_string(g.picture) + " does not exist");
    // These came from single unsigned bytes, so only the upper bounds need a test. The level must
    // pass before it indexes kSides.
    if (g.level > 3 || g.shape > 2 || g.spin > 1 || g.grid > 1) return refuse("its level or options are out of range");
    // A larger value would turn negative as an int.
    if (hints > 0x7FFFFFFFu) return refuse("its hint count is out of range");
    g.hintsUsed = static_cast<int>(hints);
    if (!std::isfinite(g.gameTime) || g.gameTime < 0 || g.gameTime > kMaxSeconds)
        return refuse("its clock is out of range");
    if (!within(g.scrollX, kMaxCoordinate)) return refuse("its tray offset is out of range");

    const size_t n = static_cast<size_t>(kSides[g.level] * kSides[g.level]);
    if (trayCount + boardCount != n)
        return refuse("it holds " + std::to_string(trayCount + boardCount) + " pieces, not " + std::to_string(n));
    // With the total equal to n, refusing repeats and indexes from n up is enough: n different
    // indexes below n leave no piece out. The tray and the board share this table, so a piece
    // cannot be in both.
    std::vector<bool> seen(n, false);
    auto take = [&](uint32_t index) {
        if (index >= n || seen[index]) return false;
        seen[index] = true;
        return true;
    };
    for (size_t i = 0; i < trayCount; ++i) {
        ResumeTrayPiece p;
        const uint32_t index = r.u16();
        p.rotation = r.f32();
        if (!take(index)) return refuse("piece " + std::to_string(index) + " is missing or twice in it");
        if (!within(p.rotation, kMaxRotation)) return refuse("a piece's rotation is out of range");
        p.index = static_cast<int>(index);
        g.tray.push_back(p);
    }
    for (size_t i = 0; i < boardCount; ++i) {
        ResumeBoardPiece p;
        const uint32_t index = r.u16();
        p.x = r.f32();
        p.y = r.f32();
        p.rotation = r.f32();
        if (!take(index)) return refuse("piece " + std::to_string(index) + " is missing or twice in it");
        if (!within(p.x, kMaxCoordinate) || !within(p.y, kMaxCoordinate) || !within(p.rotation, kMaxRotation))
            return refuse("a piece's position or rotation is out of range");
        p.index = static_cast<int>(index);
        g.board.push_back(p);
    }
    return {std::move(g), ""};
}

bool resumeMatches(const ResumeGame& game, int picture, int level, int spin, int grid) {
    return game.picture == picture && game.level == level && game.spin == spin && game.grid == grid;
}

float resumeTrayScroll(float scrollX, float contentWidth, float window) {
    if (!std::isfinite(scrollX)) return 0;
    // The min keeps the low bound from rising above 0 when the content is narrower than the
    // window, as std::clamp requires. A window of 700 and content of 1150 allow -450..0, so a
    // saved -600 becomes -450.
    const float lowest = std::min(0.0f, window - contentWidth);
    return std::clamp(scrollX, lowest, 0.0f);
}

ResumeLoad readResumeFile(const std::string& path) {
    ResumeLoad load;
    // A save may still be queued; reading without this wait could find the state before it.
    engine::FileWriter::instance().waitFor(path);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return load;
    // The one extra byte reveals an oversized file without asking for its size: reading 65537
    // bytes means too long.
    std::vector<unsigned char> bytes(static_cast<size_t>(kMaxFileSize) + 1);
    const size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    // Set early so that each return below reports a refusal; only a full decode changes it to
    // Loaded.
    load.state = ResumeLoad::State::Refused;
    if (failed) {
        load.refusal = "it cannot be read";
        return load;
    }
    if (n > static_cast<size_t>(kMaxFileSize)) {
        load.refusal = "it is too long";
        return load;
    }
    ResumeDecode decoded = decodeResume(bytes.data(), n);
    if (!decoded.game) {
        load.refusal = decoded.refusal;
        return load;
    }
    load.state = ResumeLoad::State::Loaded;
    load.game = std::move(*decoded.game);
    return load;
}

bool writeResumeFile(const std::string& path, const ResumeGame& game) {
    const std::vector<unsigned char> bytes = encodeResume(game);
    return engine::FileWriter::instance().write(path, bytes.data(), bytes.size());
}

void removeResumeFile(const std::string& path) {
    engine::FileWriter::instance().remove(path);
}
