// The more-games scene in both layouts: what it shows where, and where its buttons lead.

#include "MoreFixture.h"

#include "bridge/HostPort.h"
#include "engine/audio/Audio.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "more/MoreLayer.h"
#include "more/MoreLayout.h"

#include <cmath>
#include <vector>

namespace {

// Runs the more-games scene on a catalogue from the loopback server and checks its geometry and
// where its buttons lead. The port below stands in for the host and notes each call, so a test can
// compare what the scene asked for. The fixture's open() serves and loads a catalogue, then starts
// the scene; nodes are found by tag and measured in world points. Tests that open the scene more
// than once must reset the scene and the manager between rounds, since both are shared by the
// whole process.
class RecordingPort : public HostPort {
public:
    bool callStaticVoid(const char*, const char* method, const char*, const std::vector<HostArg>& args) override {
        // Only the first argument is kept, after a space, so an entry without a space means a call
        // without arguments.
        calls.push_back(method + (args.empty() ? std::string() : " " + args[0].utf8));
        return true;
    }
    std::optional<std::string> callStaticText(const char*, const char*, const char*) override { return std::nullopt; }
    std::vector<std::string> calls;
};

// The layer is taken to be the scene's first child; null means no scene is running or it is still
// empty.
engine::Node* runningLayer() {
    engine::Scene* scene = engine::SceneManager::instance().runningScene();
    return scene && !scene->children().empty() ? scene->children().front() : nullptr;
}

// Searches depth first and returns the first match; the node passed in is not tested itself.
engine::Node* findTagged(engine::Node* node, int tag) {
    for (engine::Node* child : node->children()) {
        if (child->tag() == tag) return child;
        if (engine::Node* found = findTagged(child, tag)) return found;
    }
    return nullptr;
}

// The world point of a fraction of the node's box (0, 0 lower left; 1, 1 upper right).
engine::Vec2 at(const engine::Node* node, float fx, float fy) {
    // Going through the node's world transform takes in its scale and anchor, so tests can compare
    // corners without knowing how a node is anchored.
    return node->convertToWorldSpace({node->contentSize().width * fx, node->contentSize().height * fy});
}

void expectNear(engine::Vec2 got, engine::Vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.05f) << what;
    EXPECT_NEAR(got.y, want.y, 0.05f) << what;
}

// Counts from the last clearRecord(), so a test clears the record before the action it measures.
int effectsPlayed() {
    int n = 0;
    for (const engine::AudioEvent& e : engine::Audio::instance().record())
        if (e.kind == engine::AudioEvent::Kind::PlayEffect) ++n;
    return n;
}

}  // namespace

class MoreLayerTest : public MoreTest {
protected:
    void SetUp() override {
        MoreTest::SetUp();
        setHostPort(&port);
    }
    void TearDown() override {
        // The port is a member of the fixture, so the global pointer to it must be gone before the
        // fixture is destroyed.
        setHostPort(nullptr);
        MoreTest::TearDown();
    }

    // A ready catalogue of 12 games, g02 installed, and the scene running in the layout.
    MoreLayer* open(QUOR_SCREEN screen) {
        // The order matters: the catalogue must be served before the load and ready before the
        // scene starts, because without one the scene moves on to the title and the cast below
        // gives null.
        serve(catalogue(12));
        MoreManager::getInstance()->addInstalledPackage("com.test.g02");
        load("KR", screen);
        EXPECT_TRUE(MoreManager::getInstance()->catalogueReady);
        engine::SceneManager::instance().runWithScene(MoreLayer::scene());
        frames(1);
        return dynamic_cast<MoreLayer*>(runningLayer());
    }

