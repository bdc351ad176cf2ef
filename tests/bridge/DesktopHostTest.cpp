// The desktop host: rewards a second later, toasts for two seconds, advertisements while on, the
// cloud save handed back at the next start, photos fitted and delivered as PNG files, doExit,
// and the host log.

#include "BridgeFixture.h"
#include "bridge/HostCalls.h"
#include "consent/GdprHostCalls.h"
#include "desktop/DesktopHost.h"
#include "desktop/OverlayRenderer.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneManager.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/HeadlessSurface.h"
#include "engine/render/ImageDecoder.h"

#include <json/json.h>

#include <cstring>
#include <sstream>

namespace {

using desktop::DesktopHost;

// Runs a DesktopHost inside the test process on a virtual clock, so rewards, toasts and photo
// deliveries fall due exactly when a test moves time. A test fills m_options, builds the host,
// calls start(), and then makes the game's own do... calls, which reach the host through the
// installed port. advance() then gives the host its frame. Results are read from the host's
// overlay and call list, from the ex_ globals and from files in the test's directory. The clock
// and the scene manager are shared singletons, so the fixture resets them after the test.
class DesktopHostTest : public BridgeTest {
protected:
    // With the clock virtual, a test can step from 0.99 to 1.01 seconds and check both sides of a
    // limit without waiting.
    void SetUp() override {
        BridgeTest::SetUp();
        engine::Clock::instance().setVirtual(true);
        m_options.headless = true;
        m_options.country = "KR";
        m_options.lang = "ko_KR";
        m_options.version = "2.0.1";
    }
    // Undoes SetUp in reverse: the singletons are reset first, the base fixture last, so no time
    // or scene carries over into the next test.
    void TearDown() override {
        engine::SceneManager::instance().reset();
        engine::Clock::instance().reset();
        BridgeTest::TearDown();
    }
    // Moves engine time on and lets the host run, as the runner does each frame.
    static void advance(DesktopHost& host, double seconds) {
        // Time moves first so that pump() sees the new time. The queue is drained last, so
        // anything pump() left for the engine thread has run before the test reads the globals.
        engine::Clock::instance().advance(seconds);
        host.pump();
        engine::drainEngineThreadQueue();
    }

    desktop::Options m_options;
};

}  // namespace

TEST_F(DesktopHostTest, ReportsTheRunnersLanguageCountryAndVersionAtStart) {
    DesktopHost host(m_options);
    host.start();
    // start() installs the host as the port, which is how the free do... functions in the later
    // tests find it.
    EXPECT_EQ(hostPort(), &host);
    EXPECT_EQ(ex_cLanguage, 0);
    EXPECT_STREQ(ex_szPlayer1Flag, "KR");
    EXPECT_STREQ(ex_cVername, "2.0.1");
}

TEST_F(DesktopHostTest, TheConsentClassAnswersFromTheOptionsAndToastsItsPage) {
    DesktopHost host(m_options);
    host.start();
    // The consent calls return the option texts as given: "ko_KR" stays whole here, while the
    // start report turned it into index 0.
    EXPECT_EQ(gdpr_getDeviceCountry(), "KR");
    EXPECT_EQ(gdpr_getDeviceLanguage(), "ko_KR");
    gdpr_openUrl("http://consent.example:33364/GdprServer/aosdesc.html");
    EXPECT_EQ(host.overlay().toast(), "http://consent.example:33364/GdprServer/aosdesc.html");
    // Exactly 2.0 seconds is enough to end the toast, so the limit itself counts as expired.
    advance(host, 2.0);
    EXPECT_EQ(host.overlay().toast(), "");
}

TEST_F(DesktopHostTest, RewardedAdvertisementGrantsTenRubiesASecondLater) {
    DesktopHost host(m_options);
    host.start();
    doReward();
    // 0.99 seconds is just short of the delay, and the next step brings the total to 1.01. The 10
    // starting rubies must become 20 between the two.
    advance(host, 0.99);
    EXPECT_EQ(ex_nRuby, 10);
    advance(host, 0.02);
    EXPECT_EQ(ex_nRuby, 20);
    EXPECT_EQ(ex_nRewardRuby, 10);
    // The pair is rubies and hints as stored on disk, so the grant has to be saved as well as
    // added to the global.
    EXPECT_EQ(rubyFile(), std::make_pair(20, 2));
    advance(host, 5);
    EXPECT_EQ(ex_nRuby, 20) << "one grant per request";
}

