#include "game/PuzzlePrefetch.h"

#include "app/GameGlobals.h"
#include "app/SaveFiles.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/Files.h"
#include "game/PieceCutAhead.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// The scene's own images that do not depend on the picture (sheet frames are not listed: the
// sheets are loaded at launch).
const char* const kSceneImages[] = {
    "bg/ingamebg.webp",      "bg/imagebg.webp",       "ingame/topbar.webp",        "ingame/timebg.webp",
    "common/topbar_0.webp",  "common/topbar_2.webp",  "ingame/viewon.webp",        "ingame/viewoff.webp",
    "ingame/hintitem.webp",  "ingame/pauseoff.webp",  "ingame/pauseon.webp",       "ingame/spin.webp",
    "ingame/hint0.webp",     "ingame/hint1.webp",     "ingame/hint2.webp",         "ingame/hint3.webp",
    "ingame/hint4.webp",     "ingame/hint5.webp",     "ingame/point.webp",         "popup/setupbg2.webp",
    "common/soundon_0.webp", "common/soundon_1.webp", "common/soundoff_0.webp",    "common/soundoff_1.webp",
    "popup/picturebg.webp",  "popup/popup1/box.webp", "popup/popup1/reward.webp",  "popup/best.webp",
    "popup/ruby_0.webp",     "popup/resultstar.webp", "popup/popup3/hintbuy.webp", "popup/popup4/rubybg_1.webp",
    "ingame/hintbadge.webp", "effect/spark.png",
};

// The online race's own images besides the puzzle's (its bars, marks and result popup).
const char* const kRaceImages[] = {
    "ingame/multitopbar.webp",   "ingame/multiui.webp",   "ingame/multi0.webp",        "ingame/multi5.webp",
    "ingame/multi10.webp",       "ingame/multi15.webp",   "ingame/multi20.webp",       "ingame/multime_0.webp",
    "ingame/multime_1.webp",     "ingame/multime_2.webp", "ingame/multiplayer_0.webp", "ingame/multiplayer_1.webp",
    "ingame/multiplayer_2.webp", "common/loading_1.webp", "popup/popup2/win.webp",     "popup/popup2/lose.webp",
    "popup/popup2/new.webp",     "common/ok.webp",
};

}  // namespace

std::string puzzlePictureFile(int picture, const std::string& writePath) {
    char name[512];
    if (picture <= 200)
        std::snprintf(name, sizeof name, "picture/%d.webp", picture);
    else
        std::snprintf(name, sizeof name, "%s%s%d.png", writePath.c_str(), "pic_", picture - 200);
    return name;
}

std::string puzzleMaskFile(int pieceLevel, int shapeSet, bool guide) {
    char name[64];
    if (guide)
        std::snprintf(name, sizeof name, "%s%d_1.webp", g_szPicType[pieceLevel], shapeSet + 1);
    else
        std::snprintf(name, sizeof name, "%s%d_0.webp", g_szPicType[pieceLevel], shapeSet + 1);
    return name;
}

namespace {
// The scene's images that do not depend on the picture or the shape set.
std::vector<std::string> sceneFiles(int pieceLevel) {
    std::vector<std::string> files;
    // The piece-count icons of the status row and of the popups.
    char icon[64];
    std::snprintf(icon, sizeof icon, "ingame/piece%d.webp", g_cPicRowCol[pieceLevel] * g_cPicRowCol[pieceLevel]);
    files.push_back(icon);
    const char* const popupIcons[] = {"popup/9piece.webp", "popup/25piece.webp", "popup/100piece.webp",
                                      "popup/225piece.webp"};
    files.push_back(popupIcons[pieceLevel]);
    files.insert(files.end(), std::begin(kSceneImages), std::end(kSceneImages));
    return files;
}
}  // namespace

std::vector<std::string> puzzleImageFiles(int picture, int pieceLevel, const std::string& writePath, int shapeSet) {
    if (pieceLevel < 0 || pieceLevel > 3 || shapeSet < kEveryShapeSet || shapeSet > 2) return {};
    // The picture and the masks first: they are what the frame that builds the scene needs most.
    // A set drawn only at the start needs all three masks; the guides do not come: the
    // scene shows the drawn set's guide from a texture decoded on a worker once it is built, so
    // that five 1.7 MB images never wait in memory for a choice.
    std::vector<std::string> files{puzzlePictureFile(picture, writePath)};
    for (int shape = 0; shape < 3; ++shape)
        if (shapeSet == kEveryShapeSet || shape == shapeSet) files.push_back(puzzleMaskFile(pieceLevel, shape, false));
    const std::vector<std::string> scene = sceneFiles(pieceLevel);
    files.insert(files.end(), scene.begin(), scene.end());
    return files;
}

void holdPuzzleSceneImages(int pieceLevel, int shapeSet) {
    if (pieceLevel < 0 || pieceLevel > 3) return;
    engine::TextureCache& cache = engine::TextureCache::instance();
    // The new hold replaces the popup's without a decode (they are cached or on their way); the
    // picture and the chosen mask stay cached for the cut and are held by the scene from then on.
    cache.prefetch(sceneFiles(pieceLevel));
    for (int shape = 0; shape < 3; ++shape)
        if (shape != shapeSet)
            for (bool guide : {false, true}) cache.removeTextureForKey(puzzleMaskFile(pieceLevel, shape, guide));
    keepCutAheadOf(shapeSet);
}

std::string raceFlagFile(const char* country) {
    const size_t n = strnlen(country, kFlagSize);
    bool plain = n >= 1 && n < kFlagSize;
    for (size_t i = 0; plain && i < n; ++i) plain = std::isalnum(static_cast<unsigned char>(country[i])) != 0;
    if (plain) {
        const std::string name = std::string("flag/") + std::string(country, n) + ".webp";
        if (engine::Files::instance().isFileExist(name)) return name;
    }
    return "flag/none.webp";
}

void prefetchRaceImages(int picture, int pieceLevel, int shapeSet, std::function<void()> done) {
    std::vector<std::string> files = puzzleImageFiles(picture, pieceLevel, getWritePath(), shapeSet);
    files.insert(files.end(), std::begin(kRaceImages), std::end(kRaceImages));
    files.push_back(raceFlagFile(ex_szPlayer1Flag));
    files.push_back(raceFlagFile(ex_szPlayer2Flag));
    engine::TextureCache::instance().prefetch(files, std::move(done));
}

void prefetchPuzzleImages(int picture, int pieceLevel, std::function<void()> done) {
    engine::TextureCache::instance().prefetch(puzzleImageFiles(picture, pieceLevel, getWritePath()), std::move(done));
}
