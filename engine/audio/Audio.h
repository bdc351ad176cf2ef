#pragma once
// The simple audio player the game calls: one background tune and any number of short effects.
// Every request is also written to a record that tests and the desktop driver read. Without a
// backend (headless runs, or when the sound device cannot open) requests are still checked,
// recorded and reflected in the state, and music counts as playing until it is stopped. With a
// backend that can decode off the engine thread, preloaded effects decode on a loader thread; a
// play asked for before its effect is ready starts as soon as it is. A backend may also open on
// a thread of its own: until it is open the player works as without one, and then the tune that
// should be sounding starts, the effects loaded meanwhile decode and the plays asked for meanwhile
// start in order. Engine thread only.

#include "engine/audio/AudioBackend.h"
#include "engine/audio/BackendOpener.h"
#include "engine/audio/EffectLoader.h"

#include <chrono>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

struct AudioEvent {
    enum class Kind {
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        MusicVolume,
        Preload,
        PlayEffect,
        StopEffect,
        StopAllEffects,
        Unload,
        EffectsVolume,
    };
    Kind kind = Kind::PlayMusic;
    std::string name;          // file name as the caller gave it (music and effect requests)
    bool loop = false;         // PlayMusic, PlayEffect
    float pitch = 1;           // PlayEffect
    float pan = 0;             // PlayEffect
    float gain = 1;            // PlayEffect
    float volume = 0;          // MusicVolume, EffectsVolume
    unsigned id = 0;           // PlayEffect: the id handed out (0 = failed); StopEffect: the id asked for
    bool releaseData = false;  // StopMusic
};

class Audio {
public:
    // The one player of the process.
    static Audio& instance();

    // Replaces the sound output (closing the old one); what was playing stops and loaded sounds
    // are forgotten. nullptr, or a backend that fails to open, leaves the player simulated.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    // Opens `backend` on a thread of its own and returns at once; the next frame after it is open
    // takes it over. A simulated player keeps its state (tune, loaded effects, plays asked for
    // meanwhile) and the backend catches up to it; an open backend is replaced as by setBackend.
    // A backend that fails to open leaves the player simulated, as setBackend does.
    void openBackendInBackground(std::unique_ptr<AudioBackend> backend);
    // True while a backend opens in the background.
    bool isBackendOpening() const { return m_opener != nullptr; }
    // Waits until the backend opening in the background is open or has failed, or `limit` has
    // passed, and takes it over; true when none is opening any more.
    bool waitForBackend(std::chrono::milliseconds limit);
    // Takes over the backend opening in the background once it has finished; nothing before.
    // Its thread has this run at the start of the next frame.
    void adoptOpenedBackend();
    // True when a backend is open and sound is really heard.
    bool hasBackend() const { return m_backend != nullptr; }
    // Stops everything, drops the backend and forgets all state, volumes back to 1 and the record
    // emptied; the runner calls it before shutting SDL down.
    void reset();

    // Starts the named tune from its beginning (replacing any tune), forever when `loop`; false
    // after one log line when the file is missing or cannot be decoded.
    bool playBackgroundMusic(const std::string& name, bool loop = false);
    // Stops the tune; with `releaseData` its decoded data is freed too.
    void stopBackgroundMusic(bool releaseData = false);
    // Holds the playing tune at its position.
    void pauseBackgroundMusic();
    // Continues a held tune.
    void resumeBackgroundMusic();
    // True while a tune sounds: started, not paused, not stopped and not run out.
    bool isBackgroundMusicPlaying() const;
    // True while a tune is held by pauseBackgroundMusic.
    bool isBackgroundMusicPaused() const { return m_music == MusicState::Paused; }
    // Name of the loaded tune; empty when none is loaded.
    const std::string& currentMusic() const { return m_musicName; }
    // Sets the music volume; values outside 0..1 are clamped (and logged once).
    void setBackgroundMusicVolume(float volume);
    // The music volume, 0..1.
    float backgroundMusicVolume() const { return m_musicVolume; }