TEST_F(DesktopHostTest, ToastsWhatAPhoneWouldDoForTheTitlesCalls) {
    DesktopHost host(m_options);
    host.start();
    // The call is a plain function pointer, so calls that need an argument are wrapped in lambdas
    // without captures, which convert to one.
    struct Case {
        void (*call)();
        const char* toast;
    };
    // The rows share one host and no time passes between them, so their order matters: the
    // analytics row must directly follow doReward, whose toast it expects to find.
    const std::vector<Case> cases = {
        {[] { doGameCall("com.quorvel.tilvanor"); }, "opens the store page of com.quorvel.tilvanor"},
        {doLeaderboards, "leaderboards"},
        {doAchievement, "achievements"},
        {doFacebookQuorvel, "opens the maker's social page"},
        {doMultiPlayLogin, "signs in to the online game service"},
        {doReward, "plays a rewarded advertisement"},
        // Analytics are nothing a player sees: the toast before stays.
        {[] { doGooanalytics("MAINMENU"); }, "plays a rewarded advertisement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        const size_t before = host.calls().size();
        c.call();
        // The call list grows by one for analytics too, although that call shows no toast.
        EXPECT_EQ(host.calls().size(), before + 1);
        EXPECT_EQ(host.overlay().toast(), c.toast);
    }
}

TEST_F(DesktopHostTest, ToastsLastTwoSecondsAndAdvertisementsShowWhileOn) {
    DesktopHost host(m_options);
    host.start();
    doToastMessage("Error.");
    doBannerAdOn();
    doMiddleAdOn();
    doFullAdOn();
    advance(host, 1.9);
    EXPECT_EQ(host.overlay().toast(), "Error.");
    EXPECT_TRUE(host.overlay().bannerShown());
    EXPECT_TRUE(host.overlay().middleShown());
    EXPECT_TRUE(host.overlay().fullShown());
    // 1.9 + 0.2 = 2.1 seconds, just past the toast's two.
    advance(host, 0.2);
    EXPECT_EQ(host.overlay().toast(), "");
    doBannerAdOff();
    doMiddleAdOff();
    advance(host, 1.0);
    EXPECT_FALSE(host.overlay().bannerShown());
    EXPECT_FALSE(host.overlay().middleShown());
    // No off call is made for the full advertisement: it was up at 1.9 seconds and must have ended
    // by itself by 3.1.
    EXPECT_FALSE(host.overlay().fullShown());
}

TEST_F(DesktopHostTest, AdvertisementsAreDrawnOverTheSceneOnlyWhileOn) {
    engine::HeadlessSurface surface;
    ASSERT_TRUE(surface.ok());
    desktop::OverlayRenderer overlay(*surface.renderer());
    DesktopHost host(m_options);
    host.start();
    // The callback holds the host by reference, so no scene may be drawn through this renderer
    // once the host is gone.
    overlay.setOverlay([&host](engine::Renderer& r) { host.drawOverlay(r); });
    auto& scenes = engine::SceneManager::instance();
    scenes.setRenderer(&overlay);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::ColorLayer::create({255, 255, 255, 255}));
    scenes.runWithScene(scene);
    // Red of the pixel at a design point after a frame (image rows run top down).
    auto redAt = [&](int x, int y) {
        scenes.drawScene();
        // Design y counts up from the bottom, image rows down from the top: y = 50 is row 1280 - 1
        // - 50 = 1229.
        return surface.renderer()->readPixels().pixel(x, 1280 - 1 - y)[0];
    };
    EXPECT_EQ(redAt(360, 50), 255);
    doBannerAdOn();
    // The scene is plain white, so red is 255 wherever nothing covers it, and a value below 100
    // means something dark was drawn on top.
    EXPECT_LT(redAt(360, 50), 100) << "the banner covers the bottom of the scene";
    EXPECT_EQ(redAt(360, 800), 255);
    doMiddleAdOn();
    EXPECT_LT(redAt(360, 800), 100);
    doBannerAdOff();
    doMiddleAdOff();
    EXPECT_EQ(redAt(360, 50), 255);
    EXPECT_EQ(redAt(360, 800), 255);
    // The overlay renderer is a local, destroyed before TearDown resets the scene manager, so the
    // singleton must let go of the pointer here.
    scenes.setRenderer(nullptr);
}

TEST_F(DesktopHostTest, ProgressReportsComeBackAsTheSavedGameAtTheNextStart) {
    {
        DesktopHost host(m_options);
        host.start();
        host.pump();  // first frame: no cloud save yet
        ex_nRuby = 45;
        ex_nHint = 6;
        ex_cStarInfo[17] = 3;
        doInfoChange();
        ex_nStar = 9;
        ex_nRuby = 50;
        doSinglePlayResult();  // the latest report is what the cloud keeps
    }
    // Imitates a restart: the globals return to their defaults and the rubies and hints are read
    // from the local file. The star table checked below then has to come from the cloud save.
    resetGameGlobals();
    setWritePath();
    rubyhintRead();
    DesktopHost next(m_options);
    next.start();
    // start() alone does not hand the save over. The first pump() does, so the flag is still 0
    // here.
    EXPECT_EQ(ex_cSaveFlag, 0);
    next.pump();
    EXPECT_EQ(ex_nRuby, 50);
    EXPECT_EQ(ex_nHint, 6);
    EXPECT_EQ(ex_cSaveFlag, 1);
    EXPECT_EQ(ex_cSavedStarInfo[17], 3);
    // Taking the save in must not mark the progress as changed.
    EXPECT_EQ(ex_bChanged, 0);
    EXPECT_EQ(rubyFile(), std::make_pair(50, 6));
}

