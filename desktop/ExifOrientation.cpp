/*
 * Walks an Exif payload from its six-byte header through the TIFF header to the first directory
 * and returns the orientation found there, giving 1 as soon as a check fails. The reader's number
 * accessors do no bounds checks of their own. So readByteOrder must succeed first, as it sets the
 * byte order and proves that eight bytes exist, and fits must approve each later range before it
 * is read.
 */
#include "desktop/ExifOrientation.h"

#include <cstring>

namespace desktop {

namespace {

constexpr uint8_t kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kTypeShort = 3;
constexpr size_t kEntrySize = 12;

// The TIFF structure after the Exif header, in the byte order its first two bytes name.
class TiffReader {
public:
    TiffReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool readByteOrder() {
        if (m_size < 8) return false;
        if (m_data[0] == 'I' && m_data[1] == 'I') {
            m_little = true;
        } else if (m_data[0] == 'M' && m_data[1] == 'M') {
            m_little = false;
        } else {
            return false;
        }
        // Read in the order just set: the bytes 2A 00 give 42 as little-endian but 10752 as
        // big-endian.
        return u16(2) == 42;
    }
    // Comparing against the space left avoids adding offset and length, which could wrap; the
    // first test keeps the subtraction from going below zero.
    bool fits(size_t offset, size_t length) const { return offset <= m_size && length <= m_size - offset; }
    uint16_t u16(size_t at) const {
        const uint8_t a = m_data[at], b = m_data[at + 1];
        return static_cast<uint16_t>(m_little ? (a | b << 8) : (a << 8 | b));
    }
    uint32_t u32(size_t at) const {
        const uint32_t hi = u16(m_little ? at + 2 : at), lo = u16(m_little ? at : at + 2);
        return hi << 16 | lo;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    bool m_little = false;
};

}  // namespace

int exifOrientation(const uint8_t* payload, size_t size) {
    if (!payload || size < sizeof kExifHeader || std::memcmp(payload, kExifHeader, sizeof kExifHeader) != 0) return 1;
    TiffReader tiff(payload + sizeof kExifHeader, size - sizeof kExifHeader);
    if (!tiff.readByteOrder()) return 1;
    // The orientation lives in the first image directory (IFD0).
    const size_t directory = tiff.u32(4);
    if (!tiff.fits(directory, 2)) return 1;
    const size_t entries = tiff.u16(directory);
    // The count is 16 bits, so the product is at most 65535 * 12 = 786420 and cannot overflow.
    if (!tiff.fits(directory + 2, entries * kEntrySize)) return 1;
    for (size_t i = 0; i < entries; ++i) {
        const size_t entry = directory + 2 + i * kEntrySize;
        if (tiff.u16(entry) != kOrientationTag) continue;
        // One SHORT, held in the first two bytes of the entry's value field.
        if (tiff.u16(entry + 2) != kTypeShort || tiff.u32(entry + 4) != 1) return 1;
        const int orientation = tiff.u16(entry + 8);
        return orientation >= 1 && orientation <= 8 ? orientation : 1;
    }
    return 1;
}

}  // namespace desktop
