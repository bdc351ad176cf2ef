#pragma once
// Turns WebP and PNG files into RGBA8888 images and writes RGBA PNG files (screenshots). The
// format is told by the file's first bytes, never by its name, so a PNG saved as ".webp" still
// loads. Bad input never crashes: the call logs one line naming the file and returns nothing.

#include "engine/render/Image.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ImageDecoder {
public:
    // Largest accepted side and pixel count of a decoded image; bigger headers are refused
    // before any pixel memory is taken, so a corrupt or hostile file cannot ask for gigabytes.
    // 48 Mi pixels (192 MiB of RGBA) takes a 48-megapixel camera photo (8000 x 6000) and refuses
    // an 8192 x 8192 one; the game's own pictures are 660 x 660.
    static constexpr int kMaxSide = 16384;
    static constexpr long long kMaxPixels = 48LL << 20;
    // Largest ancillary PNG chunk (text, colour profile) libpng may hold while reading.
    static constexpr size_t kMaxPngChunk = 8u << 20;

    // Decodes bytes held in memory; `name` only labels the log line when they are not an image.
    static std::optional<Image> decode(const uint8_t* data, size_t size, const std::string& name);
    // Decodes bytes held in memory (vector form).
    static std::optional<Image> decode(const std::vector<uint8_t>& bytes, const std::string& name);
    // Reads an asset (or absolute path) through Files and decodes it; one log line on failure.
    static std::optional<Image> decodeFile(const std::string& name);

    // As decode, but the failure line is handed back in `failure` instead of being logged, for
    // callers that decide themselves how often to report (the texture cache reports once).
    static std::optional<Image> decode(const uint8_t* data, size_t size, const std::string& name, std::string& failure);
    // Reads the pixel size from the first bytes of a WebP or PNG file (kHeaderBytes are enough)
    // without decoding; false for anything else, or for a size decode would refuse.
    static constexpr size_t kHeaderBytes = 64;
    static bool headerSize(const uint8_t* data, size_t size, int& width, int& height);

    // As decodeFile, with the failure line handed back instead of logged.
    static std::optional<Image> decodeFile(const std::string& name, std::string& failure);

    // How hard a PNG encoder works: Small compresses as well as zlib's default does; Fast
    // compresses quickly (larger files), for images made while the player waits.
    enum class PngEffort { Small, Fast };

    // Encodes the image as an RGBA PNG in memory; empty (and `failure` set) for a malformed image.
    static std::vector<uint8_t> encodePng(const Image& image, std::string& failure,
                                          PngEffort effort = PngEffort::Small);
    // Writes the image as an RGBA PNG file, crash-safely; false and one log line on failure.
    static bool savePng(const Image& image, const std::string& path);
};

// Writes the image as an RGBA PNG file (see ImageDecoder::savePng).
bool savePng(const Image& image, const std::string& path);

}  // namespace engine
