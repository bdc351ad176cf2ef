#pragma once
// A clean game around each consent test (AppTest) with a host that reports a chosen device
// country and records the calls the game makes, and fonts for the scenes' labels.

#include "AppFixture.h"

#include "bridge/HostPort.h"
#include "consent/GdprManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/TtfFontRasterizer.h"
#include "engine/storage/Settings.h"
#include "engine/ui/FontRasterizer.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include <optional>
#include <string>
#include <vector>

class ConsentHostPort : public HostPort {
public:
    struct Call {
        std::string className, method;
        std::vector<HostArg> args;
    };
    bool callStaticVoid(const char* className, const char* method, const char*,
                        const std::vector<HostArg>& args) override {
        calls.push_back({className, method, args});
        return true;
    }
    std::optional<std::string> callStaticText(const char* className, const char* method, const char*) override {
        if (std::string(className) != "com/quorvel/util/GdprManager") return std::nullopt;
        if (std::string(method) == "gdpr_getCountry") return country;
        return std::nullopt;
    }
    // The calls of one method, in order.
    std::vector<Call> of(const std::string& method) const {
        std::vector<Call> found;
        for (const Call& c : calls)
            if (c.method == method) found.push_back(c);
        return found;
    }

    std::optional<std::string> country;  // nothing: the host cannot answer
    std::vector<Call> calls;
};

class ConsentTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        setHostPort(&host);
        engine::setFontRasterizer(&fonts);
    }
    void TearDown() override {
        engine::setFontRasterizer(nullptr);
        setHostPort(nullptr);
        AppTest::TearDown();
    }

    // A new process in `country`: the manager made afresh, the stored settings kept.
    GdprManager* process(std::optional<std::string> country) {
        restartProcess();
        host.country = std::move(country);
        host.calls.clear();
        return GdprManager::getInstance();
    }

    static std::string stored(const char* key) { return engine::Settings::instance().getString(key, "(absent)"); }

    static engine::Node* runningLayerNode() {
        engine::Scene* scene = engine::SceneManager::instance().runningScene();
        return scene && !scene->children().empty() ? scene->children().front() : nullptr;
    }
    static std::string runningLayer() {
        engine::Node* layer = runningLayerNode();
        return layer ? layer->typeName() : "";
    }

    // The menu item with the tag anywhere below `root`.
    static engine::MenuItem* findButton(engine::Node* root, int tag) {
        for (engine::Node* child : root->children()) {
            if (auto* item = dynamic_cast<engine::MenuItem*>(child); item && item->tag() == tag) return item;
            if (engine::MenuItem* found = findButton(child, tag)) return found;
        }
        return nullptr;
    }
    // The node below `root` that shows the image file (a sprite or a button's face).
    static engine::Node* findShowing(engine::Node* root, const std::string& src) {
        for (engine::Node* child : root->children()) {
            if (child->sourceName() == src) return child;
            if (engine::Node* found = findShowing(child, src)) return found;
        }
        return nullptr;
    }
    // A finger down and up on the node's centre.
    static void tap(const engine::Node* node) {
        static int id = 300;
        const engine::Vec2 at =
            node->convertToWorldSpace(engine::Vec2(node->contentSize().width / 2, node->contentSize().height / 2));
        engine::RefPtr<engine::Touch> touch = engine::Touch::create(++id, at);
        engine::EventDispatcher::instance().dispatchTouch(engine::TouchPhase::Began, touch.get());
        frames(1);
        engine::EventDispatcher::instance().dispatchTouch(engine::TouchPhase::Ended, touch.get());
    }
    static void back() {
        engine::EventDispatcher::instance().dispatchKey(engine::KeyCode::Back, true);
        engine::EventDispatcher::instance().dispatchKey(engine::KeyCode::Back, false);
    }

    ConsentHostPort host;
    engine::TtfFontRasterizer fonts;
};
