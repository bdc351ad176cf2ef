#include "engine/platform/SdlAudioBackend.h"

#include "engine/audio/Resample.h"
#include "engine/core/Log.h"
#include "engine/platform/MixerLibrary.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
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

// The mixer's table once a backend has opened it; every chunk and tune was made through it.
const MixerLibrary& openedMixer() {
    std::string unused;
    const MixerLibrary* mixer = MixerLibrary::get(unused);
    assert(mixer);
    return *mixer;
}

struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const { openedMixer().freeChunk(chunk); }
};
struct MusicDeleter {
    void operator()(Mix_Music* music) const { openedMixer().freeMusic(music); }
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
    const MixerLibrary* mix = nullptr;  // loaded by the first open()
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
        // Only 16-bit output is resampled. The mixer is opened in that format; were it ever opened
        // in another, the effect would play at its normal pitch, and the log says so once.
        if (format != AUDIO_S16SYS) {
            logOnce("audio: pitch ignored, the mixer does not use 16-bit samples");
            return base;
        }
        const size_t frames = base->alen / (sizeof(int16_t) * static_cast<size_t>(channels));
        Sound sound;
        sound.samples = resampleForPitch(reinterpret_cast<const int16_t*>(base->abuf), frames, channels,
                                         static_cast<float>(pitchKey) / kPitchSteps);
        if (sound.samples.empty()) return base;
        sound.chunk.reset(mix->quickLoadRaw(reinterpret_cast<Uint8*>(sound.samples.data()),
                                            static_cast<Uint32>(sound.samples.size() * sizeof(int16_t))));
        if (!sound.chunk) return base;
        Mix_Chunk* made = sound.chunk.get();
        chunks.emplace(std::make_pair(path, pitchKey), std::move(sound));
        return made;
    }
    Sound sound;
    sound.chunk.reset(mix->loadWav(path.c_str()));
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
    // The mixer is opened with the first device rather than linked, so that runs without sound
    // never load it and its decoders.
    std::string unavailable;
    m_state->mix = MixerLibrary::get(unavailable);
    if (!m_state->mix) {
        m_state->error = "no mixer: " + unavailable;
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_state->error = std::string("SDL audio does not start: ") + SDL_GetError();
        return false;
    }
    // Without the Ogg decoder WAV files still play, so this is reported and not fatal.
    if ((m_state->mix->init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        logLine(std::string("audio: no Ogg Vorbis decoder: ") + Mix_GetError());
    if (m_state->mix->openAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0) {
        m_state->fail("the mixer does not open");
        m_state->mix->quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    m_state->mix->allocateChannels(kMixChannels);
    int frequency = 0;
    m_state->mix->querySpec(&frequency, &m_state->format, &m_state->channels);
    m_state->open = true;
    return true;
}

void SdlAudioBackend::close() {
    if (!m_state->open) return;
    m_state->mix->haltChannel(-1);
    m_state->mix->haltMusic();
    m_state->chunks.clear();
    m_state->music.reset();
    m_state->mix->closeAudio();
    m_state->mix->quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_state->open = false;
}

bool SdlAudioBackend::loadMusic(const std::string& path) {
    m_state->music.reset();
    if (!m_state->open) {
        m_state->error = "the mixer is not open";
        return false;
    }
    m_state->music.reset(m_state->mix->loadMus(path.c_str()));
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
    if (m_state->mix->playMusic(m_state->music.get(), loop ? -1 : 1) != 0) {
        m_state->fail("music does not start");
        return false;
    }
    return true;
}

void SdlAudioBackend::stopMusic() {
    if (m_state->open) m_state->mix->haltMusic();
}

void SdlAudioBackend::pauseMusic() {
    if (m_state->open) m_state->mix->pauseMusic();
}

void SdlAudioBackend::resumeMusic() {
    if (m_state->open) m_state->mix->resumeMusic();
}

bool SdlAudioBackend::isMusicPlaying() const {
    // Mix_PlayingMusic also counts paused music.
    return m_state->open && m_state->mix->playingMusic() != 0 && m_state->mix->pausedMusic() == 0;
}

void SdlAudioBackend::setMusicVolume(float volume) {
    if (m_state->open)
        m_state->mix->volumeMusic(static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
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
        if (m_state->mix->playing(i) == 0) {
            channel = i;
            break;
        }
    }
    if (channel < 0) {
        m_state->error = "all " + std::to_string(kMixChannels) + " channels are busy";
        return -1;
    }
    m_state->mix->volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // Balance: the far side fades out while the near side stays full; 255/255 removes the effect.
    m_state->mix->setPanning(channel, volumeByte(pan > 0 ? 1 - pan : 1), volumeByte(pan < 0 ? 1 + pan : 1));
    if (m_state->mix->playChannel(channel, chunk, loop ? -1 : 0) < 0) {
        m_state->fail("effect does not start");
        return -1;
    }
    return channel;
}

void SdlAudioBackend::stopChannel(int channel) {
    if (m_state->open && channel >= 0 && channel < kMixChannels) m_state->mix->haltChannel(channel);
}

void SdlAudioBackend::stopAllChannels() {
    if (m_state->open) m_state->mix->haltChannel(-1);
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
    decoded->chunk.reset(m_state->mix->loadWav(path.c_str()));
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
    return m_state->open && channel >= 0 && channel < kMixChannels && m_state->mix->playing(channel) != 0;
}

std::string SdlAudioBackend::lastError() const {
    return m_state->error;
}

size_t SdlAudioBackend::cachedChunkCount() const {
    return m_state->chunks.size();
}

}  // namespace engine
