#pragma once
// The one unfinished single game, kept in "tvnresume.dat" in the writable directory so that a
// puzzle survives the app being closed or ended by the system: the picture, level, shape set and
// options, every piece's place (the tray's order, the board's pieces with their positions) and
// rotation, the tray's scroll offset, the hints used and the clock. No engine scene types.
//
// The file is little-endian: the magic "TVRS", a 16-bit version, the record, and a CRC-32 of all
// bytes before it. It is replaced whole and crash-safely (temporary file, flush, rename), so a
// reader finds the old game or the new one, never a mix; a file that fails any check is refused
// with the reason, never half used.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

constexpr const char* kResumeFileName = "tvnresume.dat";
constexpr uint16_t kResumeVersion = 1;

struct ResumeTrayPiece {
    int index = 0;  // piece index (row x side + column)
    float rotation = 0;
    bool operator==(const ResumeTrayPiece&) const = default;
};

struct ResumeBoardPiece {
    int index = 0;
    float x = 0, y = 0;  // centre in design points, relative to the visible origin
    float rotation = 0;
    bool operator==(const ResumeBoardPiece&) const = default;
};

struct ResumeGame {
    int picture = 0;  // 1..10, 101..200 built in, 201..250 photo slots
    int level = 0;    // 0..3
    int shape = 0;    // 0..2
    int spin = 0;     // 0 or 1
    int grid = 0;     // 0 or 1
    int hintsUsed = 0;
    float gameTime = 0;                   // seconds on the clock
    float scrollX = 0;                    // the tray's scroll offset
    std::vector<ResumeTrayPiece> tray;    // left to right
    std::vector<ResumeBoardPiece> board;  // in the order the pieces left the tray
    bool operator==(const ResumeGame&) const = default;
};

// The record as the file's bytes, checksum included.
std::vector<unsigned char> encodeResume(const ResumeGame& game);

// The bytes back as a game, or the reason they are refused: wrong magic, another version, a
// length or checksum that does not fit, a value out of range, or pieces that are not each
// piece of the level exactly once.
struct ResumeDecode {
    std::optional<ResumeGame> game;
    std::string refusal;
};
ResumeDecode decodeResume(const unsigned char* data, size_t size);

// True when the saved game is of this picture, level and options (the shape set is drawn at
// random for every game, so it does not count).
bool resumeMatches(const ResumeGame& game, int picture, int level, int spin, int grid);

// The tray offset a restored tray can show: within [window - contentWidth, 0] (0 when the
// content fits the window), 0 for a value that is not a number.
float resumeTrayScroll(float scrollX, float contentWidth, float window);

// Reading the file: none there, refused (with the reason), or a game.
struct ResumeLoad {
    enum class State { Missing, Refused, Loaded } state = State::Missing;
    ResumeGame game;
    std::string refusal;
};
ResumeLoad readResumeFile(const std::string& path);
// Hands the file to the background writer, which replaces it crash-safely; false (with one log
// line) when it cannot take it. A failure on the disk later is logged once and keeps the old file.
bool writeResumeFile(const std::string& path, const ResumeGame& game);
// Deletes the file (none there is no failure) in order with the writes queued before it, so that
// a save still waiting cannot bring it back; a failure is logged.
void removeResumeFile(const std::string& path);
