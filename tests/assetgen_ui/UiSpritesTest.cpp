// Interface sprites: every name the scenes load is registered, each image decodes to the size
// the scenes lay out around, pressed faces look pressed, and the output is reproducible.

#include <cstddef>

#include "Manifest.h"

#include <gtest/gtest.h>
#include <webp/decode.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using assetgen::AssetKind;
using assetgen::Manifest;

// Built once on first use and shared by the tests below, which generate images from it on demand.
const Manifest& uiManifest() {
    static const Manifest m = [] {
        Manifest out;
        assetgen::addUiAssets(out);
        return out;
    }();
    return m;
}

// Four bytes per pixel, row by row from the top. After a failed decode rgba is empty.
struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
};

// The pixels are copied before the library's buffer is released. A failed decode returns null,
// which leaves rgba empty and which WebPFree accepts.
Image decodeWebp(const assetgen::Bytes& bytes) {
    Image img;
    uint8_t* data = WebPDecodeRGBA(bytes.data(), bytes.size(), &img.w, &img.h);
    if (data) img.rgba.assign(data, data + static_cast<size_t>(img.w) * img.h * 4);
    WebPFree(data);
    return img;
}

// Mean brightness of the opaque part of an image.
double brightness(const Image& img) {
    double sum = 0, weight = 0;
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        const double a = img.rgba[i + 3] / 255.0;
        // Weighting by alpha keeps the clear surroundings out of the mean: an opaque grey of 200
        // beside a fully transparent black pixel gives 200, not 100. An image with no visible
        // pixel gives 0 instead of a division by zero.
        sum += a * (0.3 * img.rgba[i] + 0.59 * img.rgba[i + 1] + 0.11 * img.rgba[i + 2]);
        weight += a;
    }
    return weight > 0 ? sum / weight : 0;
}

// Only registration is checked and nothing is generated. The names are gathered first and looked
// up without stopping, so one run lists every missing one.
TEST(UiSprites, NamesTheScenesLoadAreRegistered) {
    std::vector<std::string> names = {"CI_quorvel.png",
                                      "bg/bg.webp",
                                      "bg/ingamebg.webp",
                                      "bg/imagebg.webp",
                                      "bg/selectbg.webp",
                                      "gfx/popup.plist",
                                      "gfx/num.plist",
                                      "ingame/spin.webp",
                                      "ingame/point.webp",
                                      "flag/none.webp",
                                      "popup/popup2/everyday_0.webp",
                                      "popup/popup2/everyday_1.webp",
                                      "select/btn_piece.webp",
                                      "title/en/title.webp",
                                      "title/kr/title_k.webp",
                                      "title/jp/title_j.webp",
                                      "gdpr/board.webp",
                                      "agree/notice_check_00.webp",
                                      "agree/notice_check_01.webp",
                                      "popup/window.webp"};
    for (int i = 0; i <= 5; ++i) names.push_back("ingame/hint" + std::to_string(i) + ".webp");
    for (int i = 1; i <= 9; ++i) names.push_back("popup/popup2/c" + std::to_string(i) + ".webp");
    for (int i = 0; i <= 3; ++i) names.push_back("select/selectstar_" + std::to_string(i) + ".webp");
    // Each piece count gives two names, such as "ingame/piece9.webp" and "popup/9piece.webp".
    for (const char* p : {"9", "25", "100", "225"}) {
        names.push_back(std::string("ingame/piece") + p + ".webp");
        names.push_back(std::string("popup/") + p + "piece.webp");
    }
    // Folder and file suffix for each language: "kr" and "k" with the stem "multi" give
    // "title/kr/slide_multik.webp".
    const char* languages[][2] = {{"en", "e"}, {"kr", "k"}, {"jp", "j"}};
    for (const char* stem : {"multi", "achieve", "leader", "friend", "invitation"})
        for (const auto& lang : languages)
            names.push_back(std::string("title/") + lang[0] + "/slide_" + stem + lang[1] + ".webp");
    // Consent countries, then the other countries of online opponents.
    for (const char* c :
         {"AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR", "GB", "GR", "HR", "HU", "IE",
          "IT", "LT", "LU", "LV", "MT", "NL", "PL", "PT", "RO", "SE", "SI", "SK", "IS", "LI", "NO", "KR",
          "JP", "CN", "TW", "US", "BR", "RU", "IN", "TR", "TH", "ID", "VN", "MX", "CA", "AU"})
        names.push_back(std::string("flag/") + c + ".webp");
    for (const auto& n : names) EXPECT_NE(uiManifest().find(n), nullptr) << n;
}

