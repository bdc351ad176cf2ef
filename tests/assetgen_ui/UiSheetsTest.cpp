// The shared sprite sheets: their property lists parse, every frame lies inside the sheet image
// without touching another, and the digit strips have the cell layout the scenes index into.

#include <cstddef>

#include "Manifest.h"
#include "ui/SheetPacker.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <webp/decode.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using assetgen::Manifest;

// The right and bottom edges, x + w and y + h, lie just outside the rectangle.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Width and height are what the property list claims; the frame test compares them with the real
// image.
struct ParsedSheet {
    std::map<std::string, Rect> frames;
    std::string texture;
    int width = 0, height = 0;
};

// Built on first use and then shared by all tests here. It holds just what addUiAssets registers.
const Manifest& uiManifest() {
    static const Manifest m = [] {
        Manifest out;
        assetgen::addUiAssets(out);
        return out;
    }();
    return m;
}

// An unregistered name gives an empty string, which parseSheet then reports as a document that
// does not load.
std::string makeText(const std::string& name) {
    const auto* e = uiManifest().find(name);
    if (!e) return {};
    const auto bytes = e->make();
    return std::string(bytes.begin(), bytes.end());
}

// Values of a plist dict as (key, value node) pairs.
std::map<std::string, pugi::xml_node> dictEntries(pugi::xml_node dict) {
    std::map<std::string, pugi::xml_node> out;
    // In a property list each key element is followed by its value as the next sibling, which is
    // why the value is found by position. The returned nodes are handles into the document, so
    // they must not outlive it.
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) out[k.text().get()] = k.next_sibling();
    return out;
}

// The checks here do not stop the parse. A missing entry yields a null node that reads as empty
// text, so the comparisons that follow fail with the frame's name instead of crashing.
ParsedSheet parseSheet(const std::string& plistName) {
    ParsedSheet sheet;
    pugi::xml_document doc;
    const std::string text = makeText(plistName);
    EXPECT_TRUE(doc.load_string(text.c_str())) << plistName;
    auto root = dictEntries(doc.child("plist").child("dict"));
    EXPECT_TRUE(root.count("frames") && root.count("metadata")) << plistName;
    auto meta = dictEntries(root["metadata"]);
    // The element's name carries the value's type, so a string holding "2" would not pass.
    EXPECT_STREQ(meta["format"].name(), "integer");
    EXPECT_EQ(meta["format"].text().as_int(), 2);
    sheet.texture = meta["textureFileName"].text().get();
    EXPECT_EQ(std::sscanf(meta["size"].text().get(), "{%d,%d}", &sheet.width, &sheet.height), 2);
    for (auto& [name, node] : dictEntries(root["frames"])) {
        auto f = dictEntries(node);
        Rect r;
        // For example "{{2,4},{105,105}}" fills x 2, y 4, w 105 and h 105, and sscanf returns 4.
        // Any other result means the text has a different shape.
        EXPECT_EQ(std::sscanf(f["frame"].text().get(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h), 4) << name;
        EXPECT_STREQ(f["rotated"].name(), "false") << name;
        EXPECT_STREQ(f["offset"].text().get(), "{0,0}") << name;
        // With a zero offset and a source size equal to the frame, nothing was trimmed from the
        // sprite. The size tests below can therefore take the frame's rectangle as the sprite's
        // full size.
        int sw = 0, sh = 0;
        EXPECT_EQ(std::sscanf(f["sourceSize"].text().get(), "{%d,%d}", &sw, &sh), 2) << name;
        EXPECT_EQ(sw, r.w) << name;
        EXPECT_EQ(sh, r.h) << name;
        sheet.frames[name] = r;
    }
    return sheet;
}

// The comparisons are strict, so frames that merely share an edge do not overlap: one spanning x 0
// to 10 and one starting at x 10 give 10 < 10, which is false.
bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(UiSheets, FramesLieInsideTheirImageAndApart) {
    const struct {
        const char* plist;
        const char* image;
    } sheets[] = {{"gfx/popup.plist", "gfx/popup.webp"}, {"gfx/num.plist", "gfx/num.webp"}};
    for (const auto& s : sheets) {
        SCOPED_TRACE(s.plist);
        const ParsedSheet sheet = parseSheet(s.plist);
        const std::string image = s.image;
        // The property list names its image without a folder: "gfx/popup.webp" must appear there
        // as "popup.webp".
        EXPECT_EQ(sheet.texture, image.substr(image.rfind('/') + 1));
        const auto* entry = uiManifest().find(image);
        ASSERT_NE(entry, nullptr);
        const auto bytes = entry->make();
        int w = 0, h = 0;
        // Reads the size from the WebP header alone; no pixels are decoded for this test.
        ASSERT_TRUE(WebPGetInfo(bytes.data(), bytes.size(), &w, &h));
        EXPECT_EQ(w, sheet.width);
        EXPECT_EQ(h, sheet.height);
        ASSERT_FALSE(sheet.frames.empty());
        for (const auto& [name, r] : sheet.frames) {
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= w && r.y + r.h <= h) << name;
            for (const auto& [other, q] : sheet.frames)
                if (other != name) {
                    EXPECT_FALSE(overlaps(r, q)) << name << " overlaps " << other;
                }
        }
    }
}

