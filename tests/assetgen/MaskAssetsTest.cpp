// The piece masks and outline guides as the game reads them: decoded from the registered WebP
// files, cut by the game's rule, and compared with the home-position table compiled into the
// game library.

#include "Manifest.h"
#include "game/PieceHomeTable.h"
#include "masks/MaskAssets.h"
#include "masks/MaskCutter.h"
#include "masks/MaskPainter.h"
#include "masks/PieceLayout.h"

#include <gtest/gtest.h>
#include <webp/decode.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace assetgen {
namespace {

// Pieces per row, indexed by level. Each divides 660 exactly, giving cells of 220, 132, 66 and 44
// pixels.
constexpr int kSides[4] = {3, 5, 10, 15};

// Returns a default Raster when the bytes cannot be decoded. The pixels are copied because the
// buffer belongs to libwebp and must go back through WebPFree.
Raster decode(const Bytes& bytes) {
    int w = 0, h = 0;
    uint8_t* data = WebPDecodeRGBA(bytes.data(), bytes.size(), &w, &h);
    if (!data) return {};
    Raster out(w, h);
    std::copy(data, data + static_cast<size_t>(w) * h * 4, out.rgba.begin());
    WebPFree(data);
    return out;
}

// Packs a pixel as 0xRRGGBB, so 18, 52, 86 becomes 0x123456. Alpha is left out, which is why
// opacity is tested separately.
uint32_t rgb(const Raster& r, int x, int y) {
    const uint8_t* p = r.at(x, y);
    return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
}

struct Decoded {
    int level, side, set;
    Raster mask, outline;
};

// Decodes the files once for the whole suite, and the tests then only read the shared result.
// Entries lie in level order and by set within a level, so level * 3 + set finds one: level 2, set
// 1 is entry 7. Changing the loops in the setup breaks that lookup.
class MaskAssets : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Manifest manifest;
        addMaskAssets(manifest);
        s_entries = manifest.entries();
        for (int level = 0; level < 4; ++level)
            for (int set = 0; set < 3; ++set) {
                const int side = kSides[level];
                const AssetEntry* mask = manifest.find(maskAssetName(side, set, MaskPart::Mask));
                const AssetEntry* outline = manifest.find(maskAssetName(side, set, MaskPart::Outline));
                // A failure here leaves the setup early with s_decoded incomplete, so the tests
                // that index into it depend on this holding for all twelve pairs.
                ASSERT_TRUE(mask && outline);
                s_decoded.push_back({level, side, set, decode(mask->make()), decode(outline->make())});
            }
    }
    static std::vector<AssetEntry> s_entries;
    static std::vector<Decoded> s_decoded;
};
std::vector<AssetEntry> MaskAssets::s_entries;
std::vector<Decoded> MaskAssets::s_decoded;

TEST_F(MaskAssets, RegistersEveryMaskAndGuideLosslessAt660) {
    // Four levels, three sets and two images for each, a mask and an outline.
    EXPECT_EQ(s_entries.size(), 24u);
    for (const char* name : {"3x3/9pic1_0.webp", "3x3/9pic3_1.webp", "5x5/25pic2_0.webp", "10x10/100pic3_0.webp",
                             "15x15/225pic1_0.webp", "15x15/225pic3_1.webp"}) {
        auto it = std::find_if(s_entries.begin(), s_entries.end(), [&](const AssetEntry& e) { return e.name == name; });
        ASSERT_NE(it, s_entries.end()) << name;
        EXPECT_EQ(it->kind, AssetKind::WebpLossless) << name;
        EXPECT_EQ(it->width, 660);
        EXPECT_EQ(it->height, 660);
    }
    for (const Decoded& d : s_decoded) {
        ASSERT_EQ(d.mask.width, 660);
        ASSERT_EQ(d.mask.height, 660);
        ASSERT_EQ(d.outline.width, 660);
        // Lossless: the file gives back exactly what was painted.
        EXPECT_EQ(d.mask.rgba, paintMask(pieceLayout(d.side, d.set)).rgba) << d.side << "/" << d.set;
    }
}

