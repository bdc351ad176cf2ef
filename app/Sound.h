#pragma once
// The game's music and sound effects on the engine's audio player. Each call applies the player's
// sound setting (byte 1 of ex_cInfo) and the fixed volumes, so scenes only name the file.

// The thirteen effects, in the order the launch preloads them.
constexpr int kEffectCount = 13;
extern const char* const g_szEffectFiles[kEffectCount];

// Starts the tune, looping at half volume, when sound is on and no tune plays; a playing tune is
// never replaced.
void playBackgroundMusic(const char* file);
// Stops the playing tune, keeping its data for the next start.
void stopBackgroundMusic();
// Plays the effect once at half volume when sound is on.
void playEffect(const char* file);
// Turns the sound setting on or off, saves it in the info file at once, and starts the scene's
// tune or stops the playing one.
void setSoundOn(bool on, const char* tune);
// Stops every playing effect.
void stopEffect();
// Unloads the thirteen effects (before the application exits).
void releaseAllEffect();
// Loads the thirteen effects ahead of their first use (the launch does this).
void preloadAllEffect();