TEST(UiSheets, PopupSheetHoldsTheSharedFramesInTheirSizes) {
    const ParsedSheet sheet = parseSheet("gfx/popup.plist");
    // Equal minimum and maximum pin a size exactly, as for the buttons; the wider ranges leave the
    // panels some freedom.
    const struct {
        const char* name;
        int minW, minH, maxW, maxH;
    } cases[] = {
        {"btn_x.webp", 105, 105, 105, 105},    {"yes.webp", 177, 90, 177, 90},      {"no.webp", 177, 90, 177, 90},
        {"btn.webp", 268, 90, 268, 90},        {"rubybar.webp", 203, 42, 203, 42},  {"line.webp", 606, 1, 606, 8},
        {"pop_back.webp", 32, 57, 64, 120},    // scaled 22.5 (x 40) to cover 720 x 1280
        {"popupbg_1.webp", 600, 900, 700, 1100}, {"popupbg_2.webp", 580, 700, 680, 800},
        {"popupbg_3.webp", 606, 480, 700, 640},  {"popupbg_4.webp", 600, 360, 700, 480},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(sheet.frames.count(c.name));
        const Rect r = sheet.frames.at(c.name);
        EXPECT_GE(r.w, c.minW);
        EXPECT_LE(r.w, c.maxW);
        EXPECT_GE(r.h, c.minH);
        EXPECT_LE(r.h, c.maxH);
    }
}

// Decoded RGBA of a sheet image.
struct Pixels {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    int alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * w + x) * 4 + 3]; }
    // Brightness over transparency: tells the light fill of a glyph from its dark outline.
    int lit(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        // The weights 3, 6 and 1 add up to 10, so opaque white gives 255. White at alpha 128 gives
        // 128, and black gives 0 at any alpha, which makes an outline count the same as empty
        // space.
        return (p[0] * 3 + p[1] * 6 + p[2]) / 10 * p[3] / 255;
    }
};

Pixels decode(const std::string& name) {
    Pixels p;
    const auto bytes = uiManifest().find(name)->make();
    // The library allocates this buffer, so the pixels are copied into the vector and the buffer
    // goes back through WebPFree.
    uint8_t* data = WebPDecodeRGBA(bytes.data(), bytes.size(), &p.w, &p.h);
    p.rgba.assign(data, data + static_cast<size_t>(p.w) * p.h * 4);
    WebPFree(data);
    return p;
}

