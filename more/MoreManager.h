#pragma once
// The cross-promotion manager: fetches the catalogue of the maker's other games that the host
// names, keeps the games this device may show, downloads their images into the writable
// directory (reusing those already there), checks that every image loads and then reports the
// catalogue ready. The logo scene asks once per launch whether to show the more-games scene
// automatically; the title's buttons ask for the plain readiness. Every network answer arrives
// on the engine thread; a failure anywhere leaves the catalogue not ready for the rest of the run.

#include "engine/core/Ref.h"
#include "engine/network/HttpRequestOwner.h"

#include <set>
#include <string>
#include <vector>

enum QUOR_OS : unsigned char { QUOR_OS_ANDROID = 0, QUOR_OS_IOS = 1 };
// Layout of the more-games scene: two rows of six icons, or four rows of three.
enum QUOR_SCREEN : unsigned char { QUOR_SCREEN_ROW = 0, QUOR_SCREEN_COL = 1 };

// One catalogue game. While loading, state 1 means its image is on disk (and path is the local
// file); after the final check state 1 means the game is installed on this device.
struct _IconInfo {
    int state = 0;
    std::string path;
    std::string package;
};

// A decoration image of the scene: 1 once on disk, and its address or, then, its local path.
struct _MoreEtcInfo {
    int state = 0;
    std::string path;
};
// Background, installed badge, icon plate, more button, start button, close button.
extern _MoreEtcInfo g_etcInfo[6];

// The decoration images' local paths, in g_etcInfo's order, for the scene.
struct _MoreEtcImgInfo {
    std::string path[6];
};

class MoreManager : public engine::Ref {
public:
    // Icons the scene shows; a catalogue with fewer kept games never gets ready.
    static constexpr int kSceneIcons = 12;
    static constexpr int kDecorations = 6;
    // Largest catalogue and image bodies accepted.
    static constexpr size_t kMaxCatalogueBytes = 256 * 1024;
    static constexpr size_t kMaxImageBytes = 4 * 1024 * 1024;

    // The one instance, made on first use.
    static MoreManager* getInstance();
    // Deletes the instance (application shutdown); running downloads are dropped.
    static void closeInstance();

    bool init() { return true; }
    ~MoreManager() override;

    // Starts a catalogue load from `url`, forgetting any earlier one. imgType 0 means WebP
    // images, anything else PNG.
    void connect_cdn(QUOR_OS os, int imgType, QUOR_SCREEN screen, const std::string& ownApp, const std::string& country,
                     const std::string& url, bool noAuto);
    // Applies a received catalogue: filters it, then makes every image available.
    void setMoreJson(const std::string& text);
    // Makes decoration image `index` available: from the disk, or by download.
    void setEtcProc(int index);
    // The final check once every image is on disk: each must load as a sprite (a broken file is
    // deleted, to be fetched again at the next launch); then the installed games are marked and
    // the catalogue is ready. One image is decoded a frame, so that the check never holds up the
    // logo or the title; it starts in the frame of the call.
    void package_install_check();
    // True while the final check runs.
    bool checking() const { return m_checkNext >= 0; }
    // True when the file opens for reading.
    static bool is_exist_file(const std::string& path);
    // Whether to show the more-games scene now. The first question after a load is the automatic
    // showing and falls on the scene with the catalogue's chance; every later one answers the
    // plain readiness.
    bool isMoreViewOk();
    // Fills twelve entries with catalogue games in random order and the decoration paths; only
    // when the catalogue is ready (otherwise nothing is touched).
    void getIconlist(_IconInfo* list, _MoreEtcImgInfo* etc);
    void getIconlist(_IconInfo (&list)[kSceneIcons], _MoreEtcImgInfo& etc) { getIconlist(&list[0], &etc); }
    // A package the host reported as installed on this device.
    void addInstalledPackage(const std::string& package) { installedPackages.push_back(package); }

    QUOR_OS osType = QUOR_OS_ANDROID;
    QUOR_SCREEN screenMode = QUOR_SCREEN_COL;
    short showRate = 10;
    bool catalogueReady = false;
    bool firstQuery = true;
    bool noAutoShow = false;
    short iconReadyCount = 0;
    short etcReadyCount = 0;
    std::string imageExt;
    std::string ownAppId;
    std::string countryCode;
    std::vector<_IconInfo> icons;
    std::vector<std::string> installedPackages;

    static MoreManager* m_Instance;

private:
    // The local path of a file name in the writable directory.
    static std::string localPath(const std::string& fileName);
    void download(const std::string& url);
    void downloadDone(const std::string& url, const std::string& body);
    bool iconsComplete() const;
    // The check's images: the decorations, then the icons; the path of the k-th.
    int checkTotal() const;
    std::string& checkedPath(int k);
    // Asks the texture workers for the final check's next image.
    void checkNextImage();
    // The answer for that image (false: it does not decode); the last one decides the readiness.
    void checkStep(bool loaded);
    void stopCheck();

    // The local file names of the decorations and icons by their download address.
    std::vector<std::pair<std::string, std::string>> m_fileNames;
    // Addresses downloaded in this load, so that none is fetched twice.
    std::set<std::string> m_requested;
    engine::HttpRequestOwner m_requests;
    // The final check's next image (decorations first, then icons), -1 when it is not running,
    // and the icons it found on disk so far.
    int m_checkNext = -1;
    size_t m_checkOnDisk = 0;
    // Counts the checks started and stopped, so that a decode answering an ended check is dropped.
    int m_checkRun = 0;
};
