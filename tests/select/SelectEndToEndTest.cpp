// The selection through the runner's headless driver: from the title into the selection, tab 1,
// a locked picture bought, its 25-piece game started and solved, and back into the selection,
// which shows the picture open with its new star. The tree names the files behind the rows'
// shared textures.

#include "BuildInfo.h"
#include "DriverProcess.h"
#include "DriverSession.h"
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

    // Shown nodes of a file or frame.
    static int countShown(const Json::Value& tree, const std::string& src) {
        int n = 0;
        for (const auto& node : tree["nodes"]) n += node["src"].asString() == src && node["shown"].asBool();
        return n;
    }
    // Taps the shown button with the tag in a menu of the popup drawn from `popupSrc`.
    void press(const std::string& popupSrc, int tag) {
        const Json::Value t = tree();
        int popup = -1;
        for (const auto& n : t["nodes"])
            if (n["src"].asString() == popupSrc && n["parent"].asInt() == 0 && n["shown"].asBool())
                popup = n["id"].asInt();
        ASSERT_GE(popup, 0) << popupSrc;
        for (const auto& menu : t["nodes"]) {
            if (menu["type"].asString() != "Menu" || menu["parent"].asInt() != popup) continue;
            for (const auto& item : t["nodes"])
                if (item["parent"].asInt() == menu["id"].asInt() && item["tag"].asInt() == tag &&
                    item["shown"].asBool()) {
                    cmd("tap " + point(item["wx"].asFloat(), item["wy"].asFloat()));
                    return;
                }
        }
        FAIL() << "no shown button " << tag << " in " << popupSrc;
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
    player.press("popupbg_1.webp", 21);  // start
    player.cmd("wait 4");
    g = player.json("globals");
    ASSERT_EQ(player.tree()["scene"].asString(), "GameLayer");
    EXPECT_EQ(g["ex_nSelectIdx"].asInt(), 102);
    EXPECT_EQ(g["ex_cPicCount"].asInt(), 1);
    player.solve(1, g["ex_cPicType"].asInt(), 25);
    player.cmd("wait 4");
    ASSERT_EQ(player.json("globals")["ex_cPopup"].asInt(), 17) << "the result popup";
    player.press("popupbg_1.webp", 17);  // next: back to the selection
    player.cmd("wait 1.5");
    tree = player.tree();
    ASSERT_EQ(tree["scene"].asString(), "SelectLayer");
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
