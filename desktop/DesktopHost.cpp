/*
 * Plays the phone's host for the game on a desktop. Calls from the game come in through
 * callStaticVoid() and callStaticText(), are recorded, and are looked up by class, name and
 * signature in one table whose action dispatch() carries out. Answers go back through the
 * hostentry functions: at once in start(), and from pump() for work that falls due later, such as
 * rewards, photos, online events and the saved progress. start() has to run first, since it
 * installs this object as the host port.
 */
#include "desktop/DesktopHost.h"

#include "BuildInfo.h"
#include "app/GameGlobals.h"
#include "bridge/HostEntryPoints.h"
#include "bridge/MoreEntryPoints.h"
#include "desktop/DesktopHostPhotos.h"
#include "desktop/online/OnlineProtocol.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/network/HttpUrl.h"
#include "engine/storage/FileWriter.h"
#include "engine/storage/Files.h"
#include "engine/storage/RegularFile.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace desktop {

namespace {

// Compared as text with the class name the consent code passes, so it has to stay equal to
// kGdprHostClass.
constexpr const char* kGdprClass = "com/quorvel/util/GdprManager";
constexpr const char* kTextResult = "()Ljava/lang/String;";
// Rubies and hints as two little-endian 32-bit values, then the star table.
constexpr size_t kCloudSaveSize = 8 + kStarInfoSize;

// Monotonic time, so changing the system clock neither hastens nor delays rewards and toasts.
int64_t nowMs() { return engine::Clock::instance().monotonicMs(); }

// Writes the lowest byte first whatever the machine's byte order: 300 becomes 2C 01 00 00. Going
// through uint32_t gives negative values a defined pattern, -1 being four FF bytes.
void putInt32(uint8_t* out, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The inverse of putInt32(). Each byte is widened to uint32_t before the shift, because a byte of
// 80 or more shifted by 24 would not fit in an int.
int32_t getInt32(const uint8_t* in) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in[i]) << (8 * i);
    return static_cast<int32_t>(v);
}

// A short form of the arguments for the log line.
std::string describe(const std::vector<HostArg>& args) {
    // Each argument brings its own leading space, so the result can follow the method name
    // directly: the number 3 and the text a give ` 3 "a"`. Byte arrays appear by size only.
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
    Log,         // links, analytics, achievements: written to the log
    Reward,      // a rewarded advertisement
    Photo,       // the gallery or the camera
    Progress,    // a progress report: (rubies, hints, table) or (x, rubies, hints, table)
    Toast,       // a toast
    BannerOn, BannerOff, MiddleOn, MiddleOff, FullOn,
    OpenUrl,     // a web page: shown as a toast, opened in the browser only with --open-links and a window
    Exit,
    Online,      // the online game service (OnlineService), also logged
};

// One row of the table below. `shows` defaults to an empty text and not to null, so dispatch() can
// look at its first character without a null test.
struct Method {
    const char* className;
    const char* name;
    const char* signature;
    Action action;
    // What a phone would do, shown as a toast; a text ending in a space is followed by the
    // call's text argument (the package of a store page). Empty: no toast.
    const char* shows = "";
};

