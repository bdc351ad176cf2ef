/*
 * Drives the one shared Audio player through its public calls and checks three things: the state
 * it reports, the events it records and the log lines it writes. Some tests run with no backend,
 * so playing is only simulated; others install FakeBackend, which takes its answers from the
 * fixture's FakeOutput and writes down there what it was asked. The player owns the backend but
 * the test keeps the FakeOutput, so a test can change the answers after the hand-over and still
 * read the results once the backend is gone. The tests at the end open the backend on another
 * thread and use a promise to decide when open() may return.
 */
#include "engine/audio/Audio.h"

#include "engine/core/EngineThread.h"
#include "engine/storage/Files.h"
#include "tests/engine_storage/LogCapture.h"
#include "tests/engine_storage/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::Audio;
using engine::AudioEvent;
using Kind = engine::AudioEvent::Kind;

// Counts captured lines that contain the text at any position; a line that holds it twice still
// counts once. Tests name a different file for each failure they count, so that the counts don't
// mix.
size_t linesNaming(const std::string& text) {
    const auto& lines = LogCapture::lines();
    auto names = [&](const std::string& line) { return line.find(text) != std::string::npos; };
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), names));
}

// A backend that does what it is told by the test and remembers what it was asked.
struct FakeOutput {
    // The flags are the answers FakeBackend gives, and they are read at each call, so changing one
    // takes effect on the next request.
    bool opens = true;
    bool musicDecodes = true;
    bool chunksDecode = true;
    // Answer to isMusicPlaying(). Setting it to false stands for a tune that has run out by
    // itself, without any stop request.
    bool musicSounds = true;
    // Handed out for every play, so two effects in a row land on the same channel. A value of -1
    // says that no channel was free.
    int channel = 3;
    // Starts outside the 0 to 1 range that volumes are clamped to, so a volume that was never
    // passed on can't be mistaken for a real one.
    float musicVolume = -1;
    struct Play {
        // The path as the backend received it, already resolved against the search paths, not the
        // short name the test asked for.
        std::string path;
        bool loop;
        // The gain arrives with the effects volume multiplied in: 0.8 asked at volume 0.5 is
        // stored as 0.4.
        float pitch, pan, gain;
    };
    std::vector<Play> plays;
    std::vector<int> stoppedChannels;
    std::vector<std::string> music;  // what the tune was asked to do, in order
    bool closed = false;
    std::shared_future<void> openGate;  // when set, open() waits for it (on the opening thread)
};

// Keeps only a reference to the FakeOutput, which must therefore outlive the backend, its close()
// included.
class FakeBackend : public engine::AudioBackend {
public:
    explicit FakeBackend(FakeOutput& out) : m_out(out) {}
    bool open() override {
        // A default-made shared_future has no state and must not be waited on, so tests that set
        // no gate skip the wait.
        if (m_out.openGate.valid()) m_out.openGate.wait();
        return m_out.opens;
    }
    void close() override { m_out.closed = true; }
    bool loadMusic(const std::string& path) override {
        // Only the file name is kept, because the directory is a temporary one and differs between
        // runs. The entry is added before the answer is given, so a tune that fails to decode is
        // listed too.
        m_out.music.push_back("load " + std::filesystem::path(path).filename().string());
        return m_out.musicDecodes;
    }
    void freeMusic() override {}
    bool playMusic(bool loop) override {
        m_out.music.push_back(loop ? "play looped" : "play once");
        return true;
    }
    // Leaves no trace: the music list holds only loads, plays and pauses, which is what the
    // expected lists must be written against.
    void stopMusic() override {}
    void pauseMusic() override { m_out.music.push_back("pause"); }
    void resumeMusic() override {}
    bool isMusicPlaying() const override { return m_out.musicSounds; }
    void setMusicVolume(float volume) override { m_out.musicVolume = volume; }
    bool loadChunk(const std::string&) override { return m_out.chunksDecode; }
    int playChunk(const std::string& path, bool loop, float pitch, float pan, float gain) override {
        m_out.plays.push_back({path, loop, pitch, pan, gain});
        return m_out.channel;
    }
    void stopChannel(int channel) override { m_out.stoppedChannels.push_back(channel); }
    void stopAllChannels() override {}
    void freeChunk(const std::string&) override {}
    // Ends up in the player's log line about a device that did not open, where a test looks for
    // this exact text.
    std::string lastError() const override { return "fake failure"; }

private:
    FakeOutput& m_out;
};

