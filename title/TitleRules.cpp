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
    const char* folder = language == 0 ? "kr" : language == 2 ? "jp" : "en";
    const char suffix = language == 0 ? 'k' : language == 2 ? 'j' : 'e';
    return std::string("title/") + folder + "/slide_" + stem + suffix + ".webp";
}

std::string uuidTail(const char* uuid) {
    constexpr size_t kTailStart = 24;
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
    return touchX - startX > 120;
}

TitleBack titleBackAction(const TitleBackState& s) {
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
            if (chosen < 0 || draw() % 3 == 0) chosen = picture;
        }
    }
    if (chosen < 0) {
        chosen = 1;
        for (int picture = 2; picture <= 10; ++picture)
            if (draw() % 3 == 0) chosen = picture;
    }
    return chosen;
}
