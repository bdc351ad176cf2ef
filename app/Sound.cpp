/*
 * Starts of music and effects pass through the sound setting before they reach the engine's shared
 * audio player; stopping, preloading and unloading skip that test, so they work with sound off
 * too.
 */
#include "app/Sound.h"

#include "app/GameGlobals.h"
#include "app/SaveFiles.h"
#include "engine/audio/Audio.h"

namespace {
constexpr float kMusicVolume = 0.5f;
constexpr float kEffectsVolume = 0.5f;
}  // namespace

// Keep as many names as kEffectCount: a missing one would leave a null pointer that the preload
// and release loops hand to the engine.
const char* const g_szEffectFiles[kEffectCount] = {
    "snd/button.ogg",  "snd/hint_use.ogg",      "snd/net_alarm.ogg", "snd/net_intro.ogg",  "snd/net_lose.ogg",
    "snd/net_win.ogg", "snd/option_select.ogg", "snd/pic_down.ogg",  "snd/pic_select.ogg", "snd/popup.ogg",
    "snd/preview.ogg", "snd/result.ogg",        "snd/spin.ogg",
};

void playBackgroundMusic(const char* file) {
    engine::Audio& audio = engine::Audio::instance();
    // Even a different file is ignored while a tune plays, so changing tunes takes a
    // stopBackgroundMusic() first.
    if (!file || !isSoundOn() || audio.isBackgroundMusicPlaying()) return;
    audio.setBackgroundMusicVolume(kMusicVolume);
    audio.playBackgroundMusic(file, true);
}

void stopBackgroundMusic() {
    engine::Audio& audio = engine::Audio::instance();
    if (audio.isBackgroundMusicPlaying()) audio.stopBackgroundMusic(false);
}

void playEffect(const char* file) {
    if (!file || !isSoundOn()) return;
    engine::Audio& audio = engine::Audio::instance();
    audio.setEffectsVolume(kEffectsVolume);
    audio.playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void stopEffect() { engine::Audio::instance().stopAllEffects(); }

void releaseAllEffect() {
    for (const char* file : g_szEffectFiles) engine::Audio::instance().unloadEffect(file);
}

void preloadAllEffect() {
    for (const char* file : g_szEffectFiles) engine::Audio::instance().preloadEffect(file);
}

void setSoundOn(bool on, const char* tune) {
    // Set before the tune starts, because playBackgroundMusic() checks the setting itself and
    // would return at once on the old value.
    ex_cInfo[kInfoSound] = on ? 1 : 0;
    infoWrite();
    if (on)
        playBackgroundMusic(tune);
    else
        stopBackgroundMusic();
}
