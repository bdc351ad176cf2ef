// Cutting along hand-drawn masks: a 12 x 12 mask of 2 x 2 pieces has 6-pixel cells and a search
// window of the cell plus one pixel, so tabs and stray pixels can be placed inside or outside a
// piece's window by hand.

#include "game/PieceCutter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct Rgb {
    uint8_t r, g, b;
};

// One byte buffer per image, so views into it stay valid.
struct Raw {
    int width = 0, height = 0, bpp = 4;
    std::vector<uint8_t> bytes;
    PixelView view() const { return {width, height, bytes.data(), bytes.size()}; }
};

const std::map<char, Rgb> kColours = {
    {'A', {200, 40, 40}},  {'B', {40, 200, 40}}, {'C', {40, 40, 200}},
    {'D', {200, 200, 40}}, {'E', {200, 40, 41}},  // A's red and green with another blue
};

Raw maskFromArt(const std::vector<std::string>& rows, int bpp = 4) {
    Raw m;
    m.height = static_cast<int>(rows.size());
    m.width = static_cast<int>(rows[0].size());
    m.bpp = bpp;
    for (const std::string& row : rows)
        for (char c : row) {
            const Rgb rgb = kColours.at(c);
            m.bytes.insert(m.bytes.end(), {rgb.r, rgb.g, rgb.b});
            if (bpp == 4) m.bytes.push_back(255);
        }
    return m;
}

// A picture whose pixels tell where they come from: red = 10 x, green = 10 y.
Raw pictureOf(int width, int height, int bpp = 4) {
    Raw p;
    p.width = width;
    p.height = height;
    p.bpp = bpp;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            p.bytes.insert(p.bytes.end(), {static_cast<uint8_t>(10 * x), static_cast<uint8_t>(10 * y), 7});
            if (bpp == 4) p.bytes.push_back(255);
        }
    return p;
}

// A: a two-pixel tab into B's cell (x 6..7, rows 2..3), a stray A at (10, 0) outside its window
// (x 0..7) and another at (10, 10); C: a one-pixel tab up into A's cell; E (A's red and green) in
// A's window; B and D stay inside their cells.
const std::vector<std::string> kArt = {
    "AAAAAABBBBAB",  //
    "AAAAAABBBBBB",  //
    "AAAAAAAABBBB",  //
    "AAAAAAAABBBB",  //
    "AAAAAABBBBBB",  //
    "AACCAABBBBBB",  //
    "CCCCCCDDDDDD",  //
    "CECCCCDDDDDD",  //
    "CCCCCCDDDDDD",  //
    "CCCCCCDDDDDD",  //
    "CCCCCCDDDDAD",  //
    "CCCCCCDDDDDD",  //
};

const uint8_t* bitmapPixel(const _PieceInfo& p, int x, int y) {
    return p.pixels.data() + (static_cast<size_t>(y) * p.width() + x) * 4;
}

TEST(PieceCutter, BoxesTakeTabsInsideTheWindowAndIgnoreTheirColourElsewhere) {
    const Raw mask = maskFromArt(kArt);
    const Raw picture = pictureOf(12, 12);
    const std::vector<_PieceInfo> pieces = cutPieces(picture.view(), mask.view(), 2);
    ASSERT_EQ(pieces.size(), 4u);

    struct Box {
        int minX, minY, maxX, maxY;
    };
    // A grows right by its tab's depth only; C grows up by its tab's; B and D are their cells.
    const Box boxes[4] = {{0, 0, 7, 5}, {6, 0, 11, 5}, {0, 5, 5, 11}, {6, 6, 11, 11}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const _PieceInfo& p = pieces[static_cast<size_t>(k)];
        EXPECT_EQ(p.minX, boxes[k].minX);
        EXPECT_EQ(p.minY, boxes[k].minY);
        EXPECT_EQ(p.maxX, boxes[k].maxX);
        EXPECT_EQ(p.maxY, boxes[k].maxY);
        EXPECT_EQ(p.pixelBytes, p.width() * p.height() * 4);
        EXPECT_EQ(p.pixels.size(), static_cast<size_t>(p.pixelBytes));
    }
    EXPECT_EQ(pieces[0].key[0], 200);
    EXPECT_EQ(pieces[0].key[2], 40);
    EXPECT_EQ(pieces[3].centerX, 9);
    EXPECT_EQ(pieces[3].centerY, 9);
    EXPECT_EQ(widestPiece(pieces), 8);
}

