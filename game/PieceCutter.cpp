#include "game/PieceCutter.h"

#include <algorithm>
#include <bit>
#include <cstring>

int PixelView::bytesPerPixel() const {
    const size_t pixels = static_cast<size_t>(width > 0 ? width : 0) * static_cast<size_t>(height > 0 ? height : 0);
    return pixels == 0 ? 0 : static_cast<int>(size / pixels);
}

int pieceSearchMargin(int half, int side) {
    // The small cells of the finest grid carry relatively deeper tabs.
    const double factor = side == 15 ? 0.6 : 0.55;
    return static_cast<int>(half * factor);
}

std::string cutRefusal(const PixelView& picture, const PixelView& mask, int side) {
    if (side < 1) return "a puzzle needs at least one piece a side, not " + std::to_string(side);
    if (!mask.data || mask.bytesPerPixel() < 3) return "the piece mask is not an image with red, green and blue";
    if (mask.width < side || mask.height < side)
        return "the piece mask is " + std::to_string(mask.width) + "x" + std::to_string(mask.height) +
               ", too small for " + std::to_string(side) + " pieces a side";
    if (!picture.data || picture.width != mask.width || picture.height != mask.height)
        return "the picture is " + std::to_string(picture.width) + "x" + std::to_string(picture.height) +
               " but its piece mask is " + std::to_string(mask.width) + "x" + std::to_string(mask.height);
    if (picture.bytesPerPixel() != mask.bytesPerPixel())
        return "the picture has " + std::to_string(picture.bytesPerPixel()) + " bytes a pixel but its piece mask " +
               std::to_string(mask.bytesPerPixel());
    return {};
}

namespace {

// Red, green and blue of a pixel as one number (alpha and further bytes left out).
inline uint32_t rgbOf(const uint8_t* px) {
    return px[0] | (px[1] << 8) | (px[2] << 16);
}

// The same for four-byte pixels in one load: the decoders' RGBA images, the common case.
static_assert(std::endian::native == std::endian::little, "one-load pixels read red from the lowest byte");
inline uint32_t rgbOf4(const uint8_t* px) {
    uint32_t v;
    std::memcpy(&v, px, 4);
    return v & 0x00FFFFFFu;  // little-endian: red in the lowest byte
}

// Four four-byte pixels at a time (the compiler maps this onto the machine's 128-bit vector unit,
// or onto plain words where there is none); loads and stores go through memcpy, so any alignment
// is fine.
using Lanes = uint32_t __attribute__((vector_size(16)));
constexpr int kLanes = 4;

inline Lanes loadLanes(const uint8_t* px) {
    Lanes v;
    std::memcpy(&v, px, sizeof v);
    return v;
}

// Lanes whose red, green and blue equal the key: all ones, the others zero.
inline Lanes keyLanes(const uint8_t* px, uint32_t key) {
    const Lanes rgb = loadLanes(px) & 0x00FFFFFFu;
    return reinterpret_cast<Lanes>(rgb == key);
}

inline bool anyLane(Lanes v) {
    uint32_t any = 0;
    for (int i = 0; i < kLanes; ++i) any |= v[i];
    return any != 0;
}

// The first x in [x0, x1] whose pixel has the key colour, or x1 + 1.
int firstKey4(const uint8_t* row, int x0, int x1, uint32_t key) {
    int x = x0;
    for (; x + kLanes - 1 <= x1; x += kLanes)
        if (anyLane(keyLanes(row + static_cast<size_t>(x) * 4, key))) break;
    for (; x <= x1; ++x)
        if (rgbOf4(row + static_cast<size_t>(x) * 4) == key) return x;
    return x1 + 1;
}

// The last x in [x0, x1] whose pixel has the key colour; the caller knows there is one.
int lastKey4(const uint8_t* row, int x0, int x1, uint32_t key) {
    int x = x1;
    for (; x - kLanes + 1 >= x0; x -= kLanes)
        if (anyLane(keyLanes(row + static_cast<size_t>(x - kLanes + 1) * 4, key))) break;
    for (; x >= x0; --x)
        if (rgbOf4(row + static_cast<size_t>(x) * 4) == key) return x;
    return x0 - 1;
}

// Grows the piece's box over every pixel of its key colour inside the window. Each row is
// scanned from both ends only up to its first and last key pixel: the box needs no more.
template <int Bpp>
void findBox(_PieceInfo& p, const PixelView& mask, int bpp, int x0, int y0, int x1, int y1) {
    const uint32_t key = rgbOf(p.key);
    auto rgb = [](const uint8_t* px) { return Bpp == 4 ? rgbOf4(px) : rgbOf(px); };
    for (int y = y0; y <= y1; ++y) {
        const uint8_t* row = mask.data + static_cast<size_t>(mask.width) * y * bpp;
        int first = x0, last = x1;
        if constexpr (Bpp == 4) {
            first = firstKey4(row, x0, x1, key);
            if (first > x1) continue;
            last = lastKey4(row, first, x1, key);
        } else {
            while (first <= x1 && rgb(row + static_cast<size_t>(first) * bpp) != key) ++first;
            if (first > x1) continue;
            while (rgb(row + static_cast<size_t>(last) * bpp) != key) --last;
        }
        p.minX = static_cast<int16_t>(std::min<int>(p.minX, first));
        p.maxX = static_cast<int16_t>(std::max<int>(p.maxX, last));
        p.minY = static_cast<int16_t>(std::min<int>(p.minY, y));
        p.maxY = static_cast<int16_t>(std::max<int>(p.maxY, y));
    }
}

// Copies the picture under the piece's colour into its bitmap, opaque; the rest of the box is
// clear white (255, 255, 255, 0).
template <int Bpp>
void fillBitmap(_PieceInfo& p, const PixelView& picture, const PixelView& mask, int bpp) {
    const uint32_t key = rgbOf(p.key);
    const int w = p.width();
    p.pixelBytes = w * p.height() * 4;
    p.pixels.resize(static_cast<size_t>(p.pixelBytes));
    uint8_t* out = p.pixels.data();
    for (int y = p.minY; y <= p.maxY; ++y) {
        const size_t row = (static_cast<size_t>(p.minX) + static_cast<size_t>(mask.width) * y) * bpp;
        const uint8_t* m = mask.data + row;
        const uint8_t* c = picture.data + row;
        int x = 0;
        if constexpr (Bpp == 4) {
            for (; x + kLanes <= w; x += kLanes, m += 4 * kLanes, c += 4 * kLanes, out += 4 * kLanes) {
                const Lanes inside = keyLanes(m, key);
                const Lanes opaque = loadLanes(c) | 0xFF000000u;
                const Lanes v = (opaque & inside) | ((Lanes{} + 0x00FFFFFFu) & ~inside);
                std::memcpy(out, &v, sizeof v);
            }
        }
        for (; x < w; ++x, m += bpp, c += bpp, out += 4) {
            const bool inside = (Bpp == 4 ? rgbOf4(m) : rgbOf(m)) == key;
            const uint32_t colour = Bpp == 4 ? rgbOf4(c) : rgbOf(c);
            const uint32_t value = inside ? (colour | 0xFF000000u) : 0x00FFFFFFu;
            std::memcpy(out, &value, 4);
        }
    }
}

}  // namespace