// Walks the manifest itself rather than a list of names, so a newly registered image is covered
// without a change here.
TEST(UiSprites, EveryImageDecodesToItsSizeAndShowsSomething) {
    for (const auto& e : uiManifest().entries()) {
        if (e.kind == AssetKind::Plist) continue;
        SCOPED_TRACE(e.name);
        const auto bytes = e.make();
        if (e.kind == AssetKind::Png) {
            // Must come before the memcmp, which reads the first four bytes.
            ASSERT_GE(bytes.size(), 24u);
            EXPECT_EQ(std::memcmp(bytes.data(), "\x89PNG", 4), 0);
            continue;
        }
        // A kind not handled above stops the test here, so a new format needs its own branch
        // before this one.
        ASSERT_EQ(e.kind, AssetKind::WebpLossy);
        const Image img = decodeWebp(bytes);
        EXPECT_EQ(img.w, e.width);
        EXPECT_EQ(img.h, e.height);
        size_t visible = 0;
        for (size_t i = 3; i < img.rgba.size(); i += 4) visible += img.rgba[i] > 40;
        // More than one pixel in fifty must be visible: above 204 of the 10201 pixels in a 101 x
        // 101 image. A failed decode has no pixels at all and fails too, since 0 is not greater
        // than 0.
        EXPECT_GT(visible, img.rgba.size() / 4 / 50) << "almost fully transparent";
    }
}

// The test above compares an image with the size it was registered with. Here the numbers are
// written out, so changing the drawing and its registration together is still noticed.
TEST(UiSprites, LaidOutSpritesHaveTheirSizes) {
    const struct {
        const char* name;
        int w, h;
    } cases[] = {
        {"bg/bg.webp", 720, 1280},
        {"bg/ingamebg.webp", 720, 1280},
        {"bg/imagebg.webp", 720, 1280},
        {"bg/selectbg.webp", 720, 1280},
        {"select/btn_piece.webp", 226, 92},
        {"select/btn_nomal_0.webp", 101, 101},
        {"select/btn_nomal_1.webp", 101, 101},
        {"select/btn_addphoto_0.webp", 101, 101},
        {"select/btn_import_1.webp", 101, 101},
        {"ingame/hint0.webp", 187, 187},
        {"ingame/hint5.webp", 187, 187},
        {"ingame/spin.webp", 330, 330},
        {"ingame/multime_0.webp", 617, 81},
        {"ingame/multiplayer_0.webp", 617, 81},
        {"gdpr/board.webp", 677, 680},
        // The consent board's plates and buttons: the game lays its words out on them.
        {"gdpr/title_gdpr.webp", 440, 64},
        {"gdpr/title_notice.webp", 440, 64},
        {"gdpr/content_gdpr.webp", 600, 230},
        {"gdpr/content_notice.webp", 600, 230},
        {"gdpr/learnmore.webp", 196, 48},
        {"gdpr/bt_agree_a.webp", 400, 100},
        {"gdpr/bt_agree_b.webp", 260, 96},
        {"gdpr/bt_disagree.webp", 260, 96},
        {"gdpr/bt_yes.webp", 260, 96},
        {"gdpr/bt_no.webp", 260, 96},
        {"gdpr/bt_close.webp", 72, 72},
        {"title/slide.webp", 495, 1280},
        {"popup/window.webp", 48, 48},
        {"popup/resultstar.webp", 152, 152},  // four times the 38-point stamp it is shown as
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* e = uiManifest().find(c.name);
        ASSERT_NE(e, nullptr);
        const Image img = decodeWebp(e->make());
        EXPECT_EQ(img.w, c.w);
        EXPECT_EQ(img.h, c.h);
    }
}

