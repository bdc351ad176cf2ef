#pragma once
// The runner's command-line options.

#include <string>
#include <vector>

namespace desktop {

struct Options {
    bool headless = false;
    bool realTime = false;     // headless frames paced to 60 a second (races over a real broker)
    std::string assets;        // asset root
    std::string writeDir;      // writable directory
    std::string now;           // YYYY-MM-DDTHH:MM:SS, empty = real clock
    std::string lang, country, version;
    std::string scene;         // start scene name, empty = the normal launch
    int picture = -1, level = -1, shape = -1, spin = -1, grid = -1, playType = -1;
    std::string script;        // file, "-" for standard input, empty = none
    std::string hostLog;       // file that receives every outbound host call
    std::string photos;        // folder of images the desktop host's gallery and camera hand out
    std::string cloudSave;     // the desktop host's cloud save file, empty = in the writable directory
    std::string screenshots = "out";
    std::string consentCheck;  // address the consent manager's address check asks before the launch
    bool openLinks = false;    // the host opens links in the system's browser (with a window only)
    std::string moreUrl;       // cross-promotion catalogue the desktop host hands over at start
    int moreLayout = 1;        // its scene layout: 0 two rows of six icons, 1 four rows of three
    std::vector<std::string> installed;  // packages the desktop host reports as installed
    std::string online = "127.0.0.1:1883";  // the online service's MQTT broker, HOST:PORT
    std::string room;                       // race the friend who gives the same room name
    double match = 0;                       // seconds to wait for an opponent before an online game starts
};

// Parses argv; on a bad option returns false with a message in `error`.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
// The usage text.
std::string usage();

}  // namespace desktop