    static void tap(const engine::Node* node) {
        // Each tap gets a fresh touch id, and a frame runs between press and release as it would
        // with a real finger.
        static int id = 300;
        engine::RefPtr<engine::Touch> touch = engine::Touch::create(++id, at(node, 0.5f, 0.5f));
        engine::EventDispatcher::instance().dispatchTouch(engine::TouchPhase::Began, touch.get());
        frames(1);
        engine::EventDispatcher::instance().dispatchTouch(engine::TouchPhase::Ended, touch.get());
        frames(1);
    }

    RecordingPort port;
};

TEST_F(MoreLayerTest, LaysOutBothGridsWithTheInstalledGameFaded) {
    // The background is 360 x 800, so it is stretched by 2 and 1.6 and everything else by 1.6.
    constexpr float l = 1.6f;
    for (QUOR_SCREEN screen : {QUOR_SCREEN_ROW, QUOR_SCREEN_COL}) {
        SCOPED_TRACE(screen == QUOR_SCREEN_ROW ? "two rows of six" : "four rows of three");
        MoreLayer* layer = open(screen);
        ASSERT_NE(layer, nullptr);
        // The whole list is compared, so opening the scene must make this one host call and no
        // other.
        EXPECT_EQ(port.calls, std::vector<std::string>{"doBannerAdOff"});

        engine::Node* bg = findTagged(layer, MoreLayer::kBackgroundTag);
        ASSERT_NE(bg, nullptr);
        EXPECT_FLOAT_EQ(bg->scaleX(), 2.0f);
        EXPECT_FLOAT_EQ(bg->scaleY(), 1.6f);
        expectNear(at(bg, 0.5f, 0.5f), {360, 640}, "background centre");

        const MoreLayout layout = moreLayout(screen);
        int installed = 0;
        for (int n = 0; n < MoreManager::kSceneIcons; ++n) {
            const std::string which = "icon " + std::to_string(n);
            engine::Node* plate = findTagged(layer, MoreLayer::kPlateTag + n);
            auto* icon = dynamic_cast<engine::MenuItem*>(findTagged(layer, MoreLayer::kIconTag + n));
            ASSERT_NE(plate, nullptr) << which;
            ASSERT_NE(icon, nullptr) << which;
            const MorePoint corner = morePlateCorner(layout, n);
            expectNear(at(plate, 0, 0), {corner.x, corner.y}, which + " plate");
            // The plate image is 60 x 80, so its top centre lies 30 * 1.6 = 48 to the right of its
            // corner and 80 * 1.6 = 128 above it.
            expectNear(at(icon, 0.5f, 1), {corner.x + 30 * l, corner.y + 80 * l}, which + " top centre");
            EXPECT_FLOAT_EQ(icon->scaleX(), l);
            // The installed game is recognised by package and not by position, so the test doesn't
            // depend on the order of the icons.
            const bool isInstalled = layer->moreIcons[n].package == "com.test.g02";
            installed += isInstalled;
            engine::Node* badge = findTagged(layer, MoreLayer::kBadgeTag + n);
            EXPECT_EQ(icon->opacity(), isInstalled ? MoreLayer::kInstalledOpacity : 255) << which;
            // A badge must exist on the installed game and be absent on the others; both
            // directions are checked.
            ASSERT_EQ(badge != nullptr, isInstalled) << which;
            if (badge) {
                expectNear(at(badge, 0.5f, 0), at(icon, 0.5f, 0), which + " badge");
            }
        }
        EXPECT_EQ(installed, 1);

        engine::Node* close = findTagged(layer, MoreLayer::kCloseTag);
        engine::Node* more = findTagged(layer, MoreLayer::kMoreTag);
        engine::Node* start = findTagged(layer, MoreLayer::kStartTag);
        ASSERT_TRUE(close && more && start);
        expectNear(at(close, 1, 1), {720, 1280}, "close");
        expectNear(at(more, 0, 0), {moreButtonCorner(layout).x, moreButtonCorner(layout).y}, "more");
        // The function takes the width as shown, 120 * 1.6 = 192. The position is compared, and
        // not a corner, because the pulse changes the button's scale.
        EXPECT_NEAR(start->position().x, moreStartCentreX(layout, 120 * l), 0.05f);
        EXPECT_NEAR(start->position().y, moreButtonCorner(layout).y, 0.05f);

        // The start button pulses between l and 1.03 l, for ever.
        float largest = 0;
        for (int f = 0; f < 90; ++f) {
            frames(1);
            largest = std::max(largest, start->scaleX());
        }
        // The peak is 1.03 * 1.6 = 1.648; the tolerance allows for frames that fall just beside
        // it.
        EXPECT_NEAR(largest, 1.03f * l, 0.01f);
        EXPECT_GE(start->scaleX(), l - 0.001f);

        // The next layout expects a single host call and a fresh load, so the calls, the scene and
        // the manager are all cleared. The layer and its nodes must not be used after the reset.
        port.calls.clear();
        engine::SceneManager::instance().reset();
        nextLaunch();
    }
}

