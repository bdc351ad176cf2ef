#pragma once
// Sound output on SDL2_mixer: 44.1 kHz stereo, music streamed from its file, effects decoded into
// a cache and mixed on 16 channels. The mixer library is loaded by the first open(), which fails
// with a message naming it when it is missing. SDL types stay inside the .cpp.

#include "engine/audio/AudioBackend.h"

#include <memory>

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    // A closed backend; open() starts the device.
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Loads the mixer library, initialises SDL audio and opens the mixer; false on failure (see
    // lastError).
    bool open() override;
    // Halts and frees every sound, then closes the mixer and SDL audio.
    void close() override;

    // Opens the file as streamed music, replacing the previous tune.
    bool loadMusic(const std::string& path) override;
    // Frees the tune (halting it).
    void freeMusic() override;
    // Starts the tune; loops forever when `loop`.
    bool playMusic(bool loop) override;
    // Halts the tune.
    void stopMusic() override;
    // Pauses the tune.
    void pauseMusic() override;
    // Resumes the tune.
    void resumeMusic() override;
    // True while the tune is mixed (not paused, not finished).
    bool isMusicPlaying() const override;
    // Sets the music volume, 0..1.
    void setMusicVolume(float volume) override;

    // Decodes the file into the effect cache.
    bool loadChunk(const std::string& path) override;
    // Plays the effect on a free channel with its pitch, pan and gain; the channel or -1.
    int playChunk(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    // Halts the channel.
    void stopChannel(int channel) override;
    // Halts every channel.
    void stopAllChannels() override;
    // Frees the effect and every pitched copy of it.
    void freeChunk(const std::string& path) override;
    // Effects decode with Mix_LoadWAV, which converts to the open device's format and touches no
    // channel, so it may run on a loader thread.
    bool decodesOffThread() const override { return true; }
    std::unique_ptr<DecodedEffect> decodeChunk(const std::string& path, std::string& error) override;
    bool addDecodedChunk(const std::string& path, std::unique_ptr<DecodedEffect> effect) override;
    // The mixer's reason for the last failure.
    std::string lastError() const override;

    // True while the channel plays (tests use it to see that a sound really started).
    bool isChannelPlaying(int channel) const;
    // Number of decoded effects held, pitched copies included.
    size_t cachedChunkCount() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace engine
