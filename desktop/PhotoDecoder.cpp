/*
 * Turns a photo file into pixels in two steps: readFile loads the bytes, and decode picks a
 * decoder from them. JPEG and WebP go to their own decoders along with minSide, while a PNG has
 * its header checked here before the engine decodes it whole. Nothing is kept between calls. A
 * failed step returns nullopt and leaves a short reason in failure.
 */
#include "desktop/PhotoDecoder.h"

#include "desktop/JpegPhoto.h"
#include "desktop/WebpPhoto.h"
#include "engine/render/ImageDecoder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace desktop {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// The length is compared first, so a file shorter than the prefix is never read past its end.
bool startsWith(const uint8_t* data, size_t size, const void* prefix, size_t length) {
    return size >= length && std::memcmp(data, prefix, length) == 0;
}

// Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would overflow
// when moved up 24 bits.
uint32_t bigEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

// The size a PNG's header (its first chunk, IHDR) claims; false when the header is cut or broken.
bool pngSize(const uint8_t* data, size_t size, long long& width, long long& height) {
    // 24 bytes cover the signature (8), the chunk's length (4) and type (4), then width and height
    // (4 each), hence the offsets 12, 16 and 20.
    if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    width = bigEndian32(data + 16);
    height = bigEndian32(data + 20);
    return true;
}

// Whole millions print without a decimal: 100000000 gives "100", 2500000 gives "2.5".
std::string megapixels(long long pixels) {
    char text[32];
    std::snprintf(text, sizeof text, pixels % 1'000'000 == 0 ? "%.0f" : "%.1f", static_cast<double>(pixels) / 1e6);
    return text;
}

}  // namespace

std::string PhotoDecoder::sizeRefusal(long long width, long long height, long long maxPixels) {
    if (width <= 0 || height <= 0) return "the image has no pixels";
    maxPixels = std::min(maxPixels, kMaxPixels);
    // The sides are tested before the product, so it is at most 16384 * 16384 and cannot overflow,
    // even though a PNG header can claim sides near 2^32.
    if (width <= kMaxSide && height <= kMaxSide && width * height <= maxPixels) return {};
    return "the image is too large (" + std::to_string(width) + " x " + std::to_string(height) + " pixels; at most " +
           std::to_string(kMaxSide) + " a side and " + megapixels(maxPixels) + " megapixels)";
}

std::optional<std::vector<uint8_t>> PhotoDecoder::readFile(const std::string& path, std::string& failure) {
    // Opened without blocking, so a FIFO given as a photo does not hang the host's thread.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        failure = "the file cannot be opened";
        return std::nullopt;
    }
    struct stat info {};
    std::optional<std::vector<uint8_t>> bytes;
    // Asks about the open descriptor, not the path, so the checks apply to the very file that is
    // read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        failure = "it is not a regular file";
    } else if (info.st_size == 0) {
        failure = "the file is empty";
    } else if (static_cast<unsigned long long>(info.st_size) > kMaxFileBytes) {
        failure = "the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
    } else {
        bytes.emplace(static_cast<size_t>(info.st_size));
        size_t got = 0;
        // One read may return fewer bytes than asked, so the loop continues until the buffer is
        // full, the file ends or an error occurs.
        while (got < bytes->size()) {
            const ssize_t n = ::read(fd, bytes->data() + got, bytes->size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        // A file that shrank while it was read is taken as far as it went.
        bytes->resize(got);
        if (got == 0) {
            failure = "the file cannot be read";
            bytes.reset();
        }
    }
    ::close(fd);
    return bytes;
}

std::optional<DecodedPhoto> PhotoDecoder::decode(const uint8_t* data, size_t size, int minSide, std::string& failure) {
    failure.clear();
    if (!data || size == 0) {
        failure = "the file is empty";
        return std::nullopt;
    }
    constexpr uint8_t kJpegStart[3] = {0xff, 0xd8, 0xff};
    if (startsWith(data, size, kJpegStart, sizeof kJpegStart)) return decodeJpegPhoto(data, size, minSide, failure);

    // A RIFF file holds its length in bytes 4 to 7, so the format name is at offset 8.
    if (startsWith(data, size, "RIFF", 4) && size >= 12 && std::memcmp(data + 8, "WEBP", 4) == 0)
        return decodeWebpPhoto(data, size, minSide, failure);
    if (!startsWith(data, size, kPngSignature, sizeof kPngSignature)) {
        failure = "the file is not a JPEG, PNG or WebP image";
        return std::nullopt;
    }
    long long width = 0, height = 0;
    if (!pngSize(data, size, width, height)) {
        failure = "the image is cut short";
        return std::nullopt;
    }
    // A PNG is decoded whole, so the engine decoder's own (lower) pixel cap applies too.
    failure = sizeRefusal(width, height, engine::ImageDecoder::kMaxPixels);
    // An empty refusal means the size is accepted.
    if (!failure.empty()) return std::nullopt;
    std::string why;
    std::optional<engine::Image> image = engine::ImageDecoder::decode(data, size, "photo", why);
    if (!image || image->empty()) {
        failure = "the image is damaged or cut short";
        return std::nullopt;
    }
    return DecodedPhoto{std::move(*image), 1};
}

}  // namespace desktop
