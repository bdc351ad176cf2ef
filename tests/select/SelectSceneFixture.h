#pragma once
// A selection scene in the headless engine: the game's globals as loaded from an empty writable
// directory, the generated assets and sprite sheets, a host port that records calls, and helpers
// that wait for the thumbnails, touch rows and buttons, press the back key and plant photos in
// slots.

#include "GameSceneFixture.h"

#include "app/GameGlobals.h"
#include "app/SaveFiles.h"
#include "bridge/HostPort.h"
#include "engine/input/Touch.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "select/SelectLayer.h"
#include "widgets/UIXListView.h"
#include "widgets/UIXPageView.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

class SelectHostPort : public HostPort {
public:
    bool callStaticVoid(const char*, const char* method, const char*, const std::vector<HostArg>&) override {
        calls.push_back(method);
        return true;
    }
    std::optional<std::string> callStaticText(const char*, const char*, const char*) override { return std::nullopt; }
    int count(const std::string& method) const {
        int n = 0;
        for (const std::string& m : calls) n += m == method;
        return n;
    }
    std::vector<std::string> calls;
};

class SelectSceneTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        loadSaveFiles();
        setHostPort(&port);
    }
    void TearDown() override {
        setHostPort(nullptr);
        engine::TextureCache::instance().removeAll();
        GameSceneTest::TearDown();
    }

    // A new selection scene in place of any, not yet loaded.
    static SelectLayer* open() {
        stopScene();
        engine::Scene* scene = SelectLayer::scene();
        engine::SceneManager::instance().runWithScene(scene);
        if (scene->children().empty()) return nullptr;
        return dynamic_cast<SelectLayer*>(scene->children()[0]);
    }

    // Frames until the lists exist (bounded: the thumbnails decode on the cache's workers).
    static bool untilReady(SelectLayer* layer) {
        for (int i = 0; i < 3000 && !layer->isReady(); ++i) {
            frames(1);
            if (!layer->isReady()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        frames(1);
        return layer->isReady();
    }

    // A ready scene.
    static SelectLayer* ready() {
        SelectLayer* layer = open();
        if (layer && !untilReady(layer)) return nullptr;
        return layer;
    }

    // The running scene's layer class.
    static std::string runningLayer() {
        engine::Scene* scene = engine::SceneManager::instance().runningScene();
        if (!scene || scene->children().empty()) return "";
        return scene->children().front()->typeName();
    }

    static void tapAt(engine::Vec2 at) {
        static int id = 300;
        engine::RefPtr<engine::Touch> touch = engine::Touch::create(++id, at);
        engine::EventDispatcher::instance().dispatchTouch(engine::TouchPhase::Began, touch.get());
        frames(1);
        engine::EventDispatcher::instance().dispatchTouch(engine::TouchPhase::Ended, touch.get());
        frames(1);
    }
    // A sideways drag of the finger that ends on the start point's row.
    static void dragAt(engine::Vec2 from, engine::Vec2 to, int steps = 10) {
        static int id = 600;
        engine::RefPtr<engine::Touch> touch = engine::Touch::create(++id, from);
        engine::EventDispatcher::instance().dispatchTouch(engine::TouchPhase::Began, touch.get());
        for (int i = 1; i <= steps; ++i) {
            frames(1);
            touch->moveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            engine::EventDispatcher::instance().dispatchTouch(engine::TouchPhase::Moved, touch.get());
        }
        engine::EventDispatcher::instance().dispatchTouch(engine::TouchPhase::Ended, touch.get());
        frames(1);
    }
    // A point of a row of the current page, in the row's coordinates, while the list is at its top.
    static engine::Vec2 rowPoint(int row, engine::Vec2 local) {
        return {10 + local.x, 922 - 256.0f * (row + 1) + local.y};
    }
    static engine::Vec2 tabPoint(const SelectLayer* layer, int tab) {
        return {layer->tabCentreX[tab], layer->tabCentreY};
    }
    static void back() {
        engine::EventDispatcher::instance().dispatchKey(engine::KeyCode::Back, true);
        engine::EventDispatcher::instance().dispatchKey(engine::KeyCode::Back, false);
        frames(1);
    }

    // The button with the tag anywhere under `holder`.
    static engine::MenuItem* button(const engine::Node* holder, int tag) {
        for (engine::Node* child : holder->children()) {
            if (auto* item = dynamic_cast<engine::MenuItem*>(child); item && item->tag() == tag) return item;
            if (engine::MenuItem* found = button(child, tag)) return found;
        }
        return nullptr;
    }
    static void press(const engine::Node* holder, int tag) {
        engine::MenuItem* item = button(holder, tag);
        ASSERT_NE(item, nullptr) << "no button " << tag;
        tapAt(item->convertToWorldSpace({item->contentSize().width / 2, item->contentSize().height / 2}));
    }
    static std::string labelText(const engine::Node* popup) {
        auto* label = dynamic_cast<const engine::Label*>(popup->getChildByTag(SelectLayer::kLabelTag));
        return label && label->isVisible() ? label->displayText() : "";
    }
    static std::string langText(int k) { return ex_cLangDesc[ex_cLanguage * kLangTextCount + k]; }

    // A photo in slot n (1..50): picture and thumbnail files and a used record.
    void plantPhoto(int slot, bool withThumbnail = true) const {
        engine::Image picture;
        picture.width = picture.height = 660;
        picture.rgba.assign(660u * 660u * 4u, 200);
        engine::Image thumb;
        thumb.width = thumb.height = 100;
        thumb.rgba.assign(100u * 100u * 4u, 120);
        engine::savePng(picture, (m_dir / ("pic_" + std::to_string(slot) + ".png")).string());
        if (withThumbnail) engine::savePng(thumb, (m_dir / ("thum_" + std::to_string(slot) + ".png")).string());
        for (int level = 0; level < 4; ++level) ex_cStarInfo[(259 + slot) * 4 + level] = 0;
    }

    SelectHostPort port;
};
