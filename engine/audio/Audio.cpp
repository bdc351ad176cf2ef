#include "engine/audio/Audio.h"

#include "engine/core/EngineThread.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

namespace engine {

namespace {

constexpr size_t kRecordLimit = 8192;

std::string formatValue(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// Brings a caller's value into [lo, hi]; a value that is not a number gives `fallback`. Either
// fault is logged once with the value so a wrong constant in the game shows up.
float checkedRange(float v, float lo, float hi, float fallback, const char* what) {
    if (std::isnan(v)) {
        logOnce(std::string("audio: ") + what + " is not a number; using " + formatValue(fallback));
        return fallback;
    }
    if (v < lo || v > hi) {
        logOnce(std::string("audio: ") + what + " " + formatValue(v) + " is outside " + formatValue(lo) + ".." +
                formatValue(hi));
        return std::clamp(v, lo, hi);
    }
    return v;
}

}  // namespace

Audio& Audio::instance() {
    static Audio audio;
    return audio;
}

Audio::~Audio() {
    m_opener.reset();
    m_loader.reset();
    if (m_backend) m_backend->close();
}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    // A backend still opening is waited for and closed unused.
    m_opener.reset();
    // The loader decodes with the backend, so it stops first.
    m_loader.reset();
    if (m_backend) m_backend->close();
    m_backend.reset();
    forgetLoaded();
    if (backend && !backend->open()) {
        logLine("audio: the sound device did not open (" + backend->lastError() +
                "); sounds are recorded but not heard");
        backend.reset();
    }
    install(std::move(backend));
}

void Audio::install(std::unique_ptr<AudioBackend> backend) {
    m_backend = std::move(backend);
    if (m_backend) m_backend->setMusicVolume(m_musicVolume);
    if (m_backend && m_backend->decodesOffThread())
        m_loader = std::make_unique<EffectLoader>(
            *m_backend, [] { runOnEngineThread([] { Audio::instance().collectDecodedEffects(); }); });
}

void Audio::openBackendInBackground(std::unique_ptr<AudioBackend> backend) {
    // A simulated player keeps what it was asked for, which the new backend catches up to; a real
    // output is replaced as setBackend replaces it.
    if (m_backend || m_opener) setBackend(nullptr);
    if (!backend) return;
    m_opener = std::make_unique<BackendOpener>(
        std::move(backend), [] { runOnEngineThread([] { Audio::instance().adoptOpenedBackend(); }); });
}

bool Audio::waitForBackend(std::chrono::milliseconds limit) {
    if (!m_opener) return true;
    if (!m_opener->waitUntilFinished(limit)) return false;
    adoptOpenedBackend();
    return true;
}

void Audio::adoptOpenedBackend() {
    // A call queued by an opener that was replaced meanwhile finds the new one unfinished.
    if (!m_opener || !m_opener->finished()) return;
    std::string error;
    std::unique_ptr<AudioBackend> backend = m_opener->take(error);
    m_opener.reset();
    if (!backend) {
        logLine("audio: the sound device did not open (" + error + "); sounds are recorded but not heard");
        // Without a device those plays are done: simulated plays have nothing left to do.
        m_waitingPlays.clear();
        return;
    }
    install(std::move(backend));
    catchUp();
}

void Audio::catchUp() {
    // The tune: loaded and started from its beginning, held when it was paused meanwhile.
    if (!m_musicName.empty()) {
        const std::string name = m_musicName;
        const std::string path = Files::instance().fullPathForFilename(name);
        if (path.empty() || !m_backend->loadMusic(path)) {
            logOnce("audio: cannot decode music '" + name +
                    "': " + (path.empty() ? std::string("not found") : m_backend->lastError()));
            m_music = MusicState::Stopped;
            m_musicName.clear();
        } else if (m_music != MusicState::Stopped) {
            if (!m_backend->playMusic(m_musicLoop)) {
                logOnce("audio: cannot play music '" + name + "': " + m_backend->lastError());
                m_music = MusicState::Stopped;
            } else if (m_music == MusicState::Paused) {
                m_backend->pauseMusic();
            }
        }
    }
    // The effects loaded meanwhile: decoded on the loader, those that plays wait for first.
    std::map<std::string, std::string> loaded = std::exchange(m_effects, {});
    if (m_loader) {
        std::set<std::string> queued;
        for (const WaitingPlay& play : m_waitingPlays) {
            auto it = loaded.find(play.name);
            if (it != loaded.end() && queued.insert(it->second).second) m_loader->enqueue(it->second);
        }
        for (auto& [name, path] : loaded) {
            if (queued.insert(path).second) m_loader->enqueue(path);
            m_loading.emplace(name, std::move(path));
        }
        return;
    }
    for (const auto& [name, path] : loaded) {
        if (addEffect(name, path)) continue;
        const std::string& failed = name;
        std::erase_if(m_waitingPlays, [&failed](const WaitingPlay& play) { return play.name == failed; });
    }
    startReadyPlays();
}

void Audio::reset() {
    setBackend(nullptr);
    m_musicVolume = 1;
    m_effectsVolume = 1;
    m_nextEffectId = 1;
    m_record.clear();
}

void Audio::forgetLoaded() {
    m_music = MusicState::Stopped;
    m_musicName.clear();
    m_musicLoop = false;
    m_effects.clear();
    m_loading.clear();
    m_waitingPlays.clear();
    m_channelOwner.clear();
}

void Audio::append(AudioEvent event) {
    if (m_record.size() >= kRecordLimit) m_record.erase(m_record.begin(), m_record.begin() + kRecordLimit / 2);
    m_record.push_back(std::move(event));
}

bool Audio::playBackgroundMusic(const std::string& name, bool loop) {
    AudioEvent event;
    event.kind = AudioEvent::Kind::PlayMusic;
    event.name = name;
    event.loop = loop;
    append(event);

    // A tune stopped without releasing its data is started again without decoding it anew.
    const bool alreadyLoaded = !m_musicName.empty() && m_musicName == name;
    if (!alreadyLoaded) {
        const std::string path = Files::instance().fullPathForFilename(name);
        if (path.empty()) {
            logOnce("audio: cannot find music '" + name + "'");
            return false;
        }
        if (m_backend && !m_backend->loadMusic(path)) {
            logOnce("audio: cannot decode music '" + name + "': " + m_backend->lastError());
            // The backend dropped whatever it held before, so nothing is loaded now.
            m_music = MusicState::Stopped;
            m_musicName.clear();
            return false;
        }
        m_musicName = name;
    }
    if (m_backend && !m_backend->playMusic(loop)) {
        logOnce("audio: cannot play music '" + name + "': " + m_backend->lastError());
        m_music = MusicState::Stopped;
        return false;
    }
    m_music = MusicState::Playing;
    m_musicLoop = loop;
    return true;
}

void Audio::stopBackgroundMusic(bool releaseData) {
    AudioEvent event;
    event.kind = AudioEvent::Kind::StopMusic;
    event.releaseData = releaseData;
    append(event);

    if (m_backend) {
        m_backend->stopMusic();
        if (releaseData) m_backend->freeMusic();
    }
    m_music = MusicState::Stopped;
    if (releaseData) m_musicName.clear();
}

void Audio::pauseBackgroundMusic() {
    AudioEvent event;
    event.kind = AudioEvent::Kind::PauseMusic;
    append(event);

    if (m_music != MusicState::Playing) return;
    if (m_backend) m_backend->pauseMusic();
    m_music = MusicState::Paused;
}

void Audio::resumeBackgroundMusic() {
    AudioEvent event;
    event.kind = AudioEvent::Kind::ResumeMusic;
    append(event);

    if (m_music != MusicState::Paused) return;
    if (m_backend) m_backend->resumeMusic();
    m_music = MusicState::Playing;
}

bool Audio::isBackgroundMusicPlaying() const {
    if (m_music != MusicState::Playing) return false;
    // A tune that was not looped runs out on its own; only the backend knows when.
    return !m_backend || m_backend->isMusicPlaying();
}

void Audio::setBackgroundMusicVolume(float volume) {
    AudioEvent event;
    event.kind = AudioEvent::Kind::MusicVolume;
    event.volume = volume;
    append(event);

    m_musicVolume = checkedRange(volume, 0, 1, m_musicVolume, "music volume");
    if (m_backend) m_backend->setMusicVolume(m_musicVolume);
}

std::string Audio::loadEffect(const std::string& name) {
    if (auto it = m_effects.find(name); it != m_effects.end()) return it->second;
    const std::string path = Files::instance().fullPathForFilename(name);
    if (path.empty()) {
        logOnce("audio: cannot find effect '" + name + "'");
        return {};
    }
    return addEffect(name, path) ? path : std::string();
}

bool Audio::addEffect(const std::string& name, const std::string& path) {
    if (m_backend && !m_backend->loadChunk(path)) {
        logOnce("audio: cannot decode effect '" + name + "': " + m_backend->lastError());
        return false;
    }
    m_effects.emplace(name, path);
    return true;
}

bool Audio::preloadEffect(const std::string& name) {
    AudioEvent event;
    event.kind = AudioEvent::Kind::Preload;
    event.name = name;
    append(event);
    if (m_effects.count(name) || m_loading.count(name)) return true;
    if (!m_loader) return !loadEffect(name).empty();
    const std::string path = Files::instance().fullPathForFilename(name);
    if (path.empty()) {
        logOnce("audio: cannot find effect '" + name + "'");
        return false;
    }
    m_loading.emplace(name, path);
    m_loader->enqueue(path);
    return true;
}

void Audio::collectDecodedEffects() {
    if (!m_loader) return;
    std::vector<EffectLoader::Result> finished = m_loader->takeFinished();
    if (finished.empty()) return;
    for (EffectLoader::Result& result : finished) {
        bool added = false;
        for (auto it = m_loading.begin(); it != m_loading.end();) {
            if (it->second != result.path) {
                ++it;
                continue;
            }
            const std::string name = it->first;
            it = m_loading.erase(it);
            if (!result.effect && !added) {
                logOnce("audio: cannot decode effect '" + name + "': " + result.error);
                std::erase_if(m_waitingPlays, [&](const WaitingPlay& play) { return play.name == name; });
                continue;
            }
            if (!added) added = m_backend->addDecodedChunk(result.path, std::move(result.effect));
            // A backend that refused the decoded effect decodes it itself at the first play.
            m_effects.emplace(name, result.path);
        }
        // A result nobody waits for any more (the effect was unloaded meanwhile) is dropped here.
    }
    startReadyPlays();
}

void Audio::startReadyPlays() {
    // Plays start in the order they were asked for, each once its effect is in.
    std::vector<WaitingPlay> waiting = std::exchange(m_waitingPlays, {});
    for (WaitingPlay& play : waiting) {
        auto it = m_effects.find(play.name);
        if (it == m_effects.end()) {
            m_waitingPlays.push_back(std::move(play));
            continue;
        }
        startEffect(play.name, it->second, play.id, play.loop, play.pitch, play.pan, play.gain);
    }
}

bool Audio::waitForEffectLoads(std::chrono::milliseconds limit) {
    if (!m_loader) return true;
    const bool idle = m_loader->waitUntilIdle(limit);
    collectDecodedEffects();
    return idle;
}

unsigned Audio::startEffect(const std::string& name, const std::string& path, unsigned id, bool loop, float pitch,
                            float pan, float gain) {
    if (!m_backend) return id;
    const int channel = m_backend->playChunk(path, loop, pitch, pan, gain);
    if (channel < 0) {
        logOnce("audio: effect '" + name + "' does not play: " + m_backend->lastError());
        return 0;
    }
    // The channel may have held an earlier effect; that effect's id no longer owns it.
    m_channelOwner[channel] = id;
    return id;
}

unsigned Audio::playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) {
    AudioEvent event;
    event.kind = AudioEvent::Kind::PlayEffect;
    event.name = name;
    event.loop = loop;
    event.pitch = pitch;
    event.pan = pan;
    event.gain = gain;
    append(event);

    collectDecodedEffects();
    const bool decoding = m_loading.count(name) != 0;
    const std::string path = decoding ? m_loading[name] : loadEffect(name);
    if (path.empty()) return 0;

    pitch = checkedRange(pitch, 0.125f, 8.0f, 1.0f, "effect pitch");
    pan = checkedRange(pan, -1, 1, 0, "effect pan");
    gain = checkedRange(gain, 0, 1, 1, "effect gain");

    const unsigned id = m_nextEffectId++;
    if (m_nextEffectId == 0) m_nextEffectId = 1;  // 0 stays the failure value after wrap-around
    if (decoding || m_opener) {
        // The frame goes on; the effect starts when the loader or the opened backend has it.
        m_waitingPlays.push_back({id, name, loop, pitch, pan, gain * m_effectsVolume});
        if (decoding) m_loader->prioritise(path);
    } else if (startEffect(name, path, id, loop, pitch, pan, gain * m_effectsVolume) == 0) {
        return 0;
    }
    m_record.back().id = id;
    return id;
}

