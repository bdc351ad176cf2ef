#pragma once
// The two button texts of the puzzle scene's offer to go on with a saved game, in the sixteen
// languages of the language index: text 0 "Continue", text 1 "New game".

#include "app/GameGlobals.h"

constexpr int kResumeTextCount = 2;
enum ResumeText : int { kResumeContinueText = 0, kResumeNewGameText = 1 };

// Text k of language L is g_cResumeLangDesc[L * 2 + k].
extern const char* const g_cResumeLangDesc[kLanguageCount * kResumeTextCount];

// Text k in the running language; an index outside the table falls back to English.
const char* resumeText(int k);