// A cell is found by its index times the cell width, so a strip must be exactly 12 cells wide: 12
// x 16 = 192 for timenum. The first ten cells are compared with one another as digits; the last
// two only need to hold some ink.
TEST(UiSheets, DigitStripsHoldTwelveDistinctCells) {
    const ParsedSheet sheet = parseSheet("gfx/num.plist");
    const Pixels pixels = decode("gfx/num.webp");
    const struct {
        const char* name;
        int cellW, cellH;
    } strips[] = {{"timenum.webp", 16, 21}, {"hintnum.webp", 11, 15}, {"resultnum.webp", 17, 25}, {"buynum.webp", 34, 42}};
    for (const auto& s : strips) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(sheet.frames.count(s.name));
        const Rect r = sheet.frames.at(s.name);
        EXPECT_EQ(r.w, 12 * s.cellW);
        EXPECT_EQ(r.h, s.cellH);
        // Each cell carries a glyph, and no two digit cells look alike.
        std::vector<std::vector<int>> cells;
        for (int c = 0; c < 12; ++c) {
            std::vector<int> a;
            int ink = 0;
            for (int y = 0; y < s.cellH; ++y)
                for (int x = 0; x < s.cellW; ++x) {
                    // Brightness is stored row by row, so equal positions in two cells line up
                    // when they are compared below. Ink is counted from alpha instead, so that the
                    // dark outline counts too.
                    a.push_back(pixels.lit(r.x + c * s.cellW + x, r.y + y));
                    ink += pixels.alpha(r.x + c * s.cellW + x, r.y + y) > 128;
                }
            // Asks for more than a twelfth of the cell: above 28 of the 336 pixels in a 16 x 21
            // cell.
            EXPECT_GT(ink, s.cellW * s.cellH / 12) << "cell " << c << " is empty";
            cells.push_back(a);
        }
        for (int i = 0; i < 10; ++i)
            for (int j = i + 1; j < 10; ++j) {
                long diff = 0;
                for (size_t k = 0; k < cells[i].size(); ++k) diff += std::abs(cells[i][k] - cells[j][k]);
                // The limit equals a fortieth of the cell flipping between black and white. For a
                // 16 x 21 cell that is 2142, or about eight and a half pixels, enough to tell real
                // differences from compression noise.
                EXPECT_GT(diff, 255L * s.cellW * s.cellH / 40) << "digits " << i << " and " << j;
            }
    }
}

TEST(UiSheets, PackerKeepsPaddingAndWrapsRows) {
    using assetgen::ui::FrameSize;
    // In "wraps", three frames of width 30 with padding 2 would need 2 + 3 x 32 = 98 pixels, more
    // than the 70 allowed, so a new row must begin. Two need only 66.
    const struct {
        const char* label;
        std::vector<FrameSize> frames;
        int maxWidth;
    } cases[] = {
        {"one row", {{"a", 10, 10}, {"b", 20, 5}, {"c", 5, 8}}, 200},
        {"wraps", {{"a", 30, 10}, {"b", 30, 10}, {"c", 30, 10}, {"d", 30, 4}}, 70},
        {"wider than the sheet", {{"wide", 90, 6}, {"a", 10, 10}}, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto layout = assetgen::ui::packSheet(c.frames, c.maxWidth, 2);
        ASSERT_EQ(layout.frames.size(), c.frames.size());
        for (size_t i = 0; i < c.frames.size(); ++i) {
            const auto& p = layout.frames[i];
            // The layout must list its frames in the order they were given, whatever their
            // positions.
            EXPECT_EQ(p.name, c.frames[i].name);
            EXPECT_EQ(p.width, c.frames[i].width);
            EXPECT_GE(p.x, 2);
            EXPECT_GE(p.y, 2);
            EXPECT_LE(p.x + p.width + 2, layout.width);
            EXPECT_LE(p.y + p.height + 2, layout.height);
            // A frame that cannot fit with its padding is exempt from the maximum: 90 + 4 = 94
            // exceeds 50, so the sheet has to grow to at least 94. The narrow frame beside it must
            // still stay within 50.
            if (p.width + 4 <= c.maxWidth) {
                EXPECT_LE(p.x + p.width + 2, c.maxWidth);
            }
            // Looking back at earlier frames covers each pair once. Only one of the two is
            // enlarged: a frame at x 2 with width 10 grows to span 0 to 14, so on the same row a
            // neighbour at x 14 passes and one at x 13 fails.
            for (size_t j = 0; j < i; ++j) {
                const auto& q = layout.frames[j];
                // Two pixels of padding between any two frames.
                const Rect a{p.x - 2, p.y - 2, p.width + 4, p.height + 4}, b{q.x, q.y, q.width, q.height};
                EXPECT_FALSE(overlaps(a, b)) << p.name << " touches " << q.name;
            }
        }
    }
}

}  // namespace