std::vector<_PieceInfo> cutPieces(const PixelView& picture, const PixelView& mask, int side) {
    if (!cutRefusal(picture, mask, side).empty()) return {};
    const int bpp = mask.bytesPerPixel();
    const int cellW = mask.width / side, cellH = mask.height / side;
    const int halfW = cellW / 2, halfH = cellH / 2;
    const int marginX = pieceSearchMargin(halfW, side), marginY = pieceSearchMargin(halfH, side);

    std::vector<_PieceInfo> pieces(static_cast<size_t>(side) * side);
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            _PieceInfo& p = pieces[static_cast<size_t>(r) * side + c];
            p.centerX = static_cast<int16_t>(c * cellW + halfW);
            p.centerY = static_cast<int16_t>(r * cellH + halfH);
            const uint8_t* key =
                mask.data + (static_cast<size_t>(p.centerX) + static_cast<size_t>(mask.width) * p.centerY) * bpp;
            std::memcpy(p.key, key, 3);
            const int x0 = std::max(0, p.centerX - halfW - marginX);
            const int x1 = std::min(mask.width - 1, p.centerX + halfW + marginX);
            const int y0 = std::max(0, p.centerY - halfH - marginY);
            const int y1 = std::min(mask.height - 1, p.centerY + halfH + marginY);
            // The centre pixel lies in the window and has the key colour, so the box is never empty.
            if (bpp == 4) {
                findBox<4>(p, mask, bpp, x0, y0, x1, y1);
                fillBitmap<4>(p, picture, mask, bpp);
            } else {
                findBox<0>(p, mask, bpp, x0, y0, x1, y1);
                fillBitmap<0>(p, picture, mask, bpp);
            }
        }
    }
    return pieces;
}

int widestPiece(const std::vector<_PieceInfo>& pieces) {
    int widest = 0;
    for (const _PieceInfo& p : pieces) widest = std::max(widest, p.width());
    return widest;
}

PieceHome boxHome(const _PieceInfo& piece) {
    return {30.0f + piece.minX + piece.width() / 2.0f, 970.0f - piece.minY - piece.height() / 2.0f};
}
