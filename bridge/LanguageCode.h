#pragma once
// The game's language index for a host language code ("ko", "zh_TW", "en_US", ...).

#include <string_view>

// Matched on the code's first two bytes: ko 0, ja 2, zh 3 when bytes 3 and 4 are "TW" and 9
// otherwise, es 4, ru 5, pt 6, fr 7, de 8, it 10, th 11, in 12, vi 13, hi 14, tr 15; an empty
// or unmatched code gives English, 1.
int languageIndexForCode(std::string_view code);
