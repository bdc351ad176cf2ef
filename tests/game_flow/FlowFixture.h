#pragma once
// A dealt puzzle in the headless engine for the flow tests: the save files loaded (so every
// write lands in the test's directory), the tutorial already seen, a host port that records the
// calls, and helpers that press buttons with real touches, press the back key, lay pieces home
// and read the save files back.

#include "GameSceneFixture.h"

#include "bridge/HostPort.h"
#include "engine/input/Touch.h"
#include "engine/storage/FileWriter.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/PieceHomeTable.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Records the outbound host calls by method name.
class FlowHostPort : public HostPort {
public:
    struct Call {
        std::string method;
        std::vector<HostArg> args;
    };
    bool callStaticVoid(const char*, const char* method, const char*, const std::vector<HostArg>& args) override {
        calls.push_back({method, args});
        return true;
    }
    std::optional<std::string> callStaticText(const char*, const char*, const char*) override { return std::nullopt; }

    // The calls of one method, in order.
    std::vector<Call> of(const std::string& method) const {
        std::vector<Call> found;
        for (const Call& c : calls)
            if (c.method == method) found.push_back(c);
        return found;
    }
    std::vector<Call> calls;
};

class FlowTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        loadSaveFiles();
        // The finger tutorial of the first games would hold the menus.
        ex_cInfo[kInfoTutorial] = 4;
        setHostPort(&port);
    }
    void TearDown() override {
        setHostPort(nullptr);
        GameSceneTest::TearDown();
    }

    // A new game with the tray dealt and input on.
    GameLayer* dealt(const Puzzle& p) {
        GameLayer* layer = start(p);
        if (layer) untilDealt(layer);
        port.calls.clear();
        return layer;
    }

    // A finger down and up on the node's centre.
    static void tap(const engine::Node* node) {
        const engine::Vec2 at =
            node->convertToWorldSpace(engine::Vec2(node->contentSize().width / 2, node->contentSize().height / 2));
        tapAt(at);
    }
    static void tapAt(engine::Vec2 at) {
        static int id = 100;
        engine::RefPtr<engine::Touch> touch = engine::Touch::create(++id, at);
        engine::EventDispatcher::instance().dispatchTouch(engine::TouchPhase::Began, touch.get());
        frames(1);
        engine::EventDispatcher::instance().dispatchTouch(engine::TouchPhase::Ended, touch.get());
    }
    static void back() {
        engine::EventDispatcher::instance().dispatchKey(engine::KeyCode::Back, true);
        engine::EventDispatcher::instance().dispatchKey(engine::KeyCode::Back, false);
    }

    // The button with the tag in `holder` when it is a menu, else in a menu among its children.
    static engine::MenuItem* button(const engine::Node* holder, int tag) {
        if (dynamic_cast<const engine::Menu*>(holder))
            for (engine::Node* item : holder->children())
                if (item->tag() == tag) return dynamic_cast<engine::MenuItem*>(item);
        for (engine::Node* child : holder->children())
            if (auto* menu = dynamic_cast<engine::Menu*>(child))
                for (engine::Node* item : menu->children())
                    if (item->tag() == tag) return dynamic_cast<engine::MenuItem*>(item);
        return nullptr;
    }
    static void press(const engine::Node* holder, int tag) {
        engine::MenuItem* item = button(holder, tag);
        ASSERT_NE(item, nullptr) << "no button " << tag;
        tap(item);
    }

    static engine::Vec2 home(const engine::Sprite* piece) {
        const PieceHome& h = pieceHome(ex_cPicCount, ex_cPicType, piece->tag() / 1000);
        return {h.x, h.y};
    }
    // Moves the first `count` tray pieces onto the board, upright on their home positions.
    static void layHome(GameLayer* layer, size_t count) {
        for (size_t i = 0; i < count && !layer->trayPieces.empty(); ++i) {
            GameLayer::SpritePtr piece = layer->trayPieces.front();
            layer->trayPieces.erase(layer->trayPieces.begin());
            piece->setScale(1);
            piece->setRotation(0);
            piece->setPosition(home(piece.get()));
            layer->boardPieces.push_back(piece);
        }
    }
    // Every piece home and the clear started, as the last snap starts it.
    static void clearPuzzle(GameLayer* layer) {
        layHome(layer, layer->trayPieces.size());
        layer->gameclear_proc();
    }

    // Whether the game answers: its menus and touches on, its clock running.
    static void expectFrozen(GameLayer* layer, bool frozen) {
        EXPECT_EQ(layer->mainMenu->isEnabled(), !frozen);
        EXPECT_EQ(layer->previewMenu->isEnabled(), !frozen);
        EXPECT_EQ(layer->touchListener->isEnabled(), !frozen);
        EXPECT_EQ(layer->dimmer->isVisible(), frozen);
        const float before = layer->gameTime;
        frames(30);
        if (frozen)
            EXPECT_FLOAT_EQ(layer->gameTime, before);
        else
            EXPECT_NEAR(layer->gameTime, before + 0.5f, 0.01f);
    }

    // What is on the disk, once the saves still queued are written.
    std::string readSave(const char* name) const {
        engine::FileWriter::instance().flush();
        std::ifstream in(m_dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    int32_t saveInt(const char* name, size_t at) const {
        const std::string bytes = readSave(name);
        if (bytes.size() < at + 4) return -1;
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
        return static_cast<int32_t>(v);
    }
    int saveByte(const char* name, size_t at) const {
        const std::string bytes = readSave(name);
        return bytes.size() > at ? static_cast<signed char>(bytes[at]) : -1000;
    }

    FlowHostPort port;
};
