// The selection through the runner's headless driver: from the title into the selection, tab 1,
// a locked picture bought, its 25-piece game started and solved, and back into the selection,
// which shows the picture open with its new star; and a photo slot bought, a camera photo (a
// real JPEG) taken into it, played as a 9-piece puzzle and shown with its star on the next visit.
// The tree names the files behind the rows' shared textures.

#include "BuildInfo.h"
#include "DriverProcess.h"
#include "DriverSession.h"
#include "DriverWalk.h"
#include "JpegFixture.h"
#include "TreePieces.h"
#include "game/PieceHomeTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

using testsupport::parseJson;
using testsupport::TempDir;

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int hexByte(const Json::Value& hex, size_t at) {
    const std::string text = hex.asString();
    return text.size() >= 2 * at + 2 ? std::stoi(text.substr(2 * at, 2), nullptr, 16) : -1;
}

class Player {
public:
    Player(const std::filesystem::path& dir, const std::string& options) : m_session(dir, options) {}
    bool running() const { return m_session.running(); }
    int finish() { return m_session.finish(); }
    void cmd(const std::string& c) { ASSERT_EQ(m_session.send(c), "ok") << c; }
    Json::Value json(const std::string& c) { return parseJson(m_session.send(c)); }
    Json::Value tree() { return json("tree"); }

    // Shown nodes of a file or frame whose name ends with `tail`.
    static int countShownEnding(const Json::Value& tree, const std::string& tail) {
        int n = 0;
        for (const auto& node : tree["nodes"]) n += node["src"].asString().ends_with(tail) && node["shown"].asBool();
        return n;
    }
    // Shown nodes of a file or frame.
    static int countShown(const Json::Value& tree, const std::string& src) {
        int n = 0;
        for (const auto& node : tree["nodes"]) n += node["src"].asString() == src && node["shown"].asBool();
        return n;
    }
    // Taps the shown button with the tag in a menu of the shown popup drawn from `popupSrc`.
    void press(const std::string& popupSrc, int tag) {
        const auto button = testsupport::popupButton(tree(), popupSrc, tag, true);
        ASSERT_TRUE(button) << "no shown button " << tag << " in " << popupSrc;
        cmd("tap " + point(static_cast<float>(button->x), static_cast<float>(button->y)));
    }
    // Carries every tray piece home, the one nearest the middle first.
    void solve(int level, int shape, int count) {
        for (int placed = 0; placed < count; ++placed) {
            const std::vector<Piece> all = piecesInTree(tree());
            const Piece* next = nullptr;
            for (const Piece& p : all)
                if (p.inTray && p.x > 60 && p.x < 660 && (!next || std::fabs(p.x - 360) < std::fabs(next->x - 360)))
                    next = &p;
            ASSERT_NE(next, nullptr) << "no tray piece on screen after " << placed;
            const PieceHome& home = pieceHome(level, shape, next->tag / 1000);
            cmd("down " + point(next->x, next->y));
            cmd("frames 1");
            cmd("move " + point(next->x, next->y + 15));
            for (int i = 1; i <= 10; ++i) {
                const float t = static_cast<float>(i) / 10;
                cmd("frames 1");
                cmd("move " +
                    point(next->x + (home.x - next->x) * t, next->y + 15 + (home.y - 140 - next->y - 15) * t));
            }
            cmd("up " + point(home.x, home.y - 140));
            cmd("frames 6");
        }
    }

    // From an open popup 1: starts the game, checks the picture and level it was handed, solves
    // it, and takes the result's next button back to the selection.
    void playToTheEndAndBack(int picture, int level) {
        press("popupbg_1.webp", 21);  // start
        cmd("wait 4");
        const Json::Value g = json("globals");
        ASSERT_EQ(tree()["scene"].asString(), "GameLayer");
        EXPECT_EQ(g["ex_nSelectIdx"].asInt(), picture);
        EXPECT_EQ(g["ex_cPicCount"].asInt(), level);
        const int side = level == 0 ? 3 : level == 1 ? 5 : level == 2 ? 10 : 15;
        solve(level, g["ex_cPicType"].asInt(), side * side);
        cmd("wait 4");
        ASSERT_EQ(json("globals")["ex_cPopup"].asInt(), 17) << "the result popup";
        press("popupbg_1.webp", 17);  // next: back to the selection
        cmd("wait 1.5");
        ASSERT_EQ(tree()["scene"].asString(), "SelectLayer");
    }

private:
    DriverSession m_session;
};

}  // namespace