// The signature is part of a row's key and also fixes which arguments dispatch() reads: an "(I)V"
// row has its number at index 0. Changing a signature or an action here therefore means checking
// the matching case there.
constexpr const char* A = kHostActivityClass;
const Method kMethods[] = {
    {A, "doGameCall", "(Ljava/lang/String;)V", Action::Log, "opens the store page of "},
    {A, "doHomepageCall", "()V", Action::Log, "opens the maker's homepage"},
    {A, "doFacebookQuorvel", "()V", Action::Log, "opens the maker's social page"},
    {A, "doYoutubeQuorvel", "()V", Action::Log, "opens the maker's video channel"},
    {A, "doEtcLink", "()V", Action::Log, "shares the game"},
    {A, "doReward", "(Ljava/lang/String;)V", Action::Reward, "plays a rewarded advertisement"},
    {A, "doGalleryCall", "(I)V", Action::Photo},
    {A, "doCameraCall", "(I)V", Action::Photo},
    {A, "doMultiPlayLogin", "()V", Action::Online, "signs in to the online game service"},
    {A, "doMultiPlayLogout", "()V", Action::Online, "signs out of the online game service"},
    {A, "doMultiQuickStart", "()V", Action::Online, "looks for an online opponent"},
    {A, "doMultiPlayStart", "()V", Action::Online},
    {A, "doMultiPlayEnd", "()V", Action::Online},
    {A, "doMultiMatchCnt", "(I)V", Action::Online},
    {A, "doMultiPlayResult", "(II[B)V", Action::Progress},
    {A, "doSinglePlayResult", "(III[B)V", Action::Progress},
    {A, "doChallengePlayResult1", "(I)V", Action::Log},
    {A, "doChallengePlayResult2", "(III[B)V", Action::Progress},
    {A, "doInfoChange", "(II[B)V", Action::Progress},
    {A, "doAchievePicLoad", "()V", Action::Log},
    {A, "doAchieveUnlock", "()V", Action::Log},
    {A, "doLeaderboards", "()V", Action::Log, "leaderboards"},
    {A, "doAchievement", "()V", Action::Log, "achievements"},
    {A, "doSelectPlayers", "()V", Action::Online, "picks friends to invite"},
    {A, "doInvitationInbox", "()V", Action::Online, "opens the invitation inbox"},
    {A, "doConnectTimeOut", "()V", Action::Online},
    {A, "doToastMessage", "(Ljava/lang/String;)V", Action::Toast},
    {A, "doBannerAdOn", "()V", Action::BannerOn},
    {A, "doBannerAdOff", "()V", Action::BannerOff},
    {A, "doMiddleAdOn", "()V", Action::MiddleOn},
    {A, "doMiddleAdOff", "()V", Action::MiddleOff},
    {A, "doFullAdOn", "()V", Action::FullOn},
    {A, "doGooanalytics", "(Ljava/lang/String;)V", Action::Log},
    {A, "doExit", "()V", Action::Exit},
    {kGdprClass, "gdpr_openUrl", "(Ljava/lang/String;)V", Action::OpenUrl},
};

// All three texts must match exactly, so a known name with another signature is not found. The
// pointer refers to the static table and stays valid; null means no such method.
const Method* findMethod(const std::string& className, const std::string& name, const std::string& signature) {
    for (const Method& m : kMethods)
        if (className == m.className && name == m.name && signature == m.signature) return &m;
    return nullptr;
}

// POSIX leaves this declaration to the program. It is passed to posix_spawnp() so that the browser
// launcher inherits the environment.
extern "C" char** environ;

// Connects the online service to the entry points through which the game hears from its host. The
// lambdas capture nothing, so the sink does not depend on the lifetime of any object here.
online::OnlineService::Sink onlineSink() {
    online::OnlineService::Sink sink;
    // The record is exactly two bytes, the code and then the value, so both have to fit in one
    // byte.
    sink.message = [](int code, int value) {
        MemoryBytes record(std::vector<char>{static_cast<char>(code), static_cast<char>(value)});
        hostentry::setGooPlayMessage(record);
    };
    sink.opponent = [](const std::string& country, int picture) {
        MemoryBytes c = MemoryBytes::text(country.c_str());
        hostentry::setGooPlayOppInfo(c, picture);
    };
    sink.rematch = [](int picture) { hostentry::setSelectIdx(picture); };
    return sink;
}

std::string onlineHost(const Options& o) {
    std::string host;
    int port = 0;
    return online::parseAddress(o.online, host, port) ? host : "127.0.0.1";
}

int onlinePort(const Options& o) {
    std::string host;
    int port = 0;
    return online::parseAddress(o.online, host, port) ? port : 1883;
}

}  // namespace

DesktopHost::DesktopHost(const Options& options)
    : m_options(options),
      m_online(onlineHost(options), onlinePort(options), options.room.empty() ? "-" : options.room,
               options.country.empty() ? "US" : options.country, onlineSink()) {
    // Opened for appending, so records of earlier runs stay. A failed open is only reported:
    // record() then skips the file and still keeps the calls in memory.
    if (!m_options.hostLog.empty()) {
        m_log.open(m_options.hostLog, std::ios::app);
        if (!m_log) engine::logLine("cannot open the host log " + m_options.hostLog);
    }
}

void DesktopHost::start() {
    // Installed before the game is told anything, so that a host call made in response already
    // arrives here.
    setHostPort(this);
    // The option wins over LANG, and LANG is passed on whole, for instance "ko_KR.UTF-8". With
    // neither set the language stays empty.
    std::string language = m_options.lang;
    if (language.empty())
        if (const char* env = std::getenv("LANG")) language = env;
    const std::string country = m_options.country.empty() ? "US" : m_options.country;
    const std::string version = m_options.version.empty() ? TILVANOR_VERSION : m_options.version;
    MemoryBytes c = MemoryBytes::text(country.c_str());
    MemoryBytes l = MemoryBytes::text(language.c_str());
    MemoryBytes v = MemoryBytes::text(version.c_str());
    hostentry::setCountryLangVername(c, l, v);
    // The installed games first: the catalogue's final check reads them.
    for (const std::string& package : m_options.installed) hostentry::NativeInstallPackage(package);
    if (!m_options.moreUrl.empty())
        hostentry::NativeMoreSet(std::string("AOS_PACKAGE"), std::string("webp"), country, std::string(kOwnPackage),
                                 m_options.moreUrl, m_options.moreLayout, 0);
}

