/*
 * Plays the terms scene of a Korean first start with real touches and the back key, and compares
 * the layer's state with the agreement flag in memory and in tvnInfo.dat. start() builds the whole
 * situation in order: a new process, no save file, the loading of the saves, then the scene. The
 * layout test instead compares the labels in the two scrolling windows with the paragraphs of the
 * text file.
 */
#include "ConsentFixture.h"

#include "app/SaveFiles.h"
#include "consent/AgreeLayer.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Label.h"
#include "engine/widgets/ScrollView.h"

namespace {

// Counts since the last clearRecord(), which start() calls last, so only the sounds of the test's
// own taps are included.
int buttonSounds() {
    int n = 0;
    for (const engine::AudioEvent& e : engine::Audio::instance().record())
        if (e.kind == engine::AudioEvent::Kind::PlayEffect && e.name == "snd/button.ogg") ++n;
    return n;
}

}  // namespace

class AgreeLayerTest : public ConsentTest {
protected:
    // A first start of a Korean player: the save files read, the terms scene running.
    AgreeLayer* start(bool consentAsked = false) {
        // Has to come first: process() makes the manager afresh, so a showConsentScreen set
        // earlier would be lost.
        process(std::string("KR"));
        std::filesystem::remove(m_dir / "tvnInfo.dat");  // a first start
        loadSaveFiles();
        GdprManager::getInstance()->showConsentScreen = consentAsked;
        engine::SceneManager::instance().runWithScene(AgreeLayer::scene());
        frames(1);
        engine::Audio::instance().clearRecord();
        // Gives null when another layer is running, so a caller has to check it before use.
        return dynamic_cast<AgreeLayer*>(runningLayerNode());
    }
    // at(0) throws on an empty file, so a missing byte fails the test instead of passing as "not
    // agreed".
    char storedAgreement() const { return readFile("tvnInfo.dat").at(0); }
};

// Box 1 sounds on each tap, box 2 is silent and the acceptance adds one sound. Taps {0, 0, 1, 0}
// tick box 1, untick it, tick box 2 and tick box 1 again: three sounds from box 1 plus the
// acceptance make 4, at index 3.
TEST_F(AgreeLayerTest, BothBoxesTickedInAnyOrderAcceptOnce) {
    struct Case {
        const char* name;
        std::vector<int> taps;  // box tags in order
        int acceptedAt;         // index of the tap that accepts, -1 for none
        int sounds;             // button sounds: box 1 and the acceptance
        bool consentAsked;
    };
    const Case cases[] = {
        {"1, un-1, 2 does not accept; then 1 does", {0, 0, 1, 0}, 3, 4, false},
        {"2 then 1", {1, 0}, 1, 2, false},
        {"1 then 2, with consent to ask next", {0, 1}, 1, 2, true},
        {"2, un-2, 2 then 1", {1, 1, 1, 0}, 3, 2, false},
        {"one box only", {0}, -1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AgreeLayer* layer = start(c.consentAsked);
        ASSERT_NE(layer, nullptr);
        for (size_t i = 0; i < c.taps.size(); ++i) {
            tap(findButton(layer, c.taps[i]));
            // The test for -1 is needed because every index is >= -1, which would count a case
            // that never accepts as accepted from its first tap.
            const bool accepted = c.acceptedAt >= 0 && static_cast<int>(i) >= c.acceptedAt;
            EXPECT_EQ(ex_cInfo[kInfoAgreed], accepted ? 1 : 0) << "after tap " << i;
        }
        EXPECT_EQ(layer->checkMark1->isVisible(), layer->box1On == 1);
        EXPECT_EQ(layer->checkMark2->isVisible(), layer->box2On == 1);
        EXPECT_EQ(buttonSounds(), c.sounds);
        EXPECT_EQ(storedAgreement(), c.acceptedAt >= 0 ? 1 : 0);
        if (c.acceptedAt < 0) {
            // Well beyond the 3 frames that an acceptance needs to change the scene, so still
            // being here means that none is on its way.
            frames(10);
            EXPECT_EQ(runningLayer(), "AgreeLayer");
            continue;
        }
        // Once accepted the boxes take no more touches.
        tap(findButton(layer, 0));
        // A box that still took touches would be unticked by this tap, as in the second tap of the
        // first case. The layer is read before the frames that replace its scene.
        EXPECT_EQ(layer->box1On, 1);
        frames(3);  // 0.05 s
        EXPECT_EQ(runningLayer(), c.consentAsked ? "GdprLayer" : "LogoLayer");
    }
}

TEST_F(AgreeLayerTest, BackKeyEndsTheApplicationWithNothingStored) {
    AgreeLayer* layer = start();
    tap(findButton(layer, 0));
    back();
    EXPECT_EQ(host.of("doExit").size(), 1u);
    EXPECT_EQ(layer->agreeKeyListener, nullptr);
    frames(6);
    EXPECT_TRUE(engine::SceneManager::instance().isEnded());
    EXPECT_EQ(ex_cInfo[kInfoAgreed], 0);
    EXPECT_EQ(storedAgreement(), 0);
}

TEST_F(AgreeLayerTest, EachWindowStacksItsParagraphsInReadingOrder) {
    AgreeLayer* layer = start();
    const engine::ValueMap texts = engine::Files::instance().readValueMap("raw/agree_k.xml");
    std::vector<engine::ScrollView*> views;
    // Keeps the child order, so the upper window has to be added to the layer before the lower one
    // to match the table below.
    for (engine::Node* child : layer->children())
        if (auto* view = dynamic_cast<engine::ScrollView*>(child)) views.push_back(view);
    ASSERT_EQ(views.size(), 2u);
    struct Window {
        int first, last;
        float bottom;  // the view's lower edge below the top of the screen
    };
    const Window windows[] = {{0, 10, 530}, {11, 16, 1170}};
    for (size_t w = 0; w < 2; ++w) {
        SCOPED_TRACE(w);
        engine::ScrollView* view = views[w];
        EXPECT_FLOAT_EQ(view->position().y, 1280 - windows[w].bottom);
        EXPECT_EQ(view->contentSize(), engine::Size(710, 500));
        std::vector<engine::Label*> labels;
        for (engine::Node* child : view->innerContainer()->children())
            if (auto* label = dynamic_cast<engine::Label*>(child)) labels.push_back(label);
        ASSERT_EQ(labels.size(), static_cast<size_t>(windows[w].last - windows[w].first + 1));
        // Read top to bottom: paragraph first..last, each label right on the one below.
        float below = 0;
        // Runs from the last paragraph up because y grows upwards and the last one lies at 0.
        // Labels are children in that same order: in the first window paragraph 10 is label 0 and
        // paragraph 0 is label 10.
        for (int n = windows[w].last; n >= windows[w].first; --n) {
            const engine::Label* label = labels[static_cast<size_t>(windows[w].last - n)];
            EXPECT_EQ(label->string(), texts.at("agree_cotent_" + std::to_string(n)).asString());
            EXPECT_FLOAT_EQ(label->position().y, below);
            EXPECT_GT(label->contentSize().height, 0);
            below += label->contentSize().height;
        }
        EXPECT_FLOAT_EQ(view->innerContainerSize().height, std::max(below, 500.0f));
        // It opens at the first paragraph.
        EXPECT_FLOAT_EQ(view->innerContainerPosition().y, 500 - view->innerContainerSize().height);
    }
}