// Sound files only have to exist while no backend decodes them.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The player is a singleton, so a backend, tune or record left by an earlier test would
        // otherwise show up in this one.
        audio.reset();
        for (const char* name : {"snd/bgm.ogg", "snd/ingame.ogg", "snd/a.ogg", "snd/b.ogg"}) dir.write(name, "ogg");
        // Makes names such as "snd/a.ogg" resolve inside the temporary directory. The backend then
        // gets the full path, while records and log lines keep the short name.
        engine::Files::instance().setSearchPaths({dir.path.string()});
    }
    void TearDown() override {
        audio.reset();
        engine::Files::instance().setSearchPaths({});
    }

    Audio& audio = Audio::instance();
    TempDir dir;
    LogCapture log;
    FakeOutput out;  // outlives TearDown, which closes whatever backend the test installed
};

// The steps form one sequence: each starts from the state the one before left behind, so inserting
// or reordering rows changes what later rows must expect, as well as the record indexes used after
// the loop.
TEST_F(AudioTest, MusicStateFollowsEveryRequestAndEachIsRecorded) {
    struct Step {
        const char* what;
        std::function<void()> act;
        Kind kind;
        bool playing;
        bool paused;
        std::string music;
    };
    auto play = [&](const char* name, bool loop) {
        // The inner lambda runs long after play() has returned, so it copies name and loop;
        // capturing them by reference would leave it with dangling parameters.
        return [=, this] { EXPECT_TRUE(audio.playBackgroundMusic(name, loop)) << name; };
    };
    auto pause = [&] { audio.pauseBackgroundMusic(); };
    auto resume = [&] { audio.resumeBackgroundMusic(); };
    const std::string bgm = "snd/bgm.ogg";
    const std::vector<Step> steps = {
        {"play looping", play("snd/bgm.ogg", true), Kind::PlayMusic, true, false, bgm},
        {"pause", pause, Kind::PauseMusic, false, true, bgm},
        {"pause again", pause, Kind::PauseMusic, false, true, bgm},
        {"resume", resume, Kind::ResumeMusic, true, false, bgm},
        {"resume while playing", resume, Kind::ResumeMusic, true, false, bgm},
        {"stop keeping data", [&] { audio.stopBackgroundMusic(); }, Kind::StopMusic, false, false, bgm},
        {"resume after stop", resume, Kind::ResumeMusic, false, false, bgm},
        {"pause after stop", pause, Kind::PauseMusic, false, false, bgm},
        {"play again", play("snd/bgm.ogg", false), Kind::PlayMusic, true, false, bgm},
        {"another tune replaces it", play("snd/ingame.ogg", false), Kind::PlayMusic, true, false, "snd/ingame.ogg"},
        {"stop releasing data", [&] { audio.stopBackgroundMusic(true); }, Kind::StopMusic, false, false, ""},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        s.act();
        EXPECT_EQ(audio.isBackgroundMusicPlaying(), s.playing) << s.what;
        EXPECT_EQ(audio.isBackgroundMusicPaused(), s.paused) << s.what;
        EXPECT_EQ(audio.currentMusic(), s.music) << s.what;
        // Every step adds exactly one event, even one that changes nothing, such as resuming after
        // a stop. It is an ASSERT because back() on an empty record would be undefined.
        ASSERT_EQ(audio.record().size(), i + 1) << s.what;
        EXPECT_EQ(audio.record().back().kind, s.kind) << s.what;
    }
    const auto& r = audio.record();
    // Indexes follow the table: 0 is the first looped play, 5 the stop that keeps the data, 8 the
    // play without a loop and 10 the stop that releases the data.
    EXPECT_EQ(r[0].name, "snd/bgm.ogg");
    EXPECT_TRUE(r[0].loop);
    EXPECT_FALSE(r[8].loop);
    EXPECT_FALSE(r[5].releaseData);
    EXPECT_TRUE(r[10].releaseData);
    // Pausing twice or resuming a stopped tune is accepted quietly, not reported as a mistake.
    EXPECT_TRUE(LogCapture::lines().empty());

    audio.clearRecord();
    EXPECT_TRUE(audio.record().empty());
}