TEST(PieceCutter, BitmapCopiesThePictureUnderTheKeyColourAndClearsTheRest) {
    const Raw mask = maskFromArt(kArt);
    const Raw picture = pictureOf(12, 12);
    const std::vector<_PieceInfo> pieces = cutPieces(picture.view(), mask.view(), 2);
    ASSERT_EQ(pieces.size(), 4u);
    struct Px {
        int piece, x, y;  // in the piece's box
        uint8_t r, g, a;  // expected (r, g from the picture where opaque)
    };
    const Px cases[] = {
        {0, 0, 0, 0, 0, 255},    // A's corner
        {0, 7, 2, 70, 20, 255},  // A's tab pixel, picture (7, 2)
        {0, 6, 0, 255, 255, 0},  // B's pixel inside A's box
        {2, 2, 0, 20, 50, 255},  // C's tab, picture (2, 5)
        {2, 0, 0, 255, 255, 0},  // A inside C's box
        {2, 1, 2, 255, 255, 0},  // E: same red and green as A, not C
        {1, 0, 2, 255, 255, 0},  // A's tab inside B's box is not B
    };
    for (const Px& c : cases) {
        SCOPED_TRACE(std::to_string(c.piece) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        const uint8_t* px = bitmapPixel(pieces[static_cast<size_t>(c.piece)], c.x, c.y);
        EXPECT_EQ(px[0], c.r);
        EXPECT_EQ(px[1], c.g);
        EXPECT_EQ(px[3], c.a);
    }
}

TEST(PieceCutter, HomeIsTheBoxCentreOnTheBoard) {
    const Raw mask = maskFromArt(kArt);
    const Raw picture = pictureOf(12, 12);
    const std::vector<_PieceInfo> pieces = cutPieces(picture.view(), mask.view(), 2);
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_FLOAT_EQ(boxHome(pieces[0]).x, 34);     // 30 + 0 + 8 / 2
    EXPECT_FLOAT_EQ(boxHome(pieces[0]).y, 967);    // 970 - 0 - 6 / 2
    EXPECT_FLOAT_EQ(boxHome(pieces[2]).x, 33);     // 30 + 0 + 6 / 2
    EXPECT_FLOAT_EQ(boxHome(pieces[2]).y, 961.5);  // 970 - 5 - 7 / 2
}

TEST(PieceCutter, SearchMarginFollowsTheHalfCellAndTheSide) {
    struct Case {
        int half, side, margin;
    };
    const Case cases[] = {{110, 3, 60}, {66, 5, 36}, {33, 10, 18}, {22, 15, 13}, {3, 2, 1}, {1, 2, 0}};
    for (const Case& c : cases) EXPECT_EQ(pieceSearchMargin(c.half, c.side), c.margin) << c.side;
}

TEST(PieceCutter, RefusesAPictureThatCannotBeReadAtTheMasksOffsets) {
    const Raw mask = maskFromArt(kArt);
    struct Case {
        const char* what;
        Raw picture;
        int side;
        const char* mentions;  // empty: accepted
    };
    const Case cases[] = {
        {"same size and format", pictureOf(12, 12), 2, ""},
        {"narrower", pictureOf(10, 12), 2, "10x12"},
        {"larger", pictureOf(24, 24), 2, "24x24"},
        {"three bytes a pixel", pictureOf(12, 12, 3), 2, "bytes a pixel"},
        {"cells below a pixel", pictureOf(12, 12), 13, "too small"},
        {"no picture", Raw{}, 2, "0x0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string refusal = cutRefusal(c.picture.view(), mask.view(), c.side);
        const std::vector<_PieceInfo> pieces = cutPieces(c.picture.view(), mask.view(), c.side);
        if (*c.mentions == 0) {
            EXPECT_EQ(refusal, "");
            EXPECT_EQ(pieces.size(), static_cast<size_t>(c.side * c.side));
        } else {
            EXPECT_NE(refusal.find(c.mentions), std::string::npos) << refusal;
            EXPECT_TRUE(pieces.empty());
        }
    }
}

}  // namespace
