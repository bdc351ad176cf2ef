/*
 * Holds the resume offer's button texts as one flat table, a row per language, and looks them up
 * by the running language at each call.
 */
#include "app/ResumeTexts.h"

const char* const g_cResumeLangDesc[kLanguageCount * kResumeTextCount] = {
    "이어하기",   "새 게임",          // 0 Korean
    "Continue",   "New game",         // 1 English
    "続きから",   "新しいゲーム",     // 2 Japanese
    "繼續遊戲",   "新遊戲",           // 3 Chinese (traditional)
    "Continuar",  "Nueva partida",    // 4 Spanish
    "Продолжить", "Новая игра",       // 5 Russian
    "Continuar",  "Novo jogo",        // 6 Portuguese
    "Continuer",  "Nouvelle partie",  // 7 French
    "Fortsetzen", "Neues Spiel",      // 8 German
    "继续游戏",   "新游戏",           // 9 Chinese (simplified)
    "Continua",   "Nuova partita",    // 10 Italian
    "เล่นต่อ",      "เกมใหม่",           // 11 Thai
    "Lanjutkan",  "Permainan baru",   // 12 Indonesian
    "Tiếp tục",   "Trò chơi mới",     // 13 Vietnamese
    "जारी रखें",    "नया खेल",           // 14 Hindi
    "Devam et",   "Yeni oyun",        // 15 Turkish
};

const char* resumeText(int k) {
    // Checked before indexing, since a text number past the row would reach into the next
    // language: 2 in Korean would give "Continue".
    if (k < 0 || k >= kResumeTextCount) return "";
    // Row 1 is English. Language 3 with text 1 reads entry 3 * 2 + 1 = 7, "新遊戲".
    const int language = (ex_cLanguage >= 0 && ex_cLanguage < kLanguageCount) ? ex_cLanguage : 1;
    return g_cResumeLangDesc[language * kResumeTextCount + k];
}