TEST_F(AudioTest, MissingSoundFilesAreLoggedOnceByNameAndRefused) {
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> call;  // true when the call reports success
    };
    const Case cases[] = {
        {"snd/missing_music.ogg", [&](const std::string& n) { return audio.playBackgroundMusic(n, true); }},
        {"snd/missing_preload.ogg", [&](const std::string& n) { return audio.preloadEffect(n); }},
        {"snd/missing_effect.ogg", [&](const std::string& n) { return audio.playEffect(n, true) != 0; }},
    };
    for (const Case& c : cases) {
        // Asked twice on purpose: both calls must fail, yet the log may name the file only once.
        // Three cases with two calls each give the six events expected at the end.
        EXPECT_FALSE(c.call(c.name)) << c.name;
        EXPECT_FALSE(c.call(c.name)) << c.name;
        EXPECT_EQ(linesNaming(c.name), 1u) << c.name;
        EXPECT_FALSE(audio.isEffectLoaded(c.name)) << c.name;
    }
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.currentMusic(), "");
    EXPECT_EQ(audio.record().size(), 6u);  // refused requests are still what was asked
}

TEST_F(AudioTest, EffectsAreRecordedWithTheirParametersAndGetDistinctIds) {
    const unsigned first = audio.playEffect("snd/a.ogg", true, 1.5f, -0.5f, 0.25f);
    // Leaves out the optional arguments, to pin their defaults: no loop, pitch 1, pan 0 and gain
    // 1.
    const unsigned second = audio.playEffect("snd/a.ogg");
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);

    ASSERT_EQ(audio.record().size(), 2u);
    // This reference and the one to the second event are read only before the next request adds to
    // the record.
    const AudioEvent& e = audio.record()[0];
    EXPECT_EQ(e.kind, Kind::PlayEffect);
    EXPECT_EQ(e.name, "snd/a.ogg");
    EXPECT_TRUE(e.loop);
    EXPECT_FLOAT_EQ(e.pitch, 1.5f);
    EXPECT_FLOAT_EQ(e.pan, -0.5f);
    EXPECT_FLOAT_EQ(e.gain, 0.25f);
    EXPECT_EQ(e.id, first);
    const AudioEvent& d = audio.record()[1];
    EXPECT_FALSE(d.loop);
    EXPECT_FLOAT_EQ(d.pitch, 1);
    EXPECT_FLOAT_EQ(d.pan, 0);
    EXPECT_FLOAT_EQ(d.gain, 1);
    EXPECT_EQ(d.id, second);

    // Playing loads an effect just as preloading does; unloading forgets it.
    EXPECT_TRUE(audio.preloadEffect("snd/b.ogg"));
    // Preloading named only b.ogg; a.ogg is in the set because it was played.
    EXPECT_EQ(audio.loadedEffects(), (std::set<std::string>{"snd/a.ogg", "snd/b.ogg"}));
    audio.unloadEffect("snd/a.ogg");
    EXPECT_EQ(audio.loadedEffects(), (std::set<std::string>{"snd/b.ogg"}));

    audio.stopEffect(first);
    audio.stopAllEffects();
    std::vector<Kind> kinds;
    for (const AudioEvent& ev : audio.record()) kinds.push_back(ev.kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::PlayEffect, Kind::PlayEffect, Kind::Preload, Kind::Unload,
                                        Kind::StopEffect, Kind::StopAllEffects}));
    // Index 4 is the stop, after two plays, a preload and an unload. Stopping an effect whose data
    // was already unloaded is still recorded with its id and logs nothing.
    EXPECT_EQ(audio.record()[4].id, first);
    EXPECT_TRUE(LogCapture::lines().empty());

    // Meant as an id that no play returned: stopping it is reported with the number instead of
    // being ignored.
    audio.stopEffect(first + 100);
    EXPECT_EQ(linesNaming("id " + std::to_string(first + 100)), 1u);
}

