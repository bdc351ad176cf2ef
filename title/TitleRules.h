#pragma once
// The rules the title scene follows, without engine types: which artwork a language shows, the
// slide panel's geometry, which of the back key's rules applies, and the challenge's random
// choice of a picture.

#include <functional>
#include <string>

// The title art of a language index: Korean (0), Japanese (2) or the English art for any other.
const char* titleArtFile(int language);
// A slide-panel button's image for a language: "title/<kr|jp|en>/slide_<stem><k|j|e>.webp".
std::string slideButtonFile(const char* stem, int language);
// The last twelve characters of the device identifier (from its 25th character on); empty for
// an identifier shorter than that.
std::string uuidTail(const char* uuid);

// The panel is closed while it stands right of the screen's right edge.
bool panelClosedAt(float panelX, float screenRight);
// A touch left of the open panel's left edge lies outside it (the panel is 495 points wide).
bool touchOutsidePanel(float touchX, float screenRight);
// A move more than 120 points to the right of where the touch began closes the panel.
bool swipeClosesPanel(float startX, float touchX);

// What the back key does on the title, by the first rule that matches.
enum class TitleBack {
    CloseCommon,     // the message popup is shown: close it
    GetItemToSetup,  // the social bonus is shown: close it, open the settings
    CloseSetup,      // the settings are shown: close them
    HideShared,      // the calendar or the challenge is shown: hide it
    ConsentToSetup,  // a consent popup is open: close it, open the settings
    ClosePanel,      // the slide panel is open: close it
    OpenExit,        // the bare menu: ask whether to leave
    Ignore,
};
struct TitleBackState {
    bool commonShown = false;
    bool getItemShown = false;
    bool setupShown = false;
    bool sharedShown = false;
    bool consentOpen = false;  // a consent popup exists and its id is in ex_cPopup
    bool panelOpen = false;
    bool mainMenuEnabled = false;
};
TitleBack titleBackAction(const TitleBackState& state);

// The challenge's picture from the star table (1240 bytes) and a generator of non-negative
// numbers. An even first draw walks the open pictures of 101..200: the first is chosen and each
// later one replaces it when a fresh draw is divisible by 3. When nothing was chosen (an odd first
// draw or no open picture there), pictures 1..10 are walked the same way, starting from 1.
int challengePicture(const signed char* starInfo, const std::function<int()>& draw);

// Merges the star table of the host's saved game into the current one, record by record:
// pictures 1..10 take the larger value of each byte; pictures 101..200 take the restored record
// whole when it is open and the current one locked, and the larger bytes when both are open;
// photo slots become empty open slots when the current one is locked and the restored one is
// open or empty, and take the larger bytes when both are open. Every other record stays. True
// when any byte changed.
bool mergeSavedStars(signed char* current, const signed char* saved);

// The attendance calendar's ninth-day reward: the star record (61..159, the tab-1 pictures
// 102..200) to unlock, or -1 for 10 rubies when all or none of those records are locked. The
// first locked record is the candidate; each further locked record draws a number, and an even
// draw chooses it and ends the walk.
int attendanceRewardRecord(const signed char* starInfo, const std::function<int()>& draw);
// The day the calendar shows for the stored counter: a counter outside 0..9 shows day 1.
int attendanceShownDay(int counter);
