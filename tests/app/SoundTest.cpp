// Music and effects as the engine's audio player records them, with sound on and off.

#include "AppFixture.h"
#include "app/GameApp.h"
#include "app/GameGlobals.h"
#include "app/Sound.h"

#include <vector>

namespace {

using Kind = engine::AudioEvent::Kind;

// Reduces the record to its event kinds, oldest first, so a whole sequence of calls can be
// compared in one assertion. Names, volumes and the other details are dropped and have to be
// checked on the record itself.
std::vector<Kind> kinds() {
    std::vector<Kind> out;
    for (const auto& e : engine::Audio::instance().record()) out.push_back(e.kind);
    return out;
}

}  // namespace

class SoundTest : public AppTest {};

TEST_F(SoundTest, SoundSettingDecidesWhetherMusicAndEffectsStart) {
    struct Case {
        const char* name;
        int soundByte;
        bool plays;
    };
    const std::vector<Case> cases = {{"sound on", 1, true}, {"sound off", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sound-off case expects an empty record, so the four events of the sound-on case must
        // be gone before it starts.
        resetAll();
        ex_cInfo[kInfoSound] = static_cast<signed char>(c.soundByte);
        engine::Audio& audio = engine::Audio::instance();

        playBackgroundMusic("snd/bgm.ogg");
        playEffect("snd/button.ogg");

        if (!c.plays) {
            EXPECT_TRUE(audio.record().empty());
            EXPECT_FALSE(audio.isBackgroundMusicPlaying());
            continue;
        }
        // Two calls give four events, because each start is preceded by its own volume event. This
        // is an ASSERT since the checks below index entries 0 to 3.
        ASSERT_EQ(kinds(),
                  (std::vector<Kind>{Kind::MusicVolume, Kind::PlayMusic, Kind::EffectsVolume, Kind::PlayEffect}));
        const auto& r = audio.record();
        EXPECT_FLOAT_EQ(r[0].volume, 0.5f);
        EXPECT_EQ(r[1].name, "snd/bgm.ogg");
        EXPECT_TRUE(r[1].loop);
        EXPECT_FLOAT_EQ(r[2].volume, 0.5f);
        EXPECT_EQ(r[3].name, "snd/button.ogg");
        EXPECT_FALSE(r[3].loop);
        EXPECT_FLOAT_EQ(r[3].pitch, 1.0f);
        EXPECT_FLOAT_EQ(r[3].pan, 0.0f);
        EXPECT_FLOAT_EQ(r[3].gain, 1.0f);
        EXPECT_NE(r[3].id, 0u);
        EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    }
}

TEST_F(SoundTest, ARunningTuneIsKeptAndStoppedOnlyWhilePlaying) {
    engine::Audio& audio = engine::Audio::instance();
    stopBackgroundMusic();
    EXPECT_TRUE(audio.record().empty());  // nothing plays, nothing to stop

    playBackgroundMusic("snd/bgm.ogg");
    // Clearing the record leaves the tune playing. An empty record after the next call then shows
    // that the second request did nothing at all, not even set a volume.
    audio.clearRecord();
    playBackgroundMusic("snd/ingame_bgm.ogg");
    EXPECT_TRUE(audio.record().empty());
    EXPECT_EQ(audio.currentMusic(), "snd/bgm.ogg");

    stopBackgroundMusic();
    ASSERT_EQ(kinds(), std::vector<Kind>{Kind::StopMusic});
    // Stopping the tune keeps its data loaded.
    EXPECT_FALSE(audio.record()[0].releaseData);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    // Switching sound off and on again in a settings popup: the scene's tune starts at once.
    ex_cInfo[kInfoSound] = 0;
    // The tune was stopped above, so this request is refused by the setting alone, not by a tune
    // already running. The same call after the switch to 1 starts it.
    playBackgroundMusic("snd/ingame_bgm.ogg");
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    ex_cInfo[kInfoSound] = 1;
    playBackgroundMusic("snd/ingame_bgm.ogg");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.currentMusic(), "snd/ingame_bgm.ogg");
}

TEST_F(SoundTest, LaunchPreloadsTheThirteenEffectsInOrderAndReleaseUnloadsThem) {
    const std::vector<std::string> effects = {
        "snd/button.ogg",  "snd/hint_use.ogg",      "snd/net_alarm.ogg", "snd/net_intro.ogg",  "snd/net_lose.ogg",
        "snd/net_win.ogg", "snd/option_select.ogg", "snd/pic_down.ogg",  "snd/pic_select.ogg", "snd/popup.ogg",
        "snd/preview.ogg", "snd/result.ogg",        "snd/spin.ogg"};
    GameApp app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    std::vector<std::string> preloaded;
    for (const auto& e : engine::Audio::instance().record())
        if (e.kind == Kind::Preload) preloaded.push_back(e.name);
    // Comparing whole vectors checks the order and the count too, so an effect preloaded twice
    // would fail here.
    EXPECT_EQ(preloaded, effects);
    for (const auto& name : effects) EXPECT_TRUE(engine::Audio::instance().isEffectLoaded(name)) << name;

    playEffect("snd/spin.ogg");
    // Drops the launch and PlayEffect events, so that the stop is the one event left to compare.
    engine::Audio::instance().clearRecord();
    stopEffect();
    EXPECT_EQ(kinds(), std::vector<Kind>{Kind::StopAllEffects});

    releaseAllEffect();
    EXPECT_TRUE(engine::Audio::instance().loadedEffects().empty());
}
