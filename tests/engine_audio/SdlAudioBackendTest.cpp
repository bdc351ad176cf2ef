#include "engine/platform/SdlAudioBackend.h"

#include "engine/audio/Audio.h"
#include "engine/storage/Files.h"
#include "tests/engine_storage/LogCapture.h"
#include "tests/engine_storage/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace {

// A mono 16-bit PCM WAV file of a sine tone; the mixer converts it to its own rate and layout.
std::string toneWav(int sampleRate, double seconds, double hertz) {
    const uint32_t frames = static_cast<uint32_t>(sampleRate * seconds);
    std::string out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    };
    out += "RIFF";
    u32(36 + frames * 2);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(sampleRate));
    u32(static_cast<uint32_t>(sampleRate) * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(frames * 2);
    for (uint32_t i = 0; i < frames; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(12000 * std::sin(2 * M_PI * hertz * i / sampleRate))));
    return out;
}

// Holds every off-thread decode until the test opens the gate, so that plays asked for meanwhile
// surely find their effects still decoding.
class GatedBackend : public engine::SdlAudioBackend {
public:
    std::unique_ptr<engine::DecodedEffect> decodeChunk(const std::string& path, std::string& error) override {
        opened.wait();
        return SdlAudioBackend::decodeChunk(path, error);
    }
    void openGate() { gate.set_value(); }

private:
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
};

class SdlAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Also when the binary is run by hand, outside ctest.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        tone = dir.write("snd/tone.wav", toneWav(22050, 0.5, 440));
        dir.write("snd/long.wav", toneWav(22050, 3.0, 220));
        dir.write("snd/noise.ogg", "no sound either");
        dir.write("snd/broken.ogg", "this is not a sound file");
        engine::Files::instance().setSearchPaths({dir.path.string()});
        engine::Audio::instance().reset();
    }
    void TearDown() override {
        engine::Audio::instance().reset();
        engine::Files::instance().setSearchPaths({});
    }

    TempDir dir;
    LogCapture log;
    std::string tone;
};

TEST_F(SdlAudioBackendTest, MusicPlaysPausesResumesAndStopsOnTheDummyDevice) {
    engine::Audio& audio = engine::Audio::instance();
    audio.setBackend(std::make_unique<engine::SdlAudioBackend>());
    ASSERT_TRUE(audio.hasBackend());

    ASSERT_TRUE(audio.playBackgroundMusic("snd/tone.wav", true));
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.playBackgroundMusic("snd/tone.wav", true));  // kept data starts again
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());

    EXPECT_NE(audio.playEffect("snd/tone.wav", false, 1.5f, -0.5f, 0.5f), 0u);

    // A file that is there but is no sound: refused with its name, nothing else breaks.
    EXPECT_FALSE(audio.playBackgroundMusic("snd/broken.ogg", true));
    EXPECT_EQ(audio.playEffect("snd/broken.ogg"), 0u);
    size_t naming = 0;
    for (const std::string& line : LogCapture::lines()) naming += line.find("snd/broken.ogg") != std::string::npos;
    EXPECT_EQ(naming, 2u);
}

TEST_F(SdlAudioBackendTest, EffectsTakeFreeChannelsAndPitchedCopiesAreCached) {
    engine::SdlAudioBackend backend;
    ASSERT_TRUE(backend.open());
    ASSERT_TRUE(backend.loadChunk(tone));

    const int plain = backend.playChunk(tone, true, 1.0f, 0.0f, 1.0f);
    const int higher = backend.playChunk(tone, true, 2.0f, -1.0f, 0.5f);
    ASSERT_GE(plain, 0);
    ASSERT_GE(higher, 0);
    EXPECT_NE(plain, higher);
    EXPECT_TRUE(backend.isChannelPlaying(plain));
    EXPECT_TRUE(backend.isChannelPlaying(higher));
    EXPECT_EQ(backend.cachedChunkCount(), 2u);  // the original and its copy an octave up
    backend.playChunk(tone, false, 2.0f, 0.0f, 1.0f);
    EXPECT_EQ(backend.cachedChunkCount(), 2u);

    backend.stopChannel(plain);
    EXPECT_FALSE(backend.isChannelPlaying(plain));
    EXPECT_TRUE(backend.isChannelPlaying(higher));

    // Looping effects hold their channels, so the mixer's sixteen run out.
    backend.stopAllChannels();
    std::vector<int> channels;
    for (int i = 0; i < 16; ++i) channels.push_back(backend.playChunk(tone, true, 1.0f, 0.0f, 1.0f));
    for (int c : channels) EXPECT_GE(c, 0);
    EXPECT_EQ(backend.playChunk(tone, true, 1.0f, 0.0f, 1.0f), -1);

    // Freeing the effect drops every pitched copy and silences its channels.
    backend.freeChunk(tone);
    EXPECT_EQ(backend.cachedChunkCount(), 0u);
    for (int c : channels) EXPECT_FALSE(backend.isChannelPlaying(c));
    backend.close();
    EXPECT_EQ(backend.playChunk(tone, false, 1.0f, 0.0f, 1.0f), -1);
}

