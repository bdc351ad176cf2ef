#include "engine/platform/SdlAudioBackend.h"

#include "engine/audio/Resample.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kMixChannels = 16;
// Pitched copies are cached per hundredth of pitch so a caller that varies the pitch slightly on
// every play does not fill memory with nearly identical sounds.
constexpr int kPitchSteps = 100;

struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
struct MusicDeleter {
    void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};

// One decoded effect. A pitched copy owns its resampled samples; the chunk only points at them,
// so `samples` is declared first and outlives `chunk`.
struct Sound {
    std::vector<int16_t> samples;
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
};

struct SdlDecodedEffect : DecodedEffect {
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
};

uint8_t volumeByte(float level) {
    return static_cast<uint8_t>(std::lround(std::clamp(level, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

struct SdlAudioBackend::State {
    bool open = false;
    Uint16 format = 0;
    int channels = 0;
    std::unique_ptr<Mix_Music, MusicDeleter> music;
    std::map<std::pair<std::string, int>, Sound> chunks;  // (path, pitch in hundredths) -> sound
    std::string error;

    void fail(const std::string& what) { error = what + ": " + Mix_GetError(); }

    Mix_Chunk* chunk(const std::string& path, int pitchKey);
};

Mix_Chunk* SdlAudioBackend::State::chunk(const std::string& path, int pitchKey) {
    if (auto it = chunks.find({path, pitchKey}); it != chunks.end()) return it->second.chunk.get();
    if (pitchKey != kPitchSteps) {
        Mix_Chunk* base = chunk(path, kPitchSteps);
        if (!base) return nullptr;
        // SDL_mixer has no pitch control, so a pitched effect is a resampled copy of the chunk.
        // FIXME: only 16-bit output is resampled; the mixer is opened in that format, and any
        // other one (a future default) plays the effect at its normal pitch.
        if (format != AUDIO_S16SYS) {
            logOnce("audio: pitch ignored, the mixer does not use 16-bit samples");
            return base;
        }
        const size_t frames = base->alen / (sizeof(int16_t) * static_cast<size_t>(channels));
        Sound sound;
        sound.samples = resampleForPitch(reinterpret_cast<const int16_t*>(base->abuf), frames, channels,
                                         static_cast<float>(pitchKey) / kPitchSteps);
        if (sound.samples.empty()) return base;
        sound.chunk.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound.samples.data()),
                                            static_cast<Uint32>(sound.samples.size() * sizeof(int16_t))));
        if (!sound.chunk) return base;
        Mix_Chunk* made = sound.chunk.get();
        chunks.emplace(std::make_pair(path, pitchKey), std::move(sound));
        return made;
    }
    Sound sound;
    sound.chunk.reset(Mix_LoadWAV(path.c_str()));
    if (!sound.chunk) {
        fail("not decoded");
        return nullptr;
    }
    Mix_Chunk* made = sound.chunk.get();
    chunks.emplace(std::make_pair(path, pitchKey), std::move(sound));
    return made;
}

SdlAudioBackend::SdlAudioBackend() : m_state(std::make_unique<State>()) {}

SdlAudioBackend::~SdlAudioBackend() {
    close();
}

bool SdlAudioBackend::open() {
    if (m_state->open) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_state->error = std::string("SDL audio does not start: ") + SDL_GetError();
        return false;
    }
    // Without the Ogg decoder WAV files still play, so this is reported and not fatal.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        logLine(std::string("audio: no Ogg Vorbis decoder: ") + Mix_GetError());
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0) {
        m_state->fail("the mixer does not open");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kMixChannels);
    int frequency = 0;
    Mix_QuerySpec(&frequency, &m_state->format, &m_state->channels);
    m_state->open = true;
    return true;
}

