#pragma once
// The words of the consent boards in the sixteen languages of the language index: the consent
// board's title and paragraph (what is collected and why, and where to change it), the
// withdrawal notice's title and paragraph, and the caption of the detail page's button. The
// board images carry no words; these labels go over them.

#include "app/GameGlobals.h"

enum ConsentText : int {
    kConsentTitleText = 0,  // "Your Privacy"
    kConsentBodyText = 1,   // what the consent covers
    kNoticeTitleText = 2,   // "Withdraw consent?"
    kNoticeBodyText = 3,    // what withdrawing means
    kLearnMoreText = 4,     // the detail page's button
    kConsentTextCount = 5
};

// Text k of language L is g_cConsentLangDesc[L * kConsentTextCount + k].
extern const char* const g_cConsentLangDesc[kLanguageCount * kConsentTextCount];

// Text k in language 0..15; a language outside the table gives English, a text outside it "".
const char* consentText(int k, int language);
// Text k in the running language (ex_cLanguage).
const char* consentText(int k);