TEST(SelectEndToEnd, TitleSelectionBuyAPictureSolveItAndComeBack) {
    TempDir dir("select-path");
    const std::filesystem::path data = dir.path() / "data";
    std::filesystem::create_directories(data);
    // A player who has seen the tutorial, with 60 rubies.
    const int32_t pair[2] = {60, 2};
    std::ofstream(data / "tvnruby.dat", std::ios::binary).write(reinterpret_cast<const char*>(pair), sizeof pair);
    char info[20] = {1, 1, 0, 0, 4};
    std::ofstream(data / "tvnInfo.dat", std::ios::binary).write(info, sizeof info);

    Player player(dir.path(), "--now 2026-03-05T10:00:00 --scene title");
    ASSERT_TRUE(player.running());
    player.cmd("wait 1.5");
    player.cmd("back");  // closes the day's calendar
    player.cmd("wait 0.3");
    player.cmd("tap 360 640");  // the title's play button
    player.cmd("wait 1.5");
    Json::Value tree = player.tree();
    ASSERT_EQ(tree["scene"].asString(), "SelectLayer");
    // Rows made from shared textures still name their files.
    EXPECT_EQ(Player::countShown(tree, "thum/1.webp"), 1);
    // Every picture of tabs 0 and 1 has four piece buttons with empty stars.
    EXPECT_EQ(Player::countShown(tree, "select/selectstar_0.webp"), 440);
    EXPECT_EQ(Player::countShown(tree, "select/btn_piece.webp"), 440);

    player.cmd("tap 360 989");  // tab 1
    player.cmd("wait 0.2");
    tree = player.tree();
    EXPECT_EQ(Player::countShown(tree, "thum/102.webp"), 1);
    EXPECT_EQ(Player::countShown(tree, "select/lockicon_1.webp"), 99);  // all but picture 101
    player.cmd("tap 120 540");                                          // picture 102's thumbnail: the purchase
    player.cmd("wait 0.2");
    ASSERT_EQ(player.json("globals")["ex_cPopup"].asInt(), 11);
    player.cmd("shot select_e2e_buy");
    player.press("popupbg_2.webp", 22);
    player.cmd("wait 0.2");
    Json::Value g = player.json("globals");
    EXPECT_EQ(g["ex_nRuby"].asInt(), 10);
    EXPECT_EQ(hexByte(g["ex_cStarInfo"], 244), 0);
    EXPECT_EQ(Player::countShown(player.tree(), "select/lockicon_1.webp"), 98);

    player.cmd("tap 598 594");  // 25 pieces of the bought picture
    player.cmd("wait 0.2");
    ASSERT_EQ(player.json("globals")["ex_cPopup"].asInt(), 9);
    player.playToTheEndAndBack(102, 1);
    if (::testing::Test::HasFatalFailure()) return;
    tree = player.tree();
    g = player.json("globals");
    EXPECT_EQ(hexByte(g["ex_cStarInfo"], 245), 1);
    EXPECT_EQ(g["ex_nStar"].asInt(), 1);
    player.cmd("tap 360 989");
    player.cmd("wait 0.2");
    tree = player.tree();
    EXPECT_EQ(Player::countShown(tree, "select/selectstar_1.webp"), 1);
    EXPECT_EQ(Player::countShown(tree, "select/lockicon_1.webp"), 98);
    player.cmd("shot select_e2e_back");
    EXPECT_EQ(player.finish(), 0) << readFile(dir.path() / "stderr.txt");
}

