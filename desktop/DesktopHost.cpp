#include "desktop/DesktopHost.h"

#include "BuildInfo.h"
#include "app/GameGlobals.h"
#include "bridge/HostEntryPoints.h"
#include "desktop/DesktopHostPhotos.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Files.h"
#include "engine/storage/RegularFile.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace desktop {

namespace {

constexpr const char* kGdprClass = "com/quorvel/util/GdprManager";
constexpr const char* kTextResult = "()Ljava/lang/String;";
// Rubies and hints as two little-endian 32-bit values, then the star table.
constexpr size_t kCloudSaveSize = 8 + kStarInfoSize;

int64_t nowMs() { return engine::Clock::instance().monotonicMs(); }

void putInt32(uint8_t* out, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

int32_t getInt32(const uint8_t* in) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in[i]) << (8 * i);
    return static_cast<int32_t>(v);
}

// A short form of the arguments for the log line.
std::string describe(const std::vector<HostArg>& args) {
    std::string out;
    for (const HostArg& a : args) {
        out += ' ';
        switch (a.kind) {
        case HostArg::Kind::Int: out += std::to_string(a.number); break;
        case HostArg::Kind::Text: out += '"' + a.utf8 + '"'; break;
        case HostArg::Kind::Bytes: out += "[" + std::to_string(a.array.size()) + " bytes]"; break;
        }
    }
    return out;
}

// What the host does with a method, by name and signature, as the host activity declares it.
enum class Action {
    Log,         // links, analytics, the online service, achievements: written to the log
    Reward,      // a rewarded advertisement
    Photo,       // the gallery or the camera
    Progress,    // a progress report: (rubies, hints, table) or (x, rubies, hints, table)
    Toast,       // a toast
    BannerOn, BannerOff, MiddleOn, MiddleOff, FullOn,
    Exit,
};

struct Method {
    const char* className;
    const char* name;
    const char* signature;
    Action action;
};

constexpr const char* A = kHostActivityClass;
const Method kMethods[] = {
    {A, "doGameCall", "(Ljava/lang/String;)V", Action::Log},
    {A, "doHomepageCall", "()V", Action::Log},
    {A, "doFacebookQuorvel", "()V", Action::Log},
    {A, "doYoutubeQuorvel", "()V", Action::Log},
    {A, "doEtcLink", "()V", Action::Log},
    {A, "doReward", "(Ljava/lang/String;)V", Action::Reward},
    {A, "doGalleryCall", "(I)V", Action::Photo},
    {A, "doCameraCall", "(I)V", Action::Photo},
    {A, "doMultiPlayLogin", "()V", Action::Log},
    {A, "doMultiPlayLogout", "()V", Action::Log},
    {A, "doMultiQuickStart", "()V", Action::Log},
    {A, "doMultiPlayStart", "()V", Action::Log},
    {A, "doMultiPlayEnd", "()V", Action::Log},
    {A, "doMultiMatchCnt", "(I)V", Action::Log},
    {A, "doMultiPlayResult", "(II[B)V", Action::Progress},
    {A, "doSinglePlayResult", "(III[B)V", Action::Progress},
    {A, "doChallengePlayResult1", "(I)V", Action::Log},
    {A, "doChallengePlayResult2", "(III[B)V", Action::Progress},
    {A, "doInfoChange", "(II[B)V", Action::Progress},
    {A, "doAchievePicLoad", "()V", Action::Log},
    {A, "doAchieveUnlock", "()V", Action::Log},
    {A, "doLeaderboards", "()V", Action::Log},
    {A, "doAchievement", "()V", Action::Log},
    {A, "doSelectPlayers", "()V", Action::Log},
    {A, "doInvitationInbox", "()V", Action::Log},
    {A, "doConnectTimeOut", "()V", Action::Log},
    {A, "doToastMessage", "(Ljava/lang/String;)V", Action::Toast},
    {A, "doBannerAdOn", "()V", Action::BannerOn},
    {A, "doBannerAdOff", "()V", Action::BannerOff},
    {A, "doMiddleAdOn", "()V", Action::MiddleOn},
    {A, "doMiddleAdOff", "()V", Action::MiddleOff},
    {A, "doFullAdOn", "()V", Action::FullOn},
    {A, "doGooanalytics", "(Ljava/lang/String;)V", Action::Log},
    {A, "doExit", "()V", Action::Exit},
    {kGdprClass, "gdpr_openUrl", "(Ljava/lang/String;)V", Action::Log},
};

const Method* findMethod(const std::string& className, const std::string& name, const std::string& signature) {
    for (const Method& m : kMethods)
        if (className == m.className && name == m.name && signature == m.signature) return &m;
    return nullptr;
}

std::string cloudSavePath() { return engine::Files::instance().writablePath() + DesktopHost::kCloudSaveFile; }

}  // namespace

DesktopHost::DesktopHost(const Options& options) : m_options(options) {
    if (!m_options.hostLog.empty()) {
        m_log.open(m_options.hostLog, std::ios::app);
        if (!m_log) engine::logLine("cannot open the host log " + m_options.hostLog);
    }
}

void DesktopHost::start() {
    setHostPort(this);
    std::string language = m_options.lang;
    if (language.empty())
        if (const char* env = std::getenv("LANG")) language = env;
    const std::string country = m_options.country.empty() ? "US" : m_options.country;
    const std::string version = m_options.version.empty() ? TILVANOR_VERSION : m_options.version;
    MemoryBytes c = MemoryBytes::text(country.c_str());
    MemoryBytes l = MemoryBytes::text(language.c_str());
    MemoryBytes v = MemoryBytes::text(version.c_str());
    hostentry::setCountryLangVername(c, l, v);
}