void SdlAudioBackend::close() {
    if (!m_state->open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    m_state->chunks.clear();
    m_state->music.reset();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_state->open = false;
}

bool SdlAudioBackend::loadMusic(const std::string& path) {
    m_state->music.reset();
    if (!m_state->open) {
        m_state->error = "the mixer is not open";
        return false;
    }
    m_state->music.reset(Mix_LoadMUS(path.c_str()));
    if (!m_state->music) {
        m_state->fail("not decoded");
        return false;
    }
    return true;
}

void SdlAudioBackend::freeMusic() {
    m_state->music.reset();
}

bool SdlAudioBackend::playMusic(bool loop) {
    if (!m_state->music) {
        m_state->error = "no music is loaded";
        return false;
    }
    // SDL_mixer counts plays, and -1 means forever.
    if (Mix_PlayMusic(m_state->music.get(), loop ? -1 : 1) != 0) {
        m_state->fail("music does not start");
        return false;
    }
    return true;
}

void SdlAudioBackend::stopMusic() {
    if (m_state->open) Mix_HaltMusic();
}

void SdlAudioBackend::pauseMusic() {
    if (m_state->open) Mix_PauseMusic();
}

void SdlAudioBackend::resumeMusic() {
    if (m_state->open) Mix_ResumeMusic();
}

bool SdlAudioBackend::isMusicPlaying() const {
    // Mix_PlayingMusic also counts paused music.
    return m_state->open && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlAudioBackend::setMusicVolume(float volume) {
    if (m_state->open) Mix_VolumeMusic(static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool SdlAudioBackend::loadChunk(const std::string& path) {
    if (!m_state->open) {
        m_state->error = "the mixer is not open";
        return false;
    }
    return m_state->chunk(path, kPitchSteps) != nullptr;
}

int SdlAudioBackend::playChunk(const std::string& path, bool loop, float pitch, float pan, float gain) {
    if (!m_state->open) {
        m_state->error = "the mixer is not open";
        return -1;
    }
    const int pitchKey = std::max(1, static_cast<int>(std::lround(pitch * kPitchSteps)));
    Mix_Chunk* chunk = m_state->chunk(path, pitchKey);
    if (!chunk) return -1;

    // The channel is chosen here rather than by Mix_PlayChannel(-1) so that its volume and pan
    // are set before the first sample is mixed.
    int channel = -1;
    for (int i = 0; i < kMixChannels; ++i) {
        if (Mix_Playing(i) == 0) {
            channel = i;
            break;
        }
    }
    if (channel < 0) {
        m_state->error = "all " + std::to_string(kMixChannels) + " channels are busy";
        return -1;
    }
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // Balance: the far side fades out while the near side stays full; 255/255 removes the effect.
    Mix_SetPanning(channel, volumeByte(pan > 0 ? 1 - pan : 1), volumeByte(pan < 0 ? 1 + pan : 1));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        m_state->fail("effect does not start");
        return -1;
    }
    return channel;
}

void SdlAudioBackend::stopChannel(int channel) {
    if (m_state->open && channel >= 0 && channel < kMixChannels) Mix_HaltChannel(channel);
}

void SdlAudioBackend::stopAllChannels() {
    if (m_state->open) Mix_HaltChannel(-1);
}

void SdlAudioBackend::freeChunk(const std::string& path) {
    // Mix_FreeChunk halts channels that still play the chunk, so nothing reads freed samples.
    auto& chunks = m_state->chunks;
    for (auto it = chunks.lower_bound({path, 0}); it != chunks.end() && it->first.first == path;) it = chunks.erase(it);
}

std::unique_ptr<DecodedEffect> SdlAudioBackend::decodeChunk(const std::string& path, std::string& error) {
    if (!m_state->open) {
        error = "the mixer is not open";
        return nullptr;
    }
    auto decoded = std::make_unique<SdlDecodedEffect>();
    decoded->chunk.reset(Mix_LoadWAV(path.c_str()));
    if (!decoded->chunk) {
        // SDL keeps its error text per thread, so this is the loader's own failure.
        error = std::string("not decoded: ") + Mix_GetError();
        return nullptr;
    }
    return decoded;
}

bool SdlAudioBackend::addDecodedChunk(const std::string& path, std::unique_ptr<DecodedEffect> effect) {
    auto* decoded = dynamic_cast<SdlDecodedEffect*>(effect.get());
    if (!decoded || !decoded->chunk || !m_state->open) return false;
    Sound sound;
    sound.chunk = std::move(decoded->chunk);
    m_state->chunks.emplace(std::make_pair(path, kPitchSteps), std::move(sound));
    return true;
}

bool SdlAudioBackend::isChannelPlaying(int channel) const {
    return m_state->open && channel >= 0 && channel < kMixChannels && Mix_Playing(channel) != 0;
}

std::string SdlAudioBackend::lastError() const {
    return m_state->error;
}

size_t SdlAudioBackend::cachedChunkCount() const {
    return m_state->chunks.size();
}

}  // namespace engine
