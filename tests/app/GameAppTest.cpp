// The launch: attendance and launch count in the info file, the first scene, the app going to the
// background and back, and what the application object lets go of when it is destroyed.

#include "AppFixture.h"
#include "app/GameApp.h"
#include "app/GameGlobals.h"
#include "bridge/HostEntryPoints.h"
#include "engine/core/EngineThread.h"
#include "engine/nodes/Scene.h"

#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace {

// An info block: the load-time values with the attendance day, the launch count and the date set,
// then any further bytes.
std::string info(int day, int launches, const char* date, std::vector<std::pair<int, int>> more = {}) {
    std::string b(20, '\0');
    b[1] = 1;
    b[3] = static_cast<char>(day);
    b[11] = static_cast<char>(launches);
    for (int i = 0; i < 6; ++i) b[12 + i] = date[i];
    for (auto [index, value] : more) b[index] = static_cast<char>(value);
    return b;
}

ino_t inodeOf(const std::string& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

std::string runningLayer() {
    engine::Scene* scene = engine::SceneManager::instance().runningScene();
    if (!scene || scene->children().empty()) return "";
    return scene->children().front()->typeName();
}

}  // namespace

class GameAppTest : public AppTest {
protected:
    // One process start: the engine makes the application object and calls it once.
    void launch() {
        GameApp app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
    }
};

TEST_F(GameAppTest, LaunchCountsAttendanceDaysAndLaunchesInTheInfoFile) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;  // the info file before the launch; none = first start
        std::string expected;               // the info file after it
        int attendance;
        bool rewritten;
    };
    // Today is 2026-03-05, stored as "260305".
    const std::vector<Case> cases = {
        {"first start", std::nullopt, info(1, 1, "260305"), 1, true},
        {"same day", info(3, 4, "260305"), info(3, 5, "260305"), 0, true},
        {"next day", info(3, 4, "260304"), info(4, 5, "260305"), 1, true},
        {"next year's March after December", info(3, 4, "251231"), info(4, 5, "260305"), 1, true},
        {"clock set back", info(3, 4, "260310"), info(3, 5, "260310"), 0, true},
        {"tenth launch", info(3, 9, "260305"), info(3, 10, "260305"), 0, true},
        {"eleventh launch, same day", info(3, 10, "260305"), info(3, 10, "260305"), 0, false},
        {"eleventh launch, next day", info(3, 10, "260304"), info(4, 10, "260305"), 1, true},
        {"after the sign-in request", info(3, 100, "260305"), info(3, 100, "260305"), 0, false},
        {"reserved bytes and the popup flag kept in the file",
         info(3, 4, "260304", {{6, 7}, {8, 9}, {10, 11}, {18, 5}, {19, 1}}),
         info(4, 5, "260305", {{6, 7}, {8, 9}, {10, 11}, {18, 5}, {19, 1}}), 1, true},
        {"short file: the rest keeps its load-time values", std::string("\x01\x00\x00\x02", 4),
         info(3, 1, "260305", {{0, 1}, {1, 0}}), 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartProcess();
        std::filesystem::remove(path("tvnInfo.dat"));
        if (c.stored) writeFile("tvnInfo.dat", *c.stored);
        const ino_t before = inodeOf(path("tvnInfo.dat"));

        launch();

        EXPECT_EQ(readFile("tvnInfo.dat"), c.expected);
        EXPECT_EQ(ex_cAttendance, c.attendance);
        // Writes replace the file by a rename, so a rewrite shows as a new inode.
        EXPECT_EQ(inodeOf(path("tvnInfo.dat")) != before, c.rewritten);
        // In memory the start-up popups are due again, whatever the file says.
        EXPECT_EQ(ex_cInfo[kInfoPopupsDone], 0);
        EXPECT_EQ(bytesOf(ex_cInfo, 19), c.expected.substr(0, 19));
    }
}

TEST_F(GameAppTest, ElevenLaunchesOnOneDayCountToTenAndThenLeaveTheFileAlone) {
    for (int n = 1; n <= 11; ++n) {
        SCOPED_TRACE(n);
        restartProcess();
        const ino_t before = inodeOf(path("tvnInfo.dat"));
        launch();
        EXPECT_EQ(readFile("tvnInfo.dat"), info(1, std::min(n, 10), "260305"));
        EXPECT_EQ(ex_cAttendance, n == 1 ? 1 : 0);
        EXPECT_EQ(inodeOf(path("tvnInfo.dat")) != before, n <= 10);
    }
    // The next day counts again.
    restartProcess();
    setToday("2026-03-06T08:00:00");
    launch();
    EXPECT_EQ(readFile("tvnInfo.dat"), info(2, 10, "260306"));
    EXPECT_EQ(ex_cAttendance, 1);
}

TEST_F(GameAppTest, LaunchPicksTermsConsentOrLogo) {
    struct Case {
        const char* name;
        int language;
        int agreed;
        bool ipCheckPending;
        bool showConsentScreen;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"Korean, terms not agreed", 0, 0, false, false, "AgreeLayer"},
        {"Korean, terms not agreed, consent asked too", 0, 0, false, true, "AgreeLayer"},
        {"Korean, terms agreed", 0, 1, false, false, "LogoLayer"},
        {"Japanese, terms never agreed", 2, 0, false, false, "LogoLayer"},
        {"English, consent to be asked", 1, 0, false, true, "GdprLayer"},
        {"English, address check running", 1, 0, true, false, "GdprLayer"},
        {"Korean, agreed, consent to be asked", 0, 1, false, true, "GdprLayer"},
        {"English, nothing to ask", 1, 0, false, false, "LogoLayer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartProcess();
        std::string stored = info(1, 1, "260305");
        stored[0] = static_cast<char>(c.agreed);
        writeFile("tvnInfo.dat", stored);
        ex_cLanguage = static_cast<signed char>(c.language);
        GdprManager::getInstance()->ipCheckPending = c.ipCheckPending;
        GdprManager::getInstance()->showConsentScreen = c.showConsentScreen;

        GameApp app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        EXPECT_EQ(runningLayer(), c.expected);
    }
}