    // Decodes the named effect ahead of its first use (on the loader thread when the backend
    // allows it, so the call returns at once); false after one log line when it is missing. A
    // decode that fails later is logged once when its result is taken.
    bool preloadEffect(const std::string& name);
    // Plays the named effect (loading it first when needed) and returns an id for stopEffect;
    // 0 after one log line when the file is missing, cannot be decoded or no channel is free. An
    // effect still decoding on the loader thread keeps the id and starts once it is ready (its
    // decode moves to the front of the loader's queue); stopping it before then cancels it.
    unsigned playEffect(const std::string& name, bool loop = false, float pitch = 1, float pan = 0, float gain = 1);
    // Stops the effect with this id when it still plays; ids of finished effects are ignored.
    void stopEffect(unsigned id);
    // Stops every playing effect.
    void stopAllEffects();
    // Frees the named effect's data (stopping it).
    void unloadEffect(const std::string& name);
    // Sets the effects volume, applied to effects started afterwards; clamped to 0..1.
    void setEffectsVolume(float volume);
    // The effects volume, 0..1.
    float effectsVolume() const { return m_effectsVolume; }
    // Takes the effects the loader thread has finished into the backend and starts the plays
    // that waited for them. The loader has this run at the start of the next frame; any call
    // that plays an effect runs it first too.
    void collectDecodedEffects();
    // Waits until the loader thread has decoded everything queued, or `limit` has passed, then
    // collects; true when nothing is left to decode.
    bool waitForEffectLoads(std::chrono::milliseconds limit);
    // Plays asked for whose effect is still decoding or whose backend is still opening.
    size_t waitingEffectPlays() const { return m_waitingPlays.size(); }
    // True when the named effect is loaded (preloaded or played and not unloaded; a preloaded
    // effect counts from the preload on, also while it still decodes).
    bool isEffectLoaded(const std::string& name) const {
        return m_effects.count(name) != 0 || m_loading.count(name) != 0;
    }
    // Names of every loaded effect.
    std::set<std::string> loadedEffects() const;

    // Every request since the last clearRecord, oldest first (the oldest half is dropped when
    // the record grows past a few thousand entries, so a long run stays bounded).
    const std::vector<AudioEvent>& record() const { return m_record; }
    // Empties the record.
    void clearRecord() { m_record.clear(); }

    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;
    ~Audio();

private:
    enum class MusicState { Stopped, Playing, Paused };

    Audio() = default;
    void append(AudioEvent event);
    // The full path of an effect, loading it into the backend on first use; empty on failure.
    std::string loadEffect(const std::string& name);
    // Gives the backend (if any) the effect's file and records it as loaded; false, logged once,
    // when the backend cannot decode it.
    bool addEffect(const std::string& name, const std::string& path);
    void forgetLoaded();
    // Makes `backend` (open, or nullptr) the output and starts its effect loader.
    void install(std::unique_ptr<AudioBackend> backend);
    // Brings a just adopted backend to the state asked for while it opened.
    void catchUp();
    // Starts the waiting plays whose effects are in, in the order they were asked for.
    void startReadyPlays();
    // Starts a checked play on the backend; 0 when it cannot play.
    unsigned startEffect(const std::string& name, const std::string& path, unsigned id, bool loop, float pitch,
                         float pan, float gain);

    struct WaitingPlay {
        unsigned id = 0;
        std::string name;
        bool loop = false;
        float pitch = 1, pan = 0, gain = 1;  // checked, the effects volume applied to the gain
    };

    std::unique_ptr<AudioBackend> m_backend;
    std::unique_ptr<BackendOpener> m_opener;  // while a backend opens in the background
    std::vector<AudioEvent> m_record;

    MusicState m_music = MusicState::Stopped;
    std::string m_musicName;
    bool m_musicLoop = false;
    float m_musicVolume = 1;

    std::map<std::string, std::string> m_effects;  // loaded effect name -> full path
    std::map<std::string, std::string> m_loading;  // effect name -> full path, decoding on the loader
    std::vector<WaitingPlay> m_waitingPlays;       // in the order they were asked for
    std::unique_ptr<EffectLoader> m_loader;        // with a backend that decodes off the engine thread
    std::map<int, unsigned> m_channelOwner;        // backend channel -> id of the effect started on it
    unsigned m_nextEffectId = 1;
    float m_effectsVolume = 1;
};

}  // namespace engine
