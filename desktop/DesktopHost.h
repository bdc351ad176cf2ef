#pragma once
// The desktop host: plays the host activity's part on a computer, as the host port the desktop
// runner installs. It reports the language, country and version from the runner's options at
// start; logs links, analytics and the online service's calls, and shows what a phone would do
// for the visible ones (store pages, links, sign-in, leaderboards, ...) as a toast; shows the
// advertisements as small labelled boxes while they are on and toasts for 2 s (also the consent
// detail page's address, which it opens in the browser only with --open-links and a window);
// grants 10 rubies a second after a rewarded advertisement is asked for; answers the gallery and
// the camera with a JPEG, PNG or WebP image from --photos DIR (or a file chooser, when one is
// installed and there is a window), turned upright, fitted to the puzzle's size and handed over
// as PNG bytes from a thread of its own, or refuses it with a toast that says why; keeps the progress
// reports as a cloud save in the writable directory and hands it back at the next start; and
// ends the runner on doExit; and runs the online game service on an MQTT broker (--online).
// With --more-url it hands the cross-promotion catalogue's address over at start (Android keys,
// WebP images, the --country, --more-layout), after the packages of --installed. Every call it
// receives is recorded (the driver's `hostlog`) and, with --host-log FILE, appended to that file
// as one JSON line.

#include "bridge/HostPort.h"
#include "desktop/HostCallRecord.h"
#include "desktop/HostOverlay.h"
#include "desktop/Options.h"
#include "desktop/online/OnlineService.h"

#include <cstdint>
#include <fstream>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Renderer;
}

namespace desktop {

class DesktopHost : public HostPort {
public:
    // Rubies a rewarded advertisement grants, and after how long.
    static constexpr int kRewardRubies = 10;
    static constexpr int64_t kRewardDelayMs = 1000;
    static constexpr int64_t kToastMs = 2000;
    static constexpr int64_t kFullAdMs = 3000;
    // A headless run waits for a photo this long in engine time, so scripts stay deterministic.
    static constexpr int64_t kPhotoDelayMs = 500;
    // The picture and thumbnail sizes of an imported photo (those of the built-in pictures).
    static constexpr int kPictureSize = 660;
    static constexpr int kThumbnailSize = 100;
    // The cloud save's file in the writable directory, unless --cloud-save names another (which
    // lets two writable directories share one saved game, like two phones on one account).
    static constexpr const char* kCloudSaveFile = "desktop_cloud_save.dat";
    // This game's package name, as the host hands it to the cross-promotion.
    static constexpr const char* kOwnPackage = "com.quorvel.tilvanor";

    explicit DesktopHost(const Options& options);
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Becomes the live host port and reports language, country and version through the entry
    // point, as the host does before the game launches.
    void start();
    // Runs on the engine thread at the start of every frame: hands the cloud save back once
    // after the launch, grants due rewards, collects finished photo deliveries and ends expired
    // toasts.
    void pump();
    // A headless run's photo deliveries that are due: released, and waited for while their
    // threads finish preparing and hand the photo over, so that it arrives at the same frame on
    // every run. The runner calls it with its other waits for background work, before pump().
    void waitForDuePhotos();
    // Draws the advertisements and the toast over the frame.
    void drawOverlay(engine::Renderer& renderer) { m_overlay.draw(renderer); }

    const std::vector<HostCallRecord>& calls() const { return m_calls; }
    const HostOverlay& overlay() const { return m_overlay; }
    online::OnlineService& online() { return m_online; }
    // True while a photo is still being prepared.
    bool photoPending() const { return !m_photoJobs.empty(); }

    bool callStaticVoid(const char* className, const char* method, const char* signature,
                        const std::vector<HostArg>& args) override;
    std::optional<std::string> callStaticText(const char* className, const char* method,
                                              const char* signature) override;

    struct PhotoJob;

private:
    void record(const char* className, const char* method, const char* signature, const std::vector<HostArg>& args);
    bool dispatch(const std::string& className, const std::string& method, const std::string& signature,
                  const std::vector<HostArg>& args);
    std::string cloudSavePath() const;
    void onlineCall(const std::string& method, const std::vector<HostArg>& args);
    void keepCloudSave(int32_t rubies, int32_t hints, const std::vector<uint8_t>& table);
    void handBackCloudSave();
    void requestPhoto(int slot, const char* source);
    void collectPhotos(bool waitForDue);
    // Hands an http or https address to the system's browser (xdg-open).
    void openInBrowser(const std::string& url);

    Options m_options;
    std::vector<HostCallRecord> m_calls;
    std::ofstream m_log;
    HostOverlay m_overlay;
    struct Reward {
        int64_t dueMs;
        int rubies;
    };
    std::vector<Reward> m_rewards;
    std::list<std::unique_ptr<PhotoJob>> m_photoJobs;
    size_t m_photoCount = 0;  // photos handed out so far, to go round the --photos folder
    bool m_cloudHandedBack = false;
    std::vector<int> m_browserPids;  // xdg-open launchers not yet collected
    online::OnlineService m_online;
};

}  // namespace desktop
