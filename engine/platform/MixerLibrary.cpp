/*
 * Fills a table of SDL2_mixer function pointers by name at run time, so callers reach the mixer
 * through the table instead of linking to it.
 */
#include "engine/platform/MixerLibrary.h"

namespace engine {

// SdlAudioBackend calls this in open() and again whenever a chunk or tune is freed, so repeated
// calls must keep giving the same table.
const MixerLibrary* MixerLibrary::get(std::string& error) {
    return openOnce<MixerLibrary>(error);
}

bool MixerLibrary::bind(const RuntimeLibrary& library, std::string& error) {
    // The && chain stops at the first failed lookup, leaving the pointers after it null, so a
    // partly bound table must not be used. A function added to the struct needs its lookup here
    // too, or its pointer stays null.
    return library.bind(init, "Mix_Init", error) && library.bind(quit, "Mix_Quit", error) &&
           library.bind(openAudio, "Mix_OpenAudio", error) && library.bind(closeAudio, "Mix_CloseAudio", error) &&
           library.bind(allocateChannels, "Mix_AllocateChannels", error) &&
           library.bind(querySpec, "Mix_QuerySpec", error) && library.bind(loadWav, "Mix_LoadWAV", error) &&
           library.bind(quickLoadRaw, "Mix_QuickLoad_RAW", error) && library.bind(freeChunk, "Mix_FreeChunk", error) &&
           library.bind(loadMus, "Mix_LoadMUS", error) && library.bind(freeMusic, "Mix_FreeMusic", error) &&
           library.bind(playMusic, "Mix_PlayMusic", error) && library.bind(haltMusic, "Mix_HaltMusic", error) &&
           library.bind(pauseMusic, "Mix_PauseMusic", error) && library.bind(resumeMusic, "Mix_ResumeMusic", error) &&
           library.bind(playingMusic, "Mix_PlayingMusic", error) &&
           library.bind(pausedMusic, "Mix_PausedMusic", error) && library.bind(volumeMusic, "Mix_VolumeMusic", error) &&
           library.bind(playChannel, "Mix_PlayChannel", error) && library.bind(haltChannel, "Mix_HaltChannel", error) &&
           library.bind(playing, "Mix_Playing", error) && library.bind(volume, "Mix_Volume", error) &&
           library.bind(setPanning, "Mix_SetPanning", error);
}

}  // namespace engine