TEST_F(SdlAudioBackendTest, PreloadedEffectsDecodeOffTheEngineThreadAndWaitingPlaysStartWhenReady) {
    engine::Audio& audio = engine::Audio::instance();
    auto owned = std::make_unique<GatedBackend>();
    GatedBackend* backend = owned.get();
    audio.setBackend(std::move(owned));
    ASSERT_TRUE(audio.hasBackend());

    // Preloading returns at once: nothing enters the cache until the engine thread collects.
    for (const char* name : {"snd/long.wav", "snd/tone.wav", "snd/noise.ogg"}) EXPECT_TRUE(audio.preloadEffect(name));
    EXPECT_TRUE(audio.isEffectLoaded("snd/tone.wav"));
    EXPECT_EQ(backend->cachedChunkCount(), 0u);

    // Played and stopped before it is ready: the id is handed out and recorded, no sound follows.
    const unsigned early = audio.playEffect("snd/tone.wav", true);
    EXPECT_NE(early, 0u);
    EXPECT_EQ(audio.record().back().id, early);
    const unsigned cancelled = audio.playEffect("snd/long.wav", true);
    audio.stopEffect(cancelled);
    EXPECT_EQ(audio.waitingEffectPlays(), 1u);
    EXPECT_FALSE(backend->isChannelPlaying(0));
    backend->openGate();

    ASSERT_TRUE(audio.waitForEffectLoads(std::chrono::seconds(10)));
    EXPECT_EQ(audio.waitingEffectPlays(), 0u);
    EXPECT_EQ(backend->cachedChunkCount(), 2u);  // the broken file is dropped, logged by name
    EXPECT_FALSE(audio.isEffectLoaded("snd/noise.ogg"));
    size_t naming = 0;
    for (const std::string& line : LogCapture::lines()) naming += line.find("snd/noise.ogg") != std::string::npos;
    EXPECT_EQ(naming, 1u);
    // Only the waiting play sounds, on the first channel, and its id still stops it.
    EXPECT_TRUE(backend->isChannelPlaying(0));
    EXPECT_FALSE(backend->isChannelPlaying(1));
    audio.stopEffect(early);
    EXPECT_FALSE(backend->isChannelPlaying(0));

    // An effect unloaded while it decodes never enters the cache; a later play decodes it anew.
    audio.unloadEffect("snd/tone.wav");
    EXPECT_TRUE(audio.preloadEffect("snd/tone.wav"));
    audio.unloadEffect("snd/tone.wav");
    ASSERT_TRUE(audio.waitForEffectLoads(std::chrono::seconds(10)));
    EXPECT_FALSE(audio.isEffectLoaded("snd/tone.wav"));
    EXPECT_EQ(backend->cachedChunkCount(), 1u);
    EXPECT_NE(audio.playEffect("snd/tone.wav"), 0u);
    EXPECT_EQ(backend->cachedChunkCount(), 2u);
}

TEST_F(SdlAudioBackendTest, SoundsAskedForWhileTheDeviceOpensInTheBackgroundPlayOnceItIsOpen) {
    engine::Audio& audio = engine::Audio::instance();
    auto owned = std::make_unique<engine::SdlAudioBackend>();
    engine::SdlAudioBackend* backend = owned.get();
    EXPECT_TRUE(audio.preloadEffect("snd/tone.wav"));  // before the device starts opening
    audio.openBackendInBackground(std::move(owned));

    // Until the engine thread takes the device over, every request is kept, none reaches it.
    ASSERT_TRUE(audio.playBackgroundMusic("snd/long.wav", true));
    EXPECT_NE(audio.playEffect("snd/tone.wav", true), 0u);
    EXPECT_NE(audio.playEffect("snd/long.wav", true, 1.5f), 0u);
    EXPECT_EQ(audio.playEffect("snd/missing.wav"), 0u);
    EXPECT_FALSE(audio.hasBackend());

    ASSERT_TRUE(audio.waitForBackend(std::chrono::seconds(10)));
    ASSERT_TRUE(audio.hasBackend());
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    ASSERT_TRUE(audio.waitForEffectLoads(std::chrono::seconds(10)));
    EXPECT_EQ(audio.waitingEffectPlays(), 0u);
    // Both looped effects sound, on the first two channels in the order they were asked for.
    EXPECT_TRUE(backend->isChannelPlaying(0));
    EXPECT_TRUE(backend->isChannelPlaying(1));
    EXPECT_FALSE(backend->isChannelPlaying(2));
    EXPECT_EQ(backend->cachedChunkCount(), 3u);  // two decoded effects and one pitched copy
}

}  // namespace