// Three values are told apart here: the one asked for, which goes into the record, the one kept,
// which the getter returns, and whether the difference was logged. Asking for 1.5 records 1.5,
// keeps 1.0 and logs one line; a value that is not a number leaves the former volume in place.
TEST_F(AudioTest, VolumesAreClampedButRecordedAsAsked) {
    struct Case {
        const char* what;
        bool music;
        float asked;
        float kept;
        bool logged;
    };
    const Case cases[] = {
        {"music in range", true, 0.5f, 0.5f, false},      {"music too loud", true, 1.5f, 1.0f, true},
        {"music negative", true, -0.25f, 0.0f, true},     {"music not a number", true, NAN, 0.3f, true},
        {"effects in range", false, 0.75f, 0.75f, false}, {"effects too loud", false, 2.5f, 1.0f, true},
        {"effects not a number", false, NAN, 0.3f, true},
    };
    for (const Case& c : cases) {
        auto set = [&](float v) { c.music ? audio.setBackgroundMusicVolume(v) : audio.setEffectsVolume(v); };
        set(0.3f);
        // Clears after setting 0.3, so that the count below covers only the value under test. The
        // 0.3 is also what the not-a-number rows expect to find unchanged.
        LogCapture::lines().clear();
        set(c.asked);
        EXPECT_FLOAT_EQ(c.music ? audio.backgroundMusicVolume() : audio.effectsVolume(), c.kept) << c.what;
        const AudioEvent& e = audio.record().back();
        EXPECT_EQ(e.kind, c.music ? Kind::MusicVolume : Kind::EffectsVolume) << c.what;
        // NaN compares unequal even to itself, so the recorded value needs its own check in that
        // case.
        EXPECT_TRUE(std::isnan(c.asked) ? std::isnan(e.volume) : e.volume == c.asked) << c.what;
        EXPECT_EQ(LogCapture::lines().size(), c.logged ? 1u : 0u) << c.what;
    }
}

TEST_F(AudioTest, BackendGetsCheckedValuesWithTheEffectsVolumeApplied) {
    // Set before there is a backend: the volume has to survive the installation and still scale
    // the gains sent afterwards.
    audio.setEffectsVolume(0.5f);
    audio.setBackend(std::make_unique<FakeBackend>(out));
    ASSERT_TRUE(audio.hasBackend());

    EXPECT_NE(audio.playEffect("snd/a.ogg", true, 2.0f, 0.3f, 0.8f), 0u);
    EXPECT_NE(audio.playEffect("snd/a.ogg", false, 1.0f, 3.0f, 1.0f), 0u);
    ASSERT_EQ(out.plays.size(), 2u);
    EXPECT_EQ(out.plays[0].path, dir / "snd/a.ogg");
    EXPECT_TRUE(out.plays[0].loop);
    EXPECT_FLOAT_EQ(out.plays[0].pitch, 2.0f);
    EXPECT_FLOAT_EQ(out.plays[0].pan, 0.3f);
    // 0.8 asked times the effects volume of 0.5.
    EXPECT_FLOAT_EQ(out.plays[0].gain, 0.4f);
    EXPECT_FLOAT_EQ(out.plays[1].pan, 1.0f);  // clamped before it reaches the device
    // The record keeps the pan as asked, although the device got 1.0.
    EXPECT_FLOAT_EQ(audio.record().back().pan, 3.0f);

    audio.setBackgroundMusicVolume(0.25f);
    // Music has its own volume: 0.25 arrives as it is, not halved by the effects volume.
    EXPECT_FLOAT_EQ(out.musicVolume, 0.25f);

    // Removing the backend must close it before it goes; the flag can still be read because it
    // lives in the fixture.
    audio.setBackend(nullptr);
    EXPECT_TRUE(out.closed);
}

