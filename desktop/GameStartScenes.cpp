#include "desktop/GameStartScenes.h"

#include "app/GameGlobals.h"
#include "app/LogoLayer.h"
#include "consent/AgreeLayer.h"
#include "consent/GdprLayer.h"
#include "desktop/SceneCatalog.h"
#include "more/MoreLayer.h"
#include "title/TitleLayer.h"

#include <cstdlib>

namespace desktop {

void registerGameStartScenes() {
    registerStartScene("logo", [](const Options&) { return LogoLayer::scene(); });
    registerStartScene("title", [](const Options&) { return TitleLayer::scene(); });
    registerStartScene("gdpr", [](const Options&) { return GdprLayer::scene(); });
    registerStartScene("agree", [](const Options&) { return AgreeLayer::scene(); });
    registerStartScene("more", [](const Options&) { return MoreLayer::scene(); });
}

int languageIndexForCode(const std::string& code) {
    struct Entry {
        const char* prefix;
        int index;
    };
    static const Entry kCodes[] = {{"ko", 0}, {"ja", 2},  {"zh", 9},  {"es", 4},  {"ru", 5},  {"pt", 6},  {"fr", 7},
                                   {"de", 8}, {"it", 10}, {"th", 11}, {"in", 12}, {"vi", 13}, {"hi", 14}, {"tr", 15}};
    if (code.size() < 2) return 1;
    for (const Entry& e : kCodes) {
        if (code.compare(0, 2, e.prefix) != 0) continue;
        if (e.index == 9 && code.size() >= 5 && code.compare(3, 2, "TW") == 0) return 3;
        return e.index;
    }
    return 1;
}

void applyHostLanguage(const Options& options) {
    std::string code = options.lang;
    if (code.empty())
        if (const char* env = std::getenv("LANG")) code = env;
    ex_cLanguage = static_cast<signed char>(languageIndexForCode(code));
}

}  // namespace desktop
