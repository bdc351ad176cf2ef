#pragma once
// The sound output that engine::Audio drives. A backend holds at most one piece of music and a
// cache of decoded effects keyed by file path; effects play on numbered channels. Volumes, gains
// and pans reach it already checked (volume and gain in 0..1, pan in -1..1, pitch above 0).
// Failures to load or play are returned, not logged: the player logs them once with the name
// the game used.

#include <memory>
#include <string>

namespace engine {

// An effect decoded away from the engine thread, waiting to enter its backend's cache.
class DecodedEffect {
public:
    virtual ~DecodedEffect() = default;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Opens the output device; false when there is none. It may run on a thread of its own, while
    // nothing else uses the backend; the engine thread takes the backend over once it returns.
    virtual bool open() = 0;
    // Stops everything, frees every sound and closes the device.
    virtual void close() = 0;

    // Replaces the loaded music with the file at `path`; false when it cannot be decoded.
    virtual bool loadMusic(const std::string& path) = 0;
    // Frees the loaded music (stopping it first).
    virtual void freeMusic() = 0;
    // Starts the loaded music from its beginning, forever when `loop`; false when none is loaded.
    virtual bool playMusic(bool loop) = 0;
    // Stops the music; it stays loaded.
    virtual void stopMusic() = 0;
    // Holds the music at its current position.
    virtual void pauseMusic() = 0;
    // Continues paused music from where it was held.
    virtual void resumeMusic() = 0;
    // True while music sounds (started, not paused, not finished).
    virtual bool isMusicPlaying() const = 0;
    // Sets the music volume, 0..1.
    virtual void setMusicVolume(float volume) = 0;

    // Decodes the effect at `path` into the cache; false when it cannot be decoded.
    virtual bool loadChunk(const std::string& path) = 0;
    // Plays a cached (or newly loaded) effect and returns its channel, or -1 when it cannot play.
    virtual int playChunk(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    // Stops whatever plays on the channel.
    virtual void stopChannel(int channel) = 0;
    // Stops every effect channel.
    virtual void stopAllChannels() = 0;
    // Drops the effect from the cache (stopping channels that play it).
    virtual void freeChunk(const std::string& path) = 0;

    // True when decodeChunk may run on another thread while the engine thread uses the backend.
    virtual bool decodesOffThread() const { return false; }
    // Decodes the effect at `path` without touching the cache; safe on any thread while the
    // backend is open when decodesOffThread() says so. nullptr with the reason in `error`.
    virtual std::unique_ptr<DecodedEffect> decodeChunk(const std::string& /*path*/, std::string& error) {
        error = "this backend decodes on the engine thread only";
        return nullptr;
    }
    // Puts an effect that decodeChunk made into the cache under `path` (an effect already cached
    // there stays, and the new one is dropped); false when it is not this backend's.
    virtual bool addDecodedChunk(const std::string& /*path*/, std::unique_ptr<DecodedEffect> /*effect*/) {
        return false;
    }

    // Why the last load or play failed, for the caller's one log line (the backend logs none).
    virtual std::string lastError() const = 0;
};

}  // namespace engine