TEST(UiSprites, RotationRingIsThinLinesThatLeaveThePieceInSight) {
    // Touches between radius 88 and 160 turn the ring. The ring marks that band with a track
    // circle on each side, drawn all the way round, and otherwise leaves it and the middle clear,
    // so that the piece being turned shows through at every level.
    const Image img = decodeWebp(uiManifest().find("ingame/spin.webp")->make());
    // For the 330-pixel ring this is 165, so the outer touch radius of 160 reaches x 325 and stays
    // inside the image.
    const int c = img.w / 2;
    auto alphaAt = [&](int x, int y) { return img.rgba[(static_cast<size_t>(y) * img.w + x) * 4 + 3]; };
    int middle = 0, middleSeen = 0;
    // Samples every fifth pixel of a square and keeps those nearer than 85 to the centre, three
    // pixels short of the band, so the soft inner edge of anything drawn there does not count.
    for (int y = c - 85; y <= c + 85; y += 5)
        for (int x = c - 85; x <= c + 85; x += 5)
            if ((x - c) * (x - c) + (y - c) * (y - c) < 85 * 85) {
                middle += alphaAt(x, y) > 10;
                ++middleSeen;
            }
    EXPECT_EQ(middle, 0) << "of " << middleSeen << " samples inside the band";
    for (int r : {102, 146}) {
        int drawn = 0;
        // Checks 36 directions, ten degrees apart, so a gap in the circle shows up as a lower
        // count.
        for (int a = 0; a < 360; a += 10) {
            const double t = a * 3.14159265 / 180;
            int best = 0;
            // Takes the strongest alpha within two pixels of the radius, since rounding and soft
            // edges can move the line slightly. At radius 102 and angle 0 this looks at x 265 to
            // 269.
            for (int d = -2; d <= 2; ++d)
                best = std::max<int>(best, alphaAt(c + static_cast<int>(std::lround((r + d) * std::cos(t))),
                                                   c + static_cast<int>(std::lround((r + d) * std::sin(t)))));
            drawn += best > 60;
        }
        EXPECT_EQ(drawn, 36) << "track circle at radius " << r;
    }
    int covered = 0, band = 0;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            // Distances stay squared, so the limits are 88 x 88 = 7744 and 160 x 160 = 25600, both
            // inclusive, and no root is needed.
            const int d2 = (x - c) * (x - c) + (y - c) * (y - c);
            if (d2 < 88 * 88 || d2 > 160 * 160) continue;
            ++band;
            covered += alphaAt(x, y) > 20;  // any paint at all, faint washes too
        }
    // The band holds roughly 56,100 pixels, so fewer than about 19,600 of them may carry paint.
    EXPECT_LT(covered, band * 35 / 100) << "most of the band is see-through";
}

TEST(UiSprites, ConsentPanelsAreLightPaperWhereTheParagraphGoes) {
    // The game sets its paragraph in dark ink at x 30..582, y 18..212 of the panel; the paper
    // there is opaque and light everywhere, so that no painted mark or dark patch meets the text.
    for (const char* name : {"gdpr/content_gdpr.webp", "gdpr/content_notice.webp"}) {
        SCOPED_TRACE(name);
        const Image img = decodeWebp(uiManifest().find(name)->make());
        ASSERT_EQ(img.w, 600);
        // Both values start at the top and can only sink, so a single bad pixel among the 194 x
        // 552 examined fails the panel. An average would hide a small mark.
        int darkest = 255, leastOpaque = 255;
        for (int y = 18; y < 212; ++y)
            for (int x = 30; x < 582; ++x) {
                const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.w + x) * 4];
                // A paper colour of 230, 228, 220 gives 227 after truncation and passes the limit
                // of 225. Brightness ignores alpha, so opacity is tracked separately: a
                // see-through pixel can still store a light colour.
                darkest = std::min(darkest, static_cast<int>(0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]));
                leastOpaque = std::min(leastOpaque, static_cast<int>(p[3]));
            }
        EXPECT_GT(darkest, 225);
        EXPECT_GT(leastOpaque, 245);
    }
}

