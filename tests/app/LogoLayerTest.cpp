// The logo scene: what it shows and where it hands over after one second.

#include "AppFixture.h"
#include "app/GameGlobals.h"
#include "app/LogoLayer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

#include <vector>

namespace {

// A scene holds its layer as the first child, so that child's type name tells which screen is up.
// Without a running scene or a child the result is empty and matches no expected name.
std::string runningLayer() {
    engine::Scene* scene = engine::SceneManager::instance().runningScene();
    if (!scene || scene->children().empty()) return "";
    return scene->children().front()->typeName();
}

}  // namespace

class LogoLayerTest : public AppTest {};

TEST_F(LogoLayerTest, ShowsTheLogoCentredOnALightBackground) {
    // The scene is only built here, not run, so the layer is seen as its set-up leaves it, before
    // a frame has passed.
    engine::Scene* scene = LogoLayer::scene();
    ASSERT_EQ(scene->childCount(), 1u);
    auto* layer = dynamic_cast<LogoLayer*>(scene->children().front());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->color().r, 250);
    EXPECT_EQ(layer->color().g, 250);
    EXPECT_EQ(layer->color().b, 250);
    EXPECT_EQ(layer->opacity(), 255);
    EXPECT_EQ(layer->visibleSize.width, 720);
    EXPECT_EQ(layer->visibleSize.height, 1280);
    ASSERT_EQ(layer->childCount(), 1u);
    auto* logo = dynamic_cast<engine::Sprite*>(layer->children().front());
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->sourceName(), "CI_quorvel.png");
    EXPECT_GT(logo->contentSize().width, 0);  // the asset was found
    EXPECT_EQ(logo->position(), engine::Vec2(360, 640));
}

TEST_F(LogoLayerTest, HandsOverAfterOneSecond) {
    struct Case {
        const char* name;
        bool catalogueReady;
        short showRate;
        int invite;
        const char* next;
    };
    const std::vector<Case> cases = {
        {"no catalogue", false, 100, 0, "TitleLayer"},
        {"catalogue ready, chance falls on it", true, 100, 0, "MoreLayer"},
        {"catalogue ready, chance zero", true, 0, 0, "TitleLayer"},
        {"opened from a match notification", true, 100, 1, "TitleLayer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the managers and globals of one process, so each starts from a reset and
        // only then sets its own values.
        resetAll();
        MoreManager* more = MoreManager::getInstance();
        more->catalogueReady = c.catalogueReady;
        // Rates of 100 and 0 make the chance certain or impossible, so the outcome does not depend
        // on a random number.
        more->showRate = c.showRate;
        // With an invite set, the title has to come up even though the catalogue is ready and the
        // rate is 100.
        ex_bInvite = static_cast<signed char>(c.invite);

        engine::SceneManager::instance().runWithScene(LogoLayer::scene());
        // At 60 frames a second, 59 frames are 0.983 s; the two further frames below make 61, or
        // 1.017 s.
        frames(59);  // 0.98 s
        EXPECT_EQ(runningLayer(), "LogoLayer");
        frames(2);  // the timer fires at 1.0 s and the new scene runs from the next frame
        EXPECT_EQ(runningLayer(), c.next);
        // The automatic question is used up either way.
        EXPECT_FALSE(more->firstQuery);
    }
}