TEST_F(MaskAssets, EveryPieceIsOneOpaqueColourOfItsOwn) {
    for (const Decoded& d : s_decoded) {
        SCOPED_TRACE(testing::Message() << "side " << d.side << " set " << d.set);
        std::set<uint32_t> colours;
        // Gathered over the image and asserted once, instead of one assertion for each of the
        // 435,600 pixels.
        bool opaque = true;
        for (int y = 0; y < 660; ++y)
            for (int x = 0; x < 660; ++x) {
                colours.insert(rgb(d.mask, x, y));
                opaque = opaque && d.mask.at(x, y)[3] == 255;
            }
        EXPECT_TRUE(opaque);
        // Keys are packed the same way as in rgb(), so the two sets can be compared directly. Two
        // pieces sharing a key would shrink this set below side * side and the comparison would
        // fail.
        std::set<uint32_t> keys;
        for (const PieceCut& cut : cutMask(d.mask, d.side))
            keys.insert(static_cast<uint32_t>(cut.key[0]) << 16 | cut.key[1] << 8 | cut.key[2]);
        EXPECT_EQ(colours.size(), static_cast<size_t>(d.side * d.side));  // no blended edge colours
        EXPECT_EQ(keys, colours);
    }
}

TEST_F(MaskAssets, PiecesAreWholeAndStayWithinTabReach) {
    for (const Decoded& d : s_decoded) {
        SCOPED_TRACE(testing::Message() << "side " << d.side << " set " << d.set);
        // The reach is three elevenths of a cell: 60, 36, 18 and 12 pixels for the four levels,
        // with no remainder.
        const int cell = 660 / d.side, reach = 3 * cell / 11;
        const std::vector<PieceCut> cuts = cutMask(d.mask, d.side);
        // Maps a colour back to its piece index. The lookup below uses at(), so a pixel whose
        // colour is no piece's key throws and fails the test instead of being counted for piece 0.
        std::map<uint32_t, int> pieceOf;
        for (size_t k = 0; k < cuts.size(); ++k)
            pieceOf[static_cast<uint32_t>(cuts[k].key[0]) << 16 | cuts[k].key[1] << 8 | cuts[k].key[2]] = static_cast<int>(k);
        std::vector<int> owner(660 * 660);
        std::vector<int> area(cuts.size());
        for (int y = 0; y < 660; ++y)
            for (int x = 0; x < 660; ++x) ++area[owner[y * 660 + x] = pieceOf.at(rgb(d.mask, x, y))];

        for (int k = 0; k < static_cast<int>(cuts.size()); ++k) {
            const int r = k / d.side, c = k % d.side;
            // Every pixel of the piece lies within its cell grown by the tab reach, so the
            // windowed box is the box of the whole piece.
            int minX = 660, minY = 660, maxX = -1, maxY = -1;
            // The whole image is scanned for each piece, so a stray pixel far from its cell widens
            // the box and is caught by the bounds below.
            for (int y = 0; y < 660; ++y)
                for (int x = 0; x < 660; ++x)
                    if (owner[y * 660 + x] == k) {
                        minX = std::min(minX, x), maxX = std::max(maxX, x);
                        minY = std::min(minY, y), maxY = std::max(maxY, y);
                    }
            // The bounds are inclusive. For the middle column of the 3x3 mask, cell 220 and reach
            // 60 allow x from 160 to 499.
            EXPECT_GE(minX, c * cell - reach);
            EXPECT_LE(maxX, (c + 1) * cell - 1 + reach);
            EXPECT_GE(minY, r * cell - reach);
            EXPECT_LE(maxY, (r + 1) * cell - 1 + reach);
            EXPECT_EQ(std::make_pair(minX, maxX), std::make_pair(cuts[k].minX, cuts[k].maxX)) << "piece " << k;
            EXPECT_EQ(std::make_pair(minY, maxY), std::make_pair(cuts[k].minY, cuts[k].maxY)) << "piece " << k;

            // One 4-connected region: no knob came loose from its piece.
            std::vector<int> stack = {(r * cell + cell / 2) * 660 + c * cell + cell / 2};
            // A pixel is marked when it is pushed, not when it is popped, so it enters the stack
            // once and reached counts it once.
            std::vector<char> seen(660 * 660, 0);
            seen[stack[0]] = 1;
            int reached = 0;
            while (!stack.empty()) {
                const int p = stack.back();
                stack.pop_back();
                ++reached;
                const int x = p % 660, y = p / 660;
                const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
                for (auto& n : next) {
                    // This must come before the index is computed: x = -1 would otherwise turn
                    // into the last pixel of the row above.
                    if (n[0] < 0 || n[0] >= 660 || n[1] < 0 || n[1] >= 660) continue;
                    const int q = n[1] * 660 + n[0];
                    if (!seen[q] && owner[q] == k) seen[q] = 1, stack.push_back(q);
                }
            }
            // A smaller count means that part of the piece cannot be reached from its cell's
            // centre. Touching at a corner does not connect, as the fill moves in four directions.
            EXPECT_EQ(reached, area[k]) << "piece " << k;
        }
    }
}