TEST_F(MoreLayerTest, ButtonsLeadToTheStoreTheHomepageOrTheTitle) {
    struct Case {
        const char* name;
        int tag;  // 0: the back key
        std::string call;
        int sounds;
        const char* next;
    };
    const std::vector<Case> cases = {
        {"an icon", MoreLayer::kIconTag + 4, "doGameCall", 1, "MoreLayer"},
        {"more games", MoreLayer::kMoreTag, "doHomepageCall", 1, "MoreLayer"},
        {"start", MoreLayer::kStartTag, "", 0, "TitleLayer"},
        {"close", MoreLayer::kCloseTag, "", 0, "TitleLayer"},
        {"back key", 0, "", 0, "TitleLayer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoreLayer* layer = open(QUOR_SCREEN_ROW);
        ASSERT_NE(layer, nullptr);
        // Opening the scene has already recorded a host call, which would otherwise appear in the
        // comparison below.
        port.calls.clear();
        engine::Audio::instance().clearRecord();
        if (c.tag == 0) {
            engine::EventDispatcher::instance().dispatchKey(engine::KeyCode::Back, true);
            engine::EventDispatcher::instance().dispatchKey(engine::KeyCode::Back, false);
            frames(1);
        } else {
            engine::Node* button = findTagged(layer, c.tag);
            ASSERT_NE(button, nullptr);
            tap(button);
        }
        frames(1);  // the title, when asked for, is built in the next frame and shown in the one after
        std::vector<std::string> want;
        // The layer is read only in the icon case, where the scene stays; after a change to the
        // title the pointer may no longer be valid.
        if (c.call == "doGameCall") want.push_back("doGameCall " + layer->moreIcons[4].package);
        if (c.call == "doHomepageCall") want.push_back("doHomepageCall");
        ASSERT_NE(runningLayer(), nullptr);
        EXPECT_EQ(runningLayer()->typeName(), std::string(c.next));
        // Host calls are compared only while the scene stays, so calls made around the change to
        // the title don't count.
        if (std::string(c.next) == "MoreLayer") {
            EXPECT_EQ(port.calls, want);
        }
        EXPECT_EQ(effectsPlayed(), c.sounds);
        port.calls.clear();
        engine::SceneManager::instance().reset();
        // Listeners left from this round could otherwise answer the next round's key or touch.
        engine::EventDispatcher::instance().removeAllEventListeners();
        nextLaunch();
    }
}

TEST_F(MoreLayerTest, WithoutACatalogueItGoesOnToTheTitle) {
    engine::SceneManager::instance().runWithScene(MoreLayer::scene());
    frames(2);
    ASSERT_NE(runningLayer(), nullptr);
    EXPECT_EQ(runningLayer()->typeName(), std::string("TitleLayer"));
    // No load was started here, so the scene must leave before it asks the host to hide the
    // banner.
    EXPECT_TRUE(port.calls.empty() || port.calls.front() != "doBannerAdOff");
}