TEST(SelectEndToEnd, BuyAPhotoSlotTakeAPhotoPlayItAndSeeItsStar) {
    TempDir dir("select-photo");
    const std::filesystem::path data = dir.path() / "data", photos = dir.path() / "photos";
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(photos);
    // A player who has seen the tutorial, with just the slot's price in rubies.
    const int32_t pair[2] = {30, 2};
    std::ofstream(data / "tvnruby.dat", std::ios::binary).write(reinterpret_cast<const char*>(pair), sizeof pair);
    char info[20] = {1, 1, 0, 0, 4};
    std::ofstream(data / "tvnInfo.dat", std::ios::binary).write(info, sizeof info);
    // A camera's photo: a landscape JPEG with colour subsampled, as cameras store it.
    engine::Image image;
    image.width = 640;
    image.height = 480;
    image.rgba.resize(640u * 480u * 4u);
    for (size_t p = 0; p < 640u * 480u; ++p) {
        image.rgba[4 * p] = static_cast<uint8_t>(p % 640 / 3);
        image.rgba[4 * p + 1] = static_cast<uint8_t>(p / 640 / 2);
        image.rgba[4 * p + 2] = static_cast<uint8_t>((p % 640 + p / 640) % 256);
        image.rgba[4 * p + 3] = 255;
    }
    const std::vector<uint8_t> jpeg = testsupport::encodeJpeg(image, 88, 0, true);
    std::ofstream(photos / "camera.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));

    Player player(dir.path(), "--now 2026-03-05T10:00:00 --scene select --photos " + photos.string());
    ASSERT_TRUE(player.running());
    player.cmd("wait 1.5");
    player.cmd("tap 610 989");  // tab 2
    player.cmd("wait 0.2");
    player.cmd("tap 360 282");  // slot 3, locked
    player.cmd("wait 0.2");
    ASSERT_EQ(player.json("globals")["ex_cPopup"].asInt(), 13);
    player.cmd("shot select_e2e_slot_buy");
    player.press("popupbg_3.webp", 22);
    player.cmd("wait 0.2");
    Json::Value g = player.json("globals");
    EXPECT_EQ(g["ex_nRuby"].asInt(), 0);
    EXPECT_EQ(hexByte(g["ex_cStarInfo"], 1048), 100);

    player.cmd("tap 360 282");  // the bought slot: the photo source
    player.cmd("wait 0.2");
    ASSERT_EQ(player.json("globals")["ex_cPopup"].asInt(), 14);
    player.cmd("shot select_e2e_photo_source");
    player.press("popupbg_3.webp", 23);  // take a photo
    player.cmd("wait 1");
    Json::Value tree = player.tree();
    EXPECT_EQ(Player::countShownEnding(tree, "/thum_3.png"), 1);
    EXPECT_EQ(hexByte(player.json("globals")["ex_cStarInfo"], 1048), 0);
    player.cmd("shot select_e2e_photo_row");
    int cameraCalls = 0, picLoads = 0;
    for (const auto& call : player.json("hostlog")) {
        if (call["method"].asString() == "doCameraCall") {
            ++cameraCalls;
            EXPECT_EQ(call["args"][0].asInt(), 2);
        }
        picLoads += call["method"].asString() == "doAchievePicLoad";
    }
    EXPECT_EQ(cameraCalls, 1);
    EXPECT_EQ(picLoads, 1);

    player.cmd("tap 358 338");  // 9 pieces of the photo
    player.cmd("wait 0.2");
    ASSERT_EQ(player.json("globals")["ex_cPopup"].asInt(), 9);
    player.playToTheEndAndBack(203, 0);
    if (::testing::Test::HasFatalFailure()) return;
    g = player.json("globals");
    EXPECT_EQ(hexByte(g["ex_cStarInfo"], 1048), 1);
    EXPECT_EQ(g["ex_nStar"].asInt(), 1);
    player.cmd("tap 610 989");
    player.cmd("wait 0.2");
    tree = player.tree();
    EXPECT_EQ(Player::countShownEnding(tree, "/thum_3.png"), 1);
    EXPECT_EQ(Player::countShown(tree, "select/selectstar_1.webp"), 1);
    player.cmd("shot select_e2e_photo_back");
    EXPECT_EQ(player.finish(), 0) << readFile(dir.path() / "stderr.txt");
}