TEST_F(MaskAssets, EveryInnerEdgeCarriesOneTabAndOneBlank) {
    for (const Decoded& d : s_decoded) {
        SCOPED_TRACE(testing::Message() << "side " << d.side << " set " << d.set);
        const int cell = 660 / d.side, reach = 3 * cell / 11;
        // The centre pixel stands for the cell's own piece, since tabs reach at most 3/11 of a
        // cell and so stop short of the middle.
        auto colourOf = [&](int r, int c) {
            return rgb(d.mask, c * cell + cell / 2, r * cell + cell / 2);
        };
        // Deepest pixel of `piece` beyond the line, counted in pixels into the other cell; a
        // body line moved by one pixel is not a tab, so a tab must reach at least two.
        auto depthInto = [&](uint32_t piece, bool vertical, int line, int start, int dir) {
            int deepest = 0;
            for (int depth = 1; depth <= cell / 2; ++depth)
                for (int a = start; a < start + cell; ++a) {
                    // Depth 1 is the first pixel on either side of the line. For a line at 220
                    // that is pixel 220 going forward and 219 going backward.
                    const int across = dir > 0 ? line + depth - 1 : line - depth;
                    const int x = vertical ? across : a, y = vertical ? a : across;
                    // Depth only grows, so the last match is the deepest, even if the colour is
                    // absent at some depth before it.
                    if (rgb(d.mask, x, y) == piece) deepest = depth;
                }
            return deepest;
        };
        for (int r = 0; r < d.side; ++r)
            for (int c = 0; c < d.side; ++c) {
                struct Edge {
                    bool exists;
                    uint32_t first, second;
                    bool vertical;
                    int line, start;
                };
                // Taking just the left and top edge of each cell visits every inner edge once. On
                // the image border the neighbour's colour is not read, because its centre would
                // lie outside the raster.
                const Edge edges[2] = {
                    {c > 0, c > 0 ? colourOf(r, c - 1) : 0, colourOf(r, c), true, c * cell, r * cell},
                    {r > 0, r > 0 ? colourOf(r - 1, c) : 0, colourOf(r, c), false, r * cell, c * cell},
                };
                for (const Edge& e : edges) {
                    if (!e.exists) continue;
                    // Forward measures how far the left or upper piece enters this cell, backward
                    // how far this cell's piece enters the neighbour. Which of them has the tab
                    // varies, so the larger is taken as the tab and the smaller as the blank.
                    const int forward = depthInto(e.first, e.vertical, e.line, e.start, 1);
                    const int backward = depthInto(e.second, e.vertical, e.line, e.start, -1);
                    const int tab = std::max(forward, backward), blank = std::min(forward, backward);
                    EXPECT_LE(blank, 1) << "row " << r << " col " << c << (e.vertical ? " left" : " top");
                    // In the 3x3 mask this asks for a tab of 30 to 60 pixels, in the 15x15 mask
                    // for 6 to 12.
                    EXPECT_GE(tab, reach / 2) << "row " << r << " col " << c << (e.vertical ? " left" : " top");
                    EXPECT_LE(tab, reach);
                }
            }
    }
}

TEST_F(MaskAssets, ThreeShapeSetsOfALevelDiffer) {
    for (int level = 0; level < 4; ++level)
        for (int a = 0; a < 3; ++a)
            for (int b = a + 1; b < 3; ++b) {
                const Raster& ma = s_decoded[level * 3 + a].mask;
                const Raster& mb = s_decoded[level * 3 + b].mask;
                int differing = 0;
                for (int y = 0; y < 660; ++y)
                    for (int x = 0; x < 660; ++x) differing += rgb(ma, x, y) != rgb(mb, x, y);
                // At least two percent of the image must differ, which is more than 8,712 pixels.
                EXPECT_GT(differing, 660 * 660 / 50) << "side " << kSides[level] << " sets " << a << " and " << b;
            }
}