void DesktopHost::openInBrowser(const std::string& url) {
    // Only web pages, handed over as one argument: the address cannot become a command or a file.
    if (const std::string problem = engine::httpUrlProblem(url); !problem.empty()) {
        engine::logLine("desktop host: not opening " + problem);
        return;
    }
    // posix_spawnp() takes an array of non-const char pointers, hence the two local strings. They
    // need to live only until it returns, as the new process has its own copy.
    std::string program = "xdg-open";
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        engine::logLine("desktop host: cannot start xdg-open for " + url);
        return;
    }
    // Kept so that pump() can collect the launcher's exit status.
    m_browserPids.push_back(pid);
}

void DesktopHost::pump() {
    // Read once, so that the rewards and the overlay are judged by the same moment within one
    // call.
    const int64_t now = nowMs();
    // Browser launchers end at once; collect them so that none lingers as a zombie.
    for (size_t i = 0; i < m_browserPids.size();) {
        // With WNOHANG the result is 0 while the launcher still runs. Its pid or -1 both mean
        // there is nothing left to wait for, so the entry goes. The index stays put after an erase
        // because the next entry has moved into its place.
        if (::waitpid(m_browserPids[i], nullptr, WNOHANG) != 0)
            m_browserPids.erase(m_browserPids.begin() + static_cast<long>(i));
        else
            ++i;
    }
    // Done on the first pump and not in start(). The flag is set before the call, so the save is
    // handed over once even if that call leads back here.
    if (!m_cloudHandedBack) {
        m_cloudHandedBack = true;
        handBackCloudSave();
    }
    for (size_t i = 0; i < m_rewards.size();) {
        if (now >= m_rewards[i].dueMs) {
            // The amount is copied and the entry removed before the game is told: if the game asks
            // for another reward in reply, the list grows, and a reference into it would no longer
            // be valid.
            const int rubies = m_rewards[i].rubies;
            m_rewards.erase(m_rewards.begin() + static_cast<long>(i));
            hostentry::setReward(rubies);
        } else {
            ++i;
        }
    }
    collectPhotos(m_options.headless);
    m_online.pump();
    m_overlay.expire(now);
}

void DesktopHost::record(const char* className, const char* method, const char* signature,
                         const std::vector<HostArg>& args) {
    // Runs before the lookup, so calls that match no method are recorded too. Time is kept in
    // seconds, 1500 ms becoming 1.5. std::endl flushes each line, so the log is complete up to the
    // last call if the process stops abruptly. The file is written first because the record is
    // then moved into the list.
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
    // Text results exist only for the consent class. Anything else gives nullopt, which the
    // consent calls turn into "". The default country "US" is not in the consent list, so a run
    // without a country option is not asked, while "DE" would be.
    if (std::strcmp(className, kGdprClass) != 0 || std::strcmp(signature, kTextResult) != 0) return std::nullopt;
    // The consent manager asks the device's country and language; they are the runner's options.
    if (std::strcmp(method, "gdpr_getCountry") == 0) return m_options.country.empty() ? "US" : m_options.country;
    if (std::strcmp(method, "gdpr_getLanguage") == 0) return m_options.lang.empty() ? "en" : m_options.lang;
    return std::nullopt;
}

