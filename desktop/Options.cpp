/*
 * Fills an Options from the command line. Flags are matched first, then options that take a value,
 * most of them through two tables that map a name to the address of its field. Checks that concern
 * the final values run after the loop, so they cover defaults too and do not depend on argument
 * order. Fields are written as they are met, so a failed parse leaves the earlier ones changed.
 */
#include "desktop/Options.h"

#include "desktop/online/OnlineProtocol.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>

namespace desktop {

namespace {

// The whole text must be a number: "12x" is refused and `out` stays as it was. The range check
// also catches the extreme values strtol returns on overflow, so the cast to int loses nothing.
bool parseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || v < -1000000 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}

// The non-empty parts of a comma-separated list.
std::vector<std::string> splitCommas(const std::string& text) {
    // "a,,b" gives "a" and "b": the empty middle part has comma == start and is skipped, and the
    // last search finds nothing and is cut to the text's end.
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        if (comma > start) parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return parts;
}

}  // namespace

// Written by hand, apart from the tables in parseOptions(), so a new option has to be added in
// both places.
std::string usage() {
    return "usage: tilvanor [--headless [--real-time]] [--assets DIR] [--write-dir DIR] [--now YYYY-MM-DDTHH:MM:SS]\n"
           "                [--lang CODE] [--country CODE] [--version TEXT]\n"
           "                [--scene NAME [--picture N --level L --shape S --spin 0/1 --grid 0/1 --play-type T]]\n"
           "                [--script FILE|-] [--host-log FILE] [--photos DIR] [--cloud-save FILE]\n"
           "                [--screenshots DIR] [--consent-check URL] [--open-links]\n"
           "                [--more-url URL [--more-layout 0|1]] [--installed PKG,...]\n"
           "                [--online HOST:PORT] [--room NAME] [--match SECONDS]\n";
}

bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
    // The pointers lead into `o`, so storing a value needs no code per option; a repeated option
    // simply overwrites the earlier value.
    const std::map<std::string, std::string*> texts = {
        {"--assets", &o.assets},
        {"--write-dir", &o.writeDir},
        {"--now", &o.now},
        {"--lang", &o.lang},
        {"--country", &o.country},
        {"--version", &o.version},
        {"--scene", &o.scene},
        {"--script", &o.script},
        {"--host-log", &o.hostLog},
        {"--photos", &o.photos},
        {"--screenshots", &o.screenshots},
        {"--cloud-save", &o.cloudSave},
        {"--consent-check", &o.consentCheck},
        {"--more-url", &o.moreUrl},
        {"--online", &o.online},
        {"--room", &o.room},
    };
    const std::map<std::string, int*> numbers = {
        {"--picture", &o.picture},
        {"--level", &o.level},
        {"--shape", &o.shape},
        {"--spin", &o.spin},
        {"--grid", &o.grid},
        {"--play-type", &o.playType},
        {"--more-layout", &o.moreLayout},
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--headless") {
            o.headless = true;
            continue;
        }
        if (arg == "--open-links") {
            o.openLinks = true;
            continue;
        }
        if (arg == "--real-time") {
            o.realTime = true;
            continue;
        }
        // An empty error with a false result is how the caller tells a request for help from a
        // mistake.
        if (arg == "--help" || arg == "-h") {
            error = "";
            return false;
        }
        // Options without a value must be handled above this check, or they would fail as the last
        // argument. Names are looked up later, so an unknown option in last place is reported as
        // lacking a value.
        if (i + 1 >= argc) {
            error = "option " + arg + " needs a value";
            return false;
        }
        // The next argument is taken whatever it looks like: "--scene --headless" sets the scene
        // to "--headless".
        const std::string value = argv[++i];
        if (arg == "--installed") {
            o.installed = splitCommas(value);
        } else if (arg == "--match") {
            // Parsed into a local so that o.match changes only once the range has been checked.
            int seconds = 0;
            if (!parseInt(value, seconds) || seconds < 1 || seconds > 600) {
                error = "option --match needs 1..600 seconds, not '" + value + "'";
                return false;
            }
            o.match = seconds;
        } else if (auto t = texts.find(arg); t != texts.end()) {
            *t->second = value;
        } else if (auto n = numbers.find(arg); n != numbers.end()) {
            // Accepts negative numbers as well; of the fields in this table, only moreLayout has
            // its range checked here, after the loop.
            if (!parseInt(value, *n->second)) {
                error = "option " + arg + " needs a whole number, not '" + value + "'";
                return false;
            }
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    if (o.moreLayout != 0 && o.moreLayout != 1) {
        error = "option --more-layout needs 0 or 1, not '" + std::to_string(o.moreLayout) + "'";
        return false;
    }
    // The parsed host and port are dropped: this call only validates, and o.online stays as text.
    // It runs even without --online, so the default must pass too.
    std::string host;
    int port = 0;
    if (!online::parseAddress(o.online, host, port)) {
        error = "option --online needs HOST:PORT, not '" + o.online + "'";
        return false;
    }
    // An empty room skips the check and counts as none given.
    if (!o.room.empty() && !online::validRoom(o.room)) {
        error = "option --room needs 1..32 of A-Z a-z 0-9 _ -, not '" + o.room + "'";
        return false;
    }
    return true;
}

}  // namespace desktop