TEST_F(AudioTest, StoppingAFinishedEffectLeavesTheNewerOneOnItsChannel) {
    audio.setBackend(std::make_unique<FakeBackend>(out));
    // Both land on channel 3: the first has finished and the channel was given to the second.
    const unsigned older = audio.playEffect("snd/a.ogg");
    const unsigned newer = audio.playEffect("snd/b.ogg");
    audio.stopEffect(older);
    // The older id no longer owns channel 3, so stopping it must not reach the device, or the
    // newer sound would be cut off.
    EXPECT_TRUE(out.stoppedChannels.empty());
    audio.stopEffect(newer);
    EXPECT_EQ(out.stoppedChannels, std::vector<int>{3});
    // A second stop with the same id finds nothing to stop, so the channel is not stopped again.
    audio.stopEffect(newer);
    EXPECT_EQ(out.stoppedChannels, std::vector<int>{3});
}

TEST_F(AudioTest, BackendFailuresAreReportedAndLeaveAConsistentState) {
    {
        out.opens = false;
        audio.setBackend(std::make_unique<FakeBackend>(out));
        // A backend that fails to open is not kept, and the player goes on as if none had been
        // given.
        EXPECT_FALSE(audio.hasBackend());
        EXPECT_TRUE(audio.playBackgroundMusic("snd/bgm.ogg", true));  // simulated
        EXPECT_TRUE(audio.isBackgroundMusicPlaying());
        EXPECT_EQ(linesNaming("sound device"), 1u);
    }
    {
        // Resets answers and notes in place. The object stays the same, so references to it remain
        // valid.
        out = FakeOutput{};
        audio.setBackend(std::make_unique<FakeBackend>(out));
        EXPECT_EQ(audio.currentMusic(), "");  // a new device starts with nothing loaded
        EXPECT_TRUE(audio.playBackgroundMusic("snd/bgm.ogg", false));
        EXPECT_TRUE(audio.isBackgroundMusicPlaying());
        out.musicSounds = false;  // a tune that is not looped runs out
        // No call told the player that the tune ended; the answer has to come from the backend.
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());

        out.musicDecodes = false;
        EXPECT_FALSE(audio.playBackgroundMusic("snd/ingame.ogg", true));
        EXPECT_EQ(linesNaming("snd/ingame.ogg"), 1u);
        // A tune that fails to decode also displaces the one before it: the name is empty, not
        // "snd/bgm.ogg".
        EXPECT_EQ(audio.currentMusic(), "");

        out.chunksDecode = false;
        // Zero is the id that means no sound was started.
        EXPECT_EQ(audio.playEffect("snd/b.ogg"), 0u);
        EXPECT_EQ(linesNaming("snd/b.ogg"), 1u);
        EXPECT_FALSE(audio.isEffectLoaded("snd/b.ogg"));

        out.chunksDecode = true;
        out.channel = -1;  // every channel busy
        EXPECT_EQ(audio.playEffect("snd/a.ogg"), 0u);
        EXPECT_EQ(linesNaming("snd/a.ogg"), 1u);
        // The refused play is recorded as well, with id 0 in place of a real one.
        EXPECT_EQ(audio.record().back().id, 0u);
    }
}