bool DesktopHost::dispatch(const std::string& className, const std::string& method, const std::string& signature,
                           const std::vector<HostArg>& args) {
    // The result tells whether the host has the method, not whether its action succeeded: a
    // refused web address or an unkept progress report still returns true.
    const Method* m = findMethod(className, method, signature);
    if (!m) {
        // As on a device: a method the host does not declare with that signature is not found.
        engine::logOnce("desktop host: no method " + className + "." + method + " " + signature);
        return false;
    }
    const int64_t now = nowMs();
    if (m->shows[0] != 0) {
        std::string text = m->shows;
        if (text.back() == ' ' && !args.empty() && args[0].kind == HostArg::Kind::Text) text += args[0].utf8;
        m_overlay.showToast(text, now + kToastMs);
    }
    switch (m->action) {
    case Action::Log:
        engine::logLine("host " + method + describe(args));
        break;
    case Action::Reward:
        engine::logLine("host " + method + describe(args) + ": " + std::to_string(kRewardRubies) +
                        " rubies in a second");
        // Only queued here; pump() pays it out once the delay has passed, so the game is never
        // rewarded from inside its own request.
        m_rewards.push_back({now + kRewardDelayMs, kRewardRubies});
        break;
    case Action::Photo:
        // Both photo rows share this action, and the method name alone picks the source. at()
        // throws if the caller left the number out.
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
    case Action::OpenUrl:
        engine::logLine("host " + method + describe(args));
        m_overlay.showToast(args.at(0).utf8, now + kToastMs);
        // The toast appears in every run, but the browser needs both the option and a window, so a
        // headless run never starts another program.
        if (m_options.openLinks && !m_options.headless) openInBrowser(args.at(0).utf8);
        break;
    case Action::Exit:
        engine::SceneManager::instance().end();
        break;
    case Action::Online:
        engine::logLine("host " + method + describe(args));
        onlineCall(method, args);
        break;
    }
    return true;
}

// Used for writing and for reading back, so both always mean the same file. The default name is
// appended without a separator, so the writable path has to end with one.
std::string DesktopHost::cloudSavePath() const {
    if (!m_options.cloudSave.empty()) return m_options.cloudSave;
    return engine::Files::instance().writablePath() + kCloudSaveFile;
}

// A second choice by name, since the online rows share one action. Each of them has a branch here;
// a row added to the table without one would be logged and reported as found, yet do nothing.
void DesktopHost::onlineCall(const std::string& method, const std::vector<HostArg>& args) {
    if (method == "doMultiPlayLogin")
        m_online.login();
    else if (method == "doMultiPlayLogout")
        m_online.logout();
    else if (method == "doMultiQuickStart")
        m_online.quickStart();
    else if (method == "doSelectPlayers" || method == "doInvitationInbox")
        m_online.selectPlayers();
    else if (method == "doConnectTimeOut")
        m_online.connectTimeOut();
    else if (method == "doMultiMatchCnt")
        m_online.matchCount(args.at(0).number);
    else if (method == "doMultiPlayStart")
        m_online.playStart();
    else if (method == "doMultiPlayEnd")
        m_online.playEnd();
}

void DesktopHost::keepCloudSave(int32_t rubies, int32_t hints, const std::vector<uint8_t>& table) {
    // Protects the fixed layout: the copy below fills exactly the space after the two numbers, and
    // handBackCloudSave() accepts no other size. A report that fails this leaves the earlier save
    // as it was.
    if (table.size() != static_cast<size_t>(kStarInfoSize)) {
        engine::logLine("host progress report with a table of " + std::to_string(table.size()) + " bytes not kept");
        return;
    }
    std::vector<uint8_t> bytes(kCloudSaveSize);
    // Rubies take bytes 0 to 3, hints 4 to 7, and the star table starts at 8. handBackCloudSave()
    // reads the same offsets, so the two must change together.
    putInt32(bytes.data(), rubies);
    putInt32(bytes.data() + 4, hints);
    std::memcpy(bytes.data() + 8, table.data(), table.size());
    engine::FileWriter::instance().write(cloudSavePath(), bytes.data(), bytes.size());
}

void DesktopHost::handBackCloudSave() {
    // Only a regular file of at most the record's size: a directory, a FIFO or a link to a device
    // of that name is reported and ignored instead of stopping the start.
    const engine::FileRead file = engine::readRegularFile(cloudSavePath(), kCloudSaveSize);
    // No file is the normal state before any progress was kept, so it passes without a log line.
    if (file.status == engine::FileReadStatus::Missing) return;
    if (!file.ok()) {
        engine::logLine("cloud save " + cloudSavePath() + " cannot be read (" + file.reason() + "); ignored");
        return;
    }
    const std::vector<uint8_t>& bytes = file.bytes;
    // The read limit only stops files that are too long; a short one gets this far. The offsets 4
    // and 8 used below rely on the full size.
    if (bytes.size() != kCloudSaveSize) {
        engine::logLine("cloud save " + cloudSavePath() + " has " + std::to_string(bytes.size()) +
                        " bytes, not " + std::to_string(kCloudSaveSize) + "; ignored");
        return;
    }
    const uint8_t* raw = bytes.data();
    // The table is copied into a buffer of its own, without the eight bytes of numbers in front,
    // because the entry point takes those as separate values.
    MemoryBytes table(std::vector<char>(bytes.begin() + 8, bytes.end()));
    hostentry::setSavedData(getInt32(raw), getInt32(raw + 4), table, kStarInfoSize);
}

}  // namespace desktop