void Audio::stopEffect(unsigned id) {
    AudioEvent event;
    event.kind = AudioEvent::Kind::StopEffect;
    event.id = id;
    append(event);

    if (id == 0 || id >= m_nextEffectId) {
        logOnce("audio: stopEffect with unknown effect id " + std::to_string(id));
        return;
    }
    if (std::erase_if(m_waitingPlays, [id](const WaitingPlay& play) { return play.id == id; }) > 0) return;
    if (!m_backend) return;
    // Stopping by channel alone could cut a newer effect that took over the channel after this
    // one finished, so the channel is stopped only while this id still owns it.
    for (auto it = m_channelOwner.begin(); it != m_channelOwner.end(); ++it) {
        if (it->second == id) {
            m_backend->stopChannel(it->first);
            m_channelOwner.erase(it);
            return;
        }
    }
}

void Audio::stopAllEffects() {
    AudioEvent event;
    event.kind = AudioEvent::Kind::StopAllEffects;
    append(event);

    m_waitingPlays.clear();
    if (m_backend) m_backend->stopAllChannels();
    m_channelOwner.clear();
}

void Audio::unloadEffect(const std::string& name) {
    AudioEvent event;
    event.kind = AudioEvent::Kind::Unload;
    event.name = name;
    append(event);

    if (auto loading = m_loading.find(name); loading != m_loading.end()) {
        const std::string path = loading->second;
        m_loading.erase(loading);
        std::erase_if(m_waitingPlays, [&](const WaitingPlay& play) { return play.name == name; });
        const bool shared =
            std::any_of(m_loading.begin(), m_loading.end(), [&](const auto& e) { return e.second == path; });
        if (!shared) m_loader->cancel(path);
        return;
    }
    std::erase_if(m_waitingPlays, [&](const WaitingPlay& play) { return play.name == name; });
    auto it = m_effects.find(name);
    if (it == m_effects.end()) return;  // unloading twice, or something never loaded, is harmless
    if (m_backend) m_backend->freeChunk(it->second);
    m_effects.erase(it);
}

void Audio::setEffectsVolume(float volume) {
    AudioEvent event;
    event.kind = AudioEvent::Kind::EffectsVolume;
    event.volume = volume;
    append(event);

    m_effectsVolume = checkedRange(volume, 0, 1, m_effectsVolume, "effects volume");
}

std::set<std::string> Audio::loadedEffects() const {
    std::set<std::string> names;
    for (const auto& [name, path] : m_effects) names.insert(name);
    for (const auto& [name, path] : m_loading) names.insert(name);
    return names;
}

}  // namespace engine