TEST_F(MaskAssets, CuttingGivesTheFixedHomePositions) {
    struct Case {
        int level, set;
        std::vector<PieceHome> homes;  // from piece 0 on
    };
    // Home positions are box centres with y pointing up. Piece 0 of the 3x3 mask would sit at 140,
    // 860 without tabs; a 60 pixel tab on its right moves the centre by half of that, to 170, 860.
    // A tab at the bottom lowers y by 30 instead.
    const Case cases[] = {
        {0, 0, {{170, 860}, {389.5, 830}, {580, 830}, {140, 670}, {360.5, 609.5}, {580, 640}, {140, 450}, {330, 420}, {550, 450}}},
        {0, 1, {{140, 860}, {330.5, 860}, {550.5, 830.5}, {140, 640}, {330.5, 669.5}, {550.5, 640}, {140, 420}, {360, 449.5}, {580, 449.5}}},
        {0, 2, {{169.5, 830.5}, {360, 860}, {550.5, 860}, {140, 611}, {330.5, 669.5}, {550.5, 640}, {140, 420}, {360, 449.5}, {580, 420}}},
        {1, 0, {{114, 886}, {228, 886}, {360, 904}, {510, 904}, {624, 904}}},
        {2, 0, {{72, 928}, {129, 928}, {195, 937}, {270, 928}}},
        {3, 0, {{58, 948}, {96, 942}, {140, 942}, {190, 948}}},
    };
    for (const Case& c : cases) {
        const Decoded& d = s_decoded[c.level * 3 + c.set];
        const std::vector<PieceCut> cuts = cutMask(d.mask, d.side);
        for (size_t k = 0; k < c.homes.size(); ++k) {
            // Exact comparison works here because the expected values are whole or half numbers,
            // which a float holds without rounding.
            EXPECT_EQ(cuts[k].homeX, c.homes[k].x) << "side " << d.side << " set " << c.set << " piece " << k;
            EXPECT_EQ(cuts[k].homeY, c.homes[k].y) << "side " << d.side << " set " << c.set << " piece " << k;
        }
    }
}

TEST_F(MaskAssets, CompiledHomeTableEqualsCuttingTheFiles) {
    for (const Decoded& d : s_decoded) {
        const std::vector<PieceCut> cuts = cutMask(d.mask, d.side);
        // Half the deepest tab (30, 18, 9, 6) plus half a pixel where a body line moved.
        const float reach = (d.side == 3 ? 30.0f : d.side == 5 ? 18.0f : d.side == 10 ? 9.0f : 6.0f) + 0.5f;
        for (int k = 0; k < d.side * d.side; ++k) {
            const PieceHome& home = pieceHome(d.level, d.set, k);
            ASSERT_EQ(home.x, cuts[k].homeX) << "side " << d.side << " set " << d.set << " piece " << k;
            ASSERT_EQ(home.y, cuts[k].homeY) << "side " << d.side << " set " << d.set << " piece " << k;
            const int cell = 660 / d.side;
            // The plain cell centre is the reference. Piece 4 of the 3x3 mask has its centre at
            // 360, 640, and its home in set 0 is 360.5, 609.5: the y distance of 30.5 is exactly
            // the limit.
            EXPECT_LE(std::abs(home.x - (30.0f + (k % d.side) * cell + cell / 2.0f)), reach);
            EXPECT_LE(std::abs(home.y - (970.0f - (k / d.side) * cell - cell / 2.0f)), reach);
        }
    }
    // A level or piece past the end gives zero: levels run from 0 to 3, and the 3x3 board ends at
    // piece 8.
    EXPECT_EQ(pieceHome(4, 0, 0).x, 0.0f);
    EXPECT_EQ(pieceHome(0, 0, 9).y, 0.0f);
}

TEST_F(MaskAssets, OutlineGuideTracesThePieceEdgesSoftly) {
    for (const Decoded& d : s_decoded) {
        SCOPED_TRACE(testing::Message() << "side " << d.side << " set " << d.set);
        const int cell = 660 / d.side;
        int edgePixels = 0, traced = 0, strongest = 0;
        std::set<int> alphas;
        // The outermost pixels are skipped so that the right and lower neighbours and the 3x3
        // window below stay inside the image.
        for (int y = 1; y < 659; ++y)
            for (int x = 1; x < 659; ++x) {
                const int a = d.outline.at(x, y)[3];
                strongest = std::max(strongest, a);
                alphas.insert(a);
                // An edge pixel differs from its right or lower neighbour. Looking in two
                // directions marks a border on one side instead of counting it from both.
                if (rgb(d.mask, x, y) == rgb(d.mask, x + 1, y) && rgb(d.mask, x, y) == rgb(d.mask, x, y + 1)) continue;
                ++edgePixels;
                int near = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) near = std::max<int>(near, d.outline.at(x + dx, y + dy)[3]);
                // The strongest alpha in the 3x3 window counts, so the guide may run one pixel
                // beside the colour border and still trace it.
                traced += near >= 60;
            }
        EXPECT_GE(traced, edgePixels * 99 / 100);
        EXPECT_GE(strongest, 110);  // visible
        EXPECT_LE(strongest, 190);  // but never an opaque line
        EXPECT_GE(alphas.size(), 20u);  // anti-aliased, not a hard one-value stroke
        // The guide must be fully transparent at the centre of each cell, so its lines keep to the
        // borders.
        for (int k = 0; k < d.side * d.side; ++k)
            EXPECT_EQ(d.outline.at((k % d.side) * cell + cell / 2, (k / d.side) * cell + cell / 2)[3], 0);
    }
}

}  // namespace
}  // namespace assetgen