void DesktopHost::pump() {
    const int64_t now = nowMs();
    if (!m_cloudHandedBack) {
        m_cloudHandedBack = true;
        handBackCloudSave();
    }
    for (size_t i = 0; i < m_rewards.size();) {
        if (now >= m_rewards[i].dueMs) {
            const int rubies = m_rewards[i].rubies;
            m_rewards.erase(m_rewards.begin() + static_cast<long>(i));
            hostentry::setReward(rubies);
        } else {
            ++i;
        }
    }
    collectPhotos(m_options.headless);
    m_overlay.expire(now);
}

void DesktopHost::record(const char* className, const char* method, const char* signature,
                         const std::vector<HostArg>& args) {
    HostCallRecord call{static_cast<double>(nowMs()) / 1000.0, className, method, signature, args};
    if (m_log.is_open()) m_log << hostCallJson(call) << std::endl;
    m_calls.push_back(std::move(call));
}

bool DesktopHost::callStaticVoid(const char* className, const char* method, const char* signature,
                                 const std::vector<HostArg>& args) {
    record(className, method, signature, args);
    return dispatch(className, method, signature, args);
}

std::optional<std::string> DesktopHost::callStaticText(const char* className, const char* method,
                                                       const char* signature) {
    record(className, method, signature, {});
    if (std::strcmp(className, kGdprClass) != 0 || std::strcmp(signature, kTextResult) != 0) return std::nullopt;
    // The consent manager asks the device's country and language; they are the runner's options.
    if (std::strcmp(method, "gdpr_getCountry") == 0) return m_options.country.empty() ? "US" : m_options.country;
    if (std::strcmp(method, "gdpr_getLanguage") == 0) return m_options.lang.empty() ? "en" : m_options.lang;
    return std::nullopt;
}

bool DesktopHost::dispatch(const std::string& className, const std::string& method, const std::string& signature,
                           const std::vector<HostArg>& args) {
    const Method* m = findMethod(className, method, signature);
    if (!m) {
        // As on a device: a method the host does not declare with that signature is not found.
        engine::logOnce("desktop host: no method " + className + "." + method + " " + signature);
        return false;
    }
    const int64_t now = nowMs();
    switch (m->action) {
    case Action::Log:
        engine::logLine("host " + method + describe(args));
        break;
    case Action::Reward:
        engine::logLine("host " + method + describe(args) + ": " + std::to_string(kRewardRubies) +
                        " rubies in a second");
        m_rewards.push_back({now + kRewardDelayMs, kRewardRubies});
        break;
    case Action::Photo:
        requestPhoto(args.at(0).number, method == "doCameraCall" ? "camera" : "gallery");
        break;
    case Action::Progress: {
        // (rubies, hints, table) or (stars or time, rubies, hints, table)
        const size_t first = args.size() == 4 ? 1 : 0;
        keepCloudSave(args.at(first).number, args.at(first + 1).number, args.at(first + 2).array);
        break;
    }
    case Action::Toast:
        m_overlay.showToast(args.at(0).utf8, now + kToastMs);
        break;
    case Action::BannerOn: m_overlay.setBanner(true); break;
    case Action::BannerOff: m_overlay.setBanner(false); break;
    case Action::MiddleOn: m_overlay.setMiddle(true); break;
    case Action::MiddleOff: m_overlay.setMiddle(false); break;
    case Action::FullOn: m_overlay.showFull(now + kFullAdMs); break;
    case Action::Exit:
        engine::SceneManager::instance().end();
        break;
    }
    return true;
}

void DesktopHost::keepCloudSave(int32_t rubies, int32_t hints, const std::vector<uint8_t>& table) {
    if (table.size() != static_cast<size_t>(kStarInfoSize)) {
        engine::logLine("host progress report with a table of " + std::to_string(table.size()) + " bytes not kept");
        return;
    }
    std::vector<uint8_t> bytes(kCloudSaveSize);
    putInt32(bytes.data(), rubies);
    putInt32(bytes.data() + 4, hints);
    std::memcpy(bytes.data() + 8, table.data(), table.size());
    engine::writeFileAtomically(cloudSavePath(), bytes.data(), bytes.size());
}

void DesktopHost::handBackCloudSave() {
    // Only a regular file of at most the record's size: a directory, a FIFO or a link to a device
    // of that name is reported and ignored instead of stopping the start.
    const engine::FileRead file = engine::readRegularFile(cloudSavePath(), kCloudSaveSize);
    if (file.status == engine::FileReadStatus::Missing) return;
    if (!file.ok()) {
        engine::logLine("cloud save " + cloudSavePath() + " cannot be read (" + file.reason() + "); ignored");
        return;
    }
    const std::vector<uint8_t>& bytes = file.bytes;
    if (bytes.size() != kCloudSaveSize) {
        engine::logLine("cloud save " + cloudSavePath() + " has " + std::to_string(bytes.size()) +
                        " bytes, not " + std::to_string(kCloudSaveSize) + "; ignored");
        return;
    }
    const uint8_t* raw = bytes.data();
    MemoryBytes table(std::vector<char>(bytes.begin() + 8, bytes.end()));
    hostentry::setSavedData(getInt32(raw), getInt32(raw + 4), table, kStarInfoSize);
}

}  // namespace desktop