// Requests made while the device opens on its own thread, then what the opened device is asked.
TEST_F(AudioTest, RequestsWhileTheBackendOpensReachItInOrderOnceItIsOpen) {
    // The game launches (and preloads) before the runner starts opening the device.
    audio.setEffectsVolume(0.5f);
    EXPECT_TRUE(audio.preloadEffect("snd/b.ogg"));
    EXPECT_TRUE(audio.playBackgroundMusic("snd/bgm.ogg", true));

    std::promise<void> gate;
    // Must be in place before the opening starts, since the opening thread reads it inside open().
    out.openGate = gate.get_future().share();
    audio.openBackendInBackground(std::make_unique<FakeBackend>(out));
    // Certain to hold here, however fast the other thread is, because open() can't return until
    // the gate is set.
    EXPECT_TRUE(audio.isBackendOpening());
    EXPECT_FALSE(audio.hasBackend());

    audio.setBackgroundMusicVolume(0.25f);
    audio.pauseBackgroundMusic();
    const unsigned first = audio.playEffect("snd/b.ogg", true, 2.0f, 0.5f, 1.0f);
    const unsigned stopped = audio.playEffect("snd/a.ogg");
    const unsigned last = audio.playEffect("snd/a.ogg", false, 1.0f, 0.0f, 0.8f);
    EXPECT_NE(first, 0u);
    EXPECT_NE(last, 0u);
    audio.stopEffect(stopped);
    // Three plays were asked for and one was stopped while it waited, which removes it from the
    // queue, so the device never hears of it.
    EXPECT_EQ(audio.waitingEffectPlays(), 2u);

    gate.set_value();
    // The opening thread hands the backend over through the engine thread's queue.
    ASSERT_TRUE(audio.waitForBackend(std::chrono::seconds(10)));
    // Whatever this still runs must not repeat a request: the checks below expect each tune action
    // and each play exactly once.
    engine::drainEngineThreadQueue();
    ASSERT_TRUE(audio.hasBackend());
    EXPECT_FALSE(audio.isBackendOpening());

    // The tune was started before the opening began and paused during it. The device gets both, in
    // that order, so it ends up paused like the player.
    EXPECT_EQ(out.music, (std::vector<std::string>{"load bgm.ogg", "play looped", "pause"}));
    EXPECT_FLOAT_EQ(out.musicVolume, 0.25f);
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    ASSERT_EQ(out.plays.size(), 2u);
    EXPECT_EQ(out.plays[0].path, dir / "snd/b.ogg");
    EXPECT_TRUE(out.plays[0].loop);
    EXPECT_FLOAT_EQ(out.plays[0].pitch, 2.0f);
    // Gains use the effects volume set before opening: 1.0 times 0.5 here, and 0.8 times 0.5 for
    // the second play.
    EXPECT_FLOAT_EQ(out.plays[0].gain, 0.5f);
    EXPECT_EQ(out.plays[1].path, dir / "snd/a.ogg");
    EXPECT_FLOAT_EQ(out.plays[1].gain, 0.4f);
    EXPECT_EQ(audio.waitingEffectPlays(), 0u);
    EXPECT_EQ(audio.loadedEffects(), (std::set<std::string>{"snd/a.ogg", "snd/b.ogg"}));

    // The ids handed out early stop what they started (the fake gives every play channel 3).
    audio.stopEffect(first);
    // Channel 3 went to the later play in the meantime, so the earlier id has nothing left to
    // stop.
    EXPECT_TRUE(out.stoppedChannels.empty());
    audio.stopEffect(last);
    EXPECT_EQ(out.stoppedChannels, std::vector<int>{3});
}

TEST_F(AudioTest, ABackendThatFailsToOpenInTheBackgroundLeavesThePlayerSimulated) {
    out.opens = false;
    audio.openBackendInBackground(std::make_unique<FakeBackend>(out));
    EXPECT_TRUE(audio.playBackgroundMusic("snd/bgm.ogg", true));
    EXPECT_NE(audio.playEffect("snd/a.ogg", true), 0u);
    ASSERT_TRUE(audio.waitForBackend(std::chrono::seconds(10)));
    EXPECT_FALSE(audio.hasBackend());
    EXPECT_FALSE(audio.isBackendOpening());
    EXPECT_EQ(linesNaming("sound device did not open (fake failure)"), 1u);
    // The looped effect that waited for the device is dropped, not kept for a later backend, yet
    // its id was valid and its file still counts as loaded.
    EXPECT_TRUE(out.plays.empty());
    EXPECT_EQ(audio.waitingEffectPlays(), 0u);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.isEffectLoaded("snd/a.ogg"));
}

TEST_F(AudioTest, LeavingWhileTheBackendOpensClosesItAndIgnoresItsLateHandOver) {
    std::promise<void> gate;
    out.openGate = gate.get_future().share();
    audio.openBackendInBackground(std::make_unique<FakeBackend>(out));
    audio.playEffect("snd/a.ogg", true);
    // Opened right before the reset, so the opening thread may be at any point when the player
    // goes away.
    gate.set_value();
    // The runner resets the player at exit, possibly before the opening thread has reported.
    audio.reset();
    // Checked without further waiting, so the close has to be finished by the time reset()
    // returns.
    EXPECT_TRUE(out.closed);
    EXPECT_TRUE(out.plays.empty());
    engine::drainEngineThreadQueue();  // the hand-over it queued finds nothing to take
    EXPECT_FALSE(audio.hasBackend());
    EXPECT_FALSE(audio.isBackendOpening());
}

}  // namespace
