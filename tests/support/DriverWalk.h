#pragma once
// What tests and benchmarks that walk the runner through its driver share: the save files of a
// player who has seen the tutorial, and finding (and pressing) a popup's button in a `tree` reply.

#include <json/json.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

class DriverSession;

namespace testsupport {

// The save files of a player who has seen the tutorial, with rubies and hints to spend.
void writePlayerSaves(const std::filesystem::path& data, int32_t rubies, int32_t hints);

// From a launch with those saves on the first start of a day: to the title, past the day's
// calendar, and Play into the selection, each step given time to settle.
void walkIntoSelection(DriverSession& session);

// The taps on the piece-count buttons of the selection's first row, by level (9 to 225 pieces).
inline const char* const kFirstRowLevelTap[4] = {"tap 358 850", "tap 598 850", "tap 358 738", "tap 598 738"};
// The tag of the start button of popup 1 and of the challenge popup.
inline constexpr int kStartButtonTag = 21;

struct ButtonAt {
    double x = 0, y = 0;
};

// Where the shown button with the tag sits in a menu of the popup drawn from `popupSrc` (a node
// of the scene's top level; with `shownPopup`, only a shown one), or nothing.
std::optional<ButtonAt> popupButton(const Json::Value& tree, const std::string& popupSrc, int tag,
                                    bool shownPopup = false);

// Taps that button in the session's current tree; false, with a line on standard error naming
// `who`, when there is none.
bool pressPopupButton(DriverSession& session, const std::string& popupSrc, int tag, const char* who);

}  // namespace testsupport
