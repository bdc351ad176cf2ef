#pragma once
// The SDL2_mixer functions the sound backend calls, looked up in libSDL2_mixer-2.0.so.0 when a
// sound device is first opened, so that headless runs (which never open one) do not load the
// mixer and its decoders (FluidSynth, GLib, JACK, libsndfile ...). Types and constants still
// come from its header.

#include "engine/core/RuntimeLibrary.h"

#include <SDL_mixer.h>

#include <string>

namespace engine {

struct MixerLibrary {
    static constexpr const char* kFileName = "libSDL2_mixer-2.0.so.0";

    // The process's table, opened by the first call; null with the reason (naming the library)
    // in `error` when the mixer cannot be opened or lacks a function.
    static const MixerLibrary* get(std::string& error);
    // Looks up every function below; false with the first one missing.
    bool bind(const RuntimeLibrary& library, std::string& error);

    decltype(&::Mix_Init) init = nullptr;
    decltype(&::Mix_Quit) quit = nullptr;
    decltype(&::Mix_OpenAudio) openAudio = nullptr;
    decltype(&::Mix_CloseAudio) closeAudio = nullptr;
    decltype(&::Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&::Mix_QuerySpec) querySpec = nullptr;
    decltype(&::Mix_LoadWAV) loadWav = nullptr;
    decltype(&::Mix_QuickLoad_RAW) quickLoadRaw = nullptr;
    decltype(&::Mix_FreeChunk) freeChunk = nullptr;
    decltype(&::Mix_LoadMUS) loadMus = nullptr;
    decltype(&::Mix_FreeMusic) freeMusic = nullptr;
    decltype(&::Mix_PlayMusic) playMusic = nullptr;
    decltype(&::Mix_HaltMusic) haltMusic = nullptr;
    decltype(&::Mix_PauseMusic) pauseMusic = nullptr;
    decltype(&::Mix_ResumeMusic) resumeMusic = nullptr;
    decltype(&::Mix_PlayingMusic) playingMusic = nullptr;
    decltype(&::Mix_PausedMusic) pausedMusic = nullptr;
    decltype(&::Mix_VolumeMusic) volumeMusic = nullptr;
    decltype(&::Mix_PlayChannel) playChannel = nullptr;
    decltype(&::Mix_HaltChannel) haltChannel = nullptr;
    decltype(&::Mix_Playing) playing = nullptr;
    decltype(&::Mix_Volume) volume = nullptr;
    decltype(&::Mix_SetPanning) setPanning = nullptr;
};

}  // namespace engine