TEST(UiSprites, SettingsButtonsLeaveTheStripUnderTheirPlateClear) {
    // The title's settings popup shows the player's ID (24-point text, 28 high) centred 30 below
    // the rewarded-advertisement button's centre: the lowest 18 of the button's 68 rows must stay
    // see-through. Every settings button shares the plate, so the column looks even.
    for (const char* name : {"common/reward_0.webp", "common/reward_1.webp", "common/soundon_0.webp",
                             "common/soundoff_1.webp", "common/review_0.webp", "common/facebook_0.webp",
                             "popup/bt_option_gdpr.webp", "popup/bt_option_gdpr_light.webp"}) {
        SCOPED_TRACE(name);
        const Image img = decodeWebp(uiManifest().find(name)->make());
        // The row numbers below depend on this height. The button's centre is at 34, the text's
        // centre 30 lower at 64, and half of its 28 rows above that is 50, the first row that must
        // be clear.
        ASSERT_EQ(img.h, 68);
        int painted = 0, plate = 0;
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) {
                const uint8_t a = img.rgba[(static_cast<size_t>(y) * img.w + x) * 4 + 3];
                if (y >= 50) painted += a > 8;
                // One row through the plate must be nearly solid across more than nine tenths of
                // the width. Without this an empty image would pass the clear-strip check.
                if (y == 24) plate += a > 200;
            }
        EXPECT_EQ(painted, 0);
        EXPECT_GT(plate, img.w * 9 / 10) << "the plate spans the width";
    }
}

// The first name of each pair is the brighter face. For the tabs that is the one ending in 1, so
// their order is reversed.
TEST(UiSprites, PressedFacesAreDarker) {
    const char* pairs[][2] = {
        {"common/back_0.webp", "common/back_1.webp"},           {"common/set_0.webp", "common/set_1.webp"},
        {"common/soundon_0.webp", "common/soundon_1.webp"},     {"common/soundoff_0.webp", "common/soundoff_1.webp"},
        {"common/review_0.webp", "common/review_1.webp"},       {"common/reward_0.webp", "common/reward_1.webp"},
        {"common/facebook_0.webp", "common/facebook_1.webp"},   {"ingame/pauseoff.webp", "ingame/pauseon.webp"},
        {"select/btn_nomal_1.webp", "select/btn_nomal_0.webp"},  // the tab that is not chosen is dimmed
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(p[0]);
        const double normal = brightness(decodeWebp(uiManifest().find(p[0])->make()));
        const double pressed = brightness(decodeWebp(uiManifest().find(p[1])->make()));
        // Asks for a visible step of more than 8 on the 0 to 255 scale. Because the mean is
        // weighted by alpha, fading a face evenly does not make it darker; its colours have to
        // change.
        EXPECT_LT(pressed, normal - 8);
    }
}

// Generates each asset twice in the same run and compares the bytes. The names cover a title
// image, a packed sheet, a property list and a PNG, so a changing order, seed or time stamp in any
// of these would show.
TEST(UiSprites, OutputIsReproducible) {
    for (const char* name : {"title/jp/title_j.webp", "gfx/num.webp", "gfx/popup.plist", "CI_quorvel.png"}) {
        const auto* e = uiManifest().find(name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_EQ(e->make(), e->make()) << name;
    }
}

}  // namespace