TEST_F(GameAppTest, WhatTheHostHandsOverFromItsThreadBeforeTheLaunchIsInEffectAtTheLaunch) {
    // The phone's activity reports a Korean device and grants a reward from its own thread
    // before the library launches, on a first start.
    std::thread host([] {
        MemoryBytes country = MemoryBytes::text("KR");
        MemoryBytes language = MemoryBytes::text("ko");
        MemoryBytes version = MemoryBytes::text("2.0.1");
        hostentry::setCountryLangVername(country, language, version);
        hostentry::setReward(7);
    });
    host.join();

    launch();

    EXPECT_EQ(runningLayer(), "AgreeLayer");
    EXPECT_EQ(ex_cLanguage, 0);
    EXPECT_STREQ(ex_szPlayer1Flag, "KR");
    EXPECT_STREQ(ex_cVername, "2.0.1");
    // The reward adds to the rubies of the first start, and the file keeps the sum.
    EXPECT_EQ(ex_nRuby, 17);
    int32_t stored[2] = {};
    const std::string file = readFile("tvnruby.dat");
    ASSERT_GE(file.size(), sizeof stored);
    std::memcpy(stored, file.data(), sizeof stored);
    EXPECT_EQ(stored[0], 17);
}

TEST_F(GameAppTest, LaunchSetsUpTheViewAndTheSharedSpriteSheets) {
    auto& sm = engine::SceneManager::instance();
    sm.setAnimationInterval(0.5);
    sm.setDisplayStats(true);
    sm.setDesignResolution({100, 100}, engine::ResolutionPolicy::ExactFit);
    {
        GameApp app;
        engine::SurfaceAttributes attributes{};
        attributes.depth = attributes.stencil = 0;
        app.initSurfaceAttributes(attributes);
        EXPECT_EQ(attributes.depth, 24);
        EXPECT_EQ(attributes.stencil, 8);
        EXPECT_EQ(attributes.alpha, 8);

        ASSERT_TRUE(app.applicationDidFinishLaunching());
        EXPECT_FLOAT_EQ(static_cast<float>(sm.animationInterval()), 1.0f / 60.0f);
        EXPECT_FALSE(sm.displayStats());
        EXPECT_EQ(sm.visibleSize().width, 720);
        EXPECT_EQ(sm.visibleSize().height, 1280);
        // The sheets decode on the texture cache's worker and are added once their textures arrive.
        auto& frames = engine::SpriteFrameCache::instance();
        for (const char* sheet : {"gfx/popup.plist", "gfx/num.plist"})
            EXPECT_TRUE(frames.isSpriteFramesWithFileLoaded(sheet) || frames.isSpriteFramesWithFilePending(sheet))
                << sheet;
        for (int i = 0; i < 5000 && !(frames.isSpriteFramesWithFileLoaded("gfx/popup.plist") &&
                                      frames.isSpriteFramesWithFileLoaded("gfx/num.plist"));
             ++i) {
            engine::drainEngineThreadQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(frames.isSpriteFramesWithFileLoaded("gfx/popup.plist"));
        EXPECT_TRUE(frames.isSpriteFramesWithFileLoaded("gfx/num.plist"));
        MoreManager::getInstance();
    }
    // The destroyed application lets go of the digit sheet and of both managers.
    EXPECT_FALSE(engine::SpriteFrameCache::instance().isSpriteFramesWithFileLoaded("gfx/num.plist"));
    EXPECT_TRUE(engine::SpriteFrameCache::instance().isSpriteFramesWithFileLoaded("gfx/popup.plist"));
    EXPECT_EQ(MoreManager::m_Instance, nullptr);
}

TEST_F(GameAppTest, BackgroundStopsFramesAndMusicAndForegroundRestartsThem) {
    GameApp app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine::Audio& audio = engine::Audio::instance();
    audio.playBackgroundMusic("snd/bgm.ogg", true);
    frames(3);
    engine::Scene* scene = engine::SceneManager::instance().runningScene();
    const uint64_t framesBefore = engine::SceneManager::instance().frameCount();

    app.applicationDidEnterBackground();
    EXPECT_EQ(ex_bCall, 1);
    EXPECT_FALSE(engine::SceneManager::instance().isAnimating());
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    // Far longer than the logo lives: nothing moves while in the background.
    frames(120);
    EXPECT_EQ(engine::SceneManager::instance().frameCount(), framesBefore);
    EXPECT_EQ(runningLayer(), "LogoLayer");

    app.applicationWillEnterForeground();
    EXPECT_TRUE(engine::SceneManager::instance().isAnimating());
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.currentMusic(), "snd/bgm.ogg");
    EXPECT_EQ(engine::SceneManager::instance().runningScene(), scene);  // no scene was replaced
    frames(1);
    EXPECT_EQ(engine::SceneManager::instance().frameCount(), framesBefore + 1);
}