TEST_F(DesktopHostTest, GalleryDeliversTheFittedPictureThenItsThumbnail) {
    const auto photos = m_dir / "photos";
    std::filesystem::create_directories(photos);
    engine::Image wide;
    wide.width = 90;
    wide.height = 30;
    // One flat value in every byte means scaling cannot alter it, so a sampled point can be
    // compared exactly.
    wide.rgba.assign(90 * 30 * 4, 200);
    ASSERT_TRUE(engine::savePng(wide, (photos / "a.png").string()));
    m_options.photos = photos.string();

    DesktopHost host(m_options);
    host.start();
    // Slots count from 0 and file names from 1: slot 3 becomes pic_4.png and thum_4.png.
    doGalleryCall(3);
    advance(host, 0.2);
    EXPECT_EQ(ex_nImportIdx, -1) << "a headless run delivers at a fixed time";
    EXPECT_TRUE(host.photoPending());
    advance(host, 0.4);
    EXPECT_FALSE(host.photoPending());
    // The index is set when the thumbnail arrives, not the picture, so 3 shows that both
    // deliveries were made, 0.6 seconds after the call.
    EXPECT_EQ(ex_nImportIdx, 3);
    const auto picture = engine::ImageDecoder::decodeFile((m_dir / "pic_4.png").string());
    const auto thumbnail = engine::ImageDecoder::decodeFile((m_dir / "thum_4.png").string());
    ASSERT_TRUE(picture && thumbnail);
    EXPECT_EQ(picture->width, DesktopHost::kPictureSize);
    EXPECT_EQ(picture->height, DesktopHost::kPictureSize);
    EXPECT_EQ(thumbnail->width, DesktopHost::kThumbnailSize);
    EXPECT_EQ(thumbnail->height, DesktopHost::kThumbnailSize);
    EXPECT_EQ(picture->pixel(330, 330)[0], 200);
}

TEST_F(DesktopHostTest, CameraWithoutAPhotoSourceDeliversNothing) {
    DesktopHost host(m_options);
    host.start();
    // m_options.photos is left unset, so there is nothing to deliver and no request may stay
    // pending.
    doCameraCall(0);
    advance(host, 1);
    EXPECT_FALSE(host.photoPending());
    EXPECT_EQ(ex_nImportIdx, -1);
}

TEST_F(DesktopHostTest, ExitEndsTheRunAfterTheFrame) {
    DesktopHost host(m_options);
    host.start();
    doExit();
    // doExit() only asks for the end. The run counts as ended after the next stepFrame(), so the
    // current frame can finish.
    EXPECT_FALSE(engine::SceneManager::instance().isEnded());
    engine::SceneManager::instance().stepFrame(1.0f / 60.0f);
    EXPECT_TRUE(engine::SceneManager::instance().isEnded());
}

TEST_F(DesktopHostTest, EveryCallIsLoggedAsOneJsonLine) {
    // The host is built from these options, so the log path has to be set first. The inner block
    // then destroys the host before the file is read back.
    m_options.hostLog = (m_dir / "host.log").string();
    {
        DesktopHost host(m_options);
        host.start();
        engine::Clock::instance().advance(1.5);
        ex_cStarInfo[0] = 0x1f;
        ex_cStarInfo[1] = -1;
        doMultiPlayResult();
        doToastMessage("Die \"Verbindung\"");
        EXPECT_FALSE(host.callStaticVoid(kHostActivityClass, "doToastMessage", "(I)V", {HostArg::integer(1)}))
            << "a signature the host does not declare is not found";
        // The refused call is counted and logged as well, which makes three with the two that
        // succeeded.
        EXPECT_EQ(host.calls().size(), 3u);
    }
    std::istringstream lines(readFile("host.log"));
    std::vector<Json::Value> parsed;
    for (std::string line; std::getline(lines, line);) {
        Json::Value v;
        std::istringstream in(line);
        ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &v, nullptr)) << line;
        parsed.push_back(v);
    }
    ASSERT_EQ(parsed.size(), 3u);
    EXPECT_NEAR(parsed[0]["t"].asDouble(), 1.5, 0.01);
    EXPECT_EQ(parsed[0]["method"].asString(), "doMultiPlayResult");
    EXPECT_EQ(parsed[0]["sig"].asString(), "(II[B)V");
    ASSERT_EQ(parsed[0]["args"].size(), 3u);
    EXPECT_EQ(parsed[0]["args"][0].asInt(), 10);
    EXPECT_EQ(parsed[0]["args"][1].asInt(), 2);
    // Table bytes are logged as two hex digits each: 0x1f gives "1f" and -1 gives "ff", without
    // sign extension. The remaining digits, the whole length less those four, are zeros.
    EXPECT_EQ(parsed[0]["args"][2].asString(), "1fff" + std::string(2 * kStarInfoSize - 4, '0'));
    EXPECT_EQ(parsed[1]["args"][0].asString(), "Die \"Verbindung\"");
    EXPECT_EQ(parsed[2]["sig"].asString(), "(I)V");
}
