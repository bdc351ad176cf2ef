/*
 * Answers the title scene's questions with functions that keep no state between calls;
 * mergeSavedStars alone writes to an argument, the current star table. A star table is a flat
 * array of four-byte records, and a record's first byte decides whether it counts as locked, open
 * or an empty slot. The random choices take their generator as a parameter, so the same table and
 * the same draws give the same result.
 */
#include "title/TitleRules.h"

#include "app/GameGlobals.h"

#include <cstring>

#include <cstring>

const char* titleArtFile(int language) {
    switch (language) {
        case 0:
            return "title/kr/title_k.webp";
        case 2:
            return "title/jp/title_j.webp";
        default:
            return "title/en/title.webp";
    }
}

std::string slideButtonFile(const char* stem, int language) {
    // Both choices must test the same language numbers, or the folder and the letter disagree:
    // stem "x" gives title/jp/slide_xj.webp for 2 and title/en/slide_xe.webp for 1.
    const char* folder = language == 0 ? "kr" : language == 2 ? "jp" : "en";
    const char suffix = language == 0 ? 'k' : language == 2 ? 'j' : 'e';
    return std::string("title/") + folder + "/slide_" + stem + suffix + ".webp";
}

std::string uuidTail(const char* uuid) {
    constexpr size_t kTailStart = 24;
    // strnlen stops at kUuidSize, so a buffer with no terminator is not read beyond it. A length
    // of 36 leaves the 12 characters from index 24; a length of 24 or less gives an empty string.
    const size_t length = strnlen(uuid, kUuidSize);
    return length > kTailStart ? std::string(uuid + kTailStart, length - kTailStart) : std::string();
}

bool panelClosedAt(float panelX, float screenRight) {
    return panelX > screenRight;
}

bool touchOutsidePanel(float touchX, float screenRight) {
    return touchX < screenRight - 495;
}

bool swipeClosesPanel(float startX, float touchX) {
    // The difference is signed, so a drag to the left never closes the panel, and exactly 120 does
    // not either.
    return touchX - startX > 120;
}

TitleBack titleBackAction(const TitleBackState& s) {
    // Several flags can be set at once, so the order decides: with commonShown and setupShown both
    // true, the message closes first and the settings wait for the next press.
    if (s.commonShown) return TitleBack::CloseCommon;
    if (s.getItemShown) return TitleBack::GetItemToSetup;
    if (s.setupShown) return TitleBack::CloseSetup;
    if (s.sharedShown) return TitleBack::HideShared;
    if (s.consentOpen) return TitleBack::ConsentToSetup;
    if (s.panelOpen) return TitleBack::ClosePanel;
    if (s.mainMenuEnabled) return TitleBack::OpenExit;
    return TitleBack::Ignore;
}

int challengePicture(const signed char* starInfo, const std::function<int()>& draw) {
    int chosen = -1;
    if (draw() % 2 == 0) {
        for (int picture = 101; picture <= 200; ++picture) {
            if (starInfo[starRecordOfPicture(picture) * 4] > 98) continue;
            // The first open picture costs no draw. With 105, 110 and 120 open and further draws
            // of 4 and 6, 105 survives 110 and is then replaced by 120.
            if (chosen < 0 || draw() % 3 == 0) chosen = picture;
        }
    }
    // The star table is not consulted for these pictures, so a choice always comes out.
    if (chosen < 0) {
        chosen = 1;
        for (int picture = 2; picture <= 10; ++picture)
            if (draw() % 3 == 0) chosen = picture;
    }
    return chosen;
}

namespace {

bool lockedRecord(const signed char* record) {
    return record[0] == kStarLocked;
}
bool openRecord(const signed char* record) {
    return record[0] <= 98;
}

// Every byte of the record takes the larger value; true when one changed.
bool takeLarger(signed char* current, const signed char* saved) {
    bool changed = false;
    // Bytes compare as signed values, so a saved byte below zero loses to a current zero.
    for (int i = 0; i < 4; ++i)
        if (saved[i] > current[i]) {
            current[i] = saved[i];
            changed = true;
        }
    return changed;
}

bool setRecord(signed char* current, const signed char value[4]) {
    // The comparison has to come before the copy, which would erase the difference.
    const bool changed = std::memcmp(current, value, 4) != 0;
    std::memcpy(current, value, 4);
    return changed;
}

}  // namespace

bool mergeSavedStars(signed char* current, const signed char* saved) {
    bool changed = false;
    for (int record = 0; record < kStarRecords; ++record) {
        signed char* mine = current + record * 4;
        const signed char* theirs = saved + record * 4;
        if (record <= 9) {
            // The |= runs the merge even when changed is already true; a short-circuiting || would
            // skip the later records.
            changed |= takeLarger(mine, theirs);
        } else if (record >= 60 && record <= 159) {
            if (lockedRecord(mine) && openRecord(theirs))
                changed |= setRecord(mine, theirs);
            else if (openRecord(mine) && openRecord(theirs))
                changed |= takeLarger(mine, theirs);
        } else if (record >= 260) {
            static const signed char kEmptySlot[4] = {kStarEmptySlot, kStarEmptySlot, kStarEmptySlot, kStarEmptySlot};
            // Only the slot is regained: the saved numbers are dropped and all four bytes take the
            // empty marker.
            if (lockedRecord(mine) && (openRecord(theirs) || theirs[0] == kStarEmptySlot))
                changed |= setRecord(mine, kEmptySlot);
            else if (openRecord(mine) && openRecord(theirs))
                changed |= takeLarger(mine, theirs);
        }
    }
    return changed;
}

int attendanceRewardRecord(const signed char* starInfo, const std::function<int()>& draw) {
    int locked = 0;
    for (int record = 61; record <= 159; ++record) locked += lockedRecord(starInfo + record * 4);
    if (locked == 0 || locked == 159 - 61 + 1) return -1;
    int candidate = -1;
    for (int record = 61; record <= 159; ++record) {
        if (!lockedRecord(starInfo + record * 4)) continue;
        if (candidate < 0) {
            candidate = record;
            continue;
        }
        // With 70, 80 and 90 locked, draws of 3 and 4 pass over 80 and return 90; two odd draws
        // fall back to 70.
        if (draw() % 2 == 0) return record;
    }
    return candidate;
}

int attendanceShownDay(int counter) {
    return counter < 0 || counter > 9 ? 1 : counter;
}
