/*
 * Prepares saves on disk before a launch, then steers the running game by text commands. A button
 * is found by searching the flat node list of a `tree` reply for a popup, its menus and their
 * items, linked by parent ids. It is pressed by sending the found position back as a tap.
 */
#include "DriverWalk.h"

#include "DriverProcess.h"
#include "DriverSession.h"

#include <cstdio>
#include <fstream>

namespace testsupport {

void writePlayerSaves(const std::filesystem::path& data, int32_t rubies, int32_t hints) {
    std::filesystem::create_directories(data);
    const int32_t pair[2] = {rubies, hints};
    std::ofstream(data / "tvnruby.dat", std::ios::binary).write(reinterpret_cast<const char*>(pair), sizeof pair);
    // The fifteen bytes not listed are zero, so the file still gets its full 20 bytes.
    const char info[20] = {1, 1, 0, 0, 4};
    std::ofstream(data / "tvnInfo.dat", std::ios::binary).write(info, sizeof info);
}

void walkIntoSelection(DriverSession& session) {
    // The replies are dropped, so a caller must read a later `tree` to know which scene was
    // reached.
    session.send("wait 2.3");
    session.send("back");  // the day's calendar
    session.send("wait 0.5");
    session.send("tap 360 640");  // Play
    session.send("wait 1.5");
}

std::optional<ButtonAt> popupButton(const Json::Value& tree, const std::string& popupSrc, int tag, bool shownPopup) {
    int popup = -1;
    // There is no break: when several top-level nodes match, the last one in the list is used.
    for (const auto& n : tree["nodes"])
        if (n["src"].asString() == popupSrc && n["parent"].asInt() == 0 && (!shownPopup || n["shown"].asBool()))
            popup = n["id"].asInt();
    if (popup < 0) return std::nullopt;
    for (const auto& menu : tree["nodes"]) {
        if (menu["type"].asString() != "Menu" || menu["parent"].asInt() != popup) continue;
        for (const auto& item : tree["nodes"])
            if (item["parent"].asInt() == menu["id"].asInt() && item["tag"].asInt() == tag && item["shown"].asBool())
                return ButtonAt{item["wx"].asDouble(), item["wy"].asDouble()};
    }
    return std::nullopt;
}

bool pressPopupButton(DriverSession& session, const std::string& popupSrc, int tag, const char* who) {
    const auto button = popupButton(parseJson(session.send("tree")), popupSrc, tag);
    if (!button) {
        std::fprintf(stderr, "%s: no shown button %d in %s\n", who, tag, popupSrc.c_str());
        return false;
    }
    char tap[64];
    std::snprintf(tap, sizeof tap, "tap %.1f %.1f", button->x, button->y);
    return session.send(tap) == "ok";
}

}  // namespace testsupport
