// Proves that the saves survive a kill at any moment. A child process plays the game's part on a
// save directory: the launch's load step, then clears (bonus flags, stars, rubies, best times),
// purchases (hints, pictures, photo slots), imported photos and consent settings, each followed
// by the writes the game makes. The parent kills it with SIGKILL after a random delay, then
// checks every file the child ever wrote: it must be byte for byte the version before the write
// that was running, or the version that write was making, never anything else. The next child
// launches on what the kill left and must reach the end of its launch.
//
//   crash_safety [--kills N] [--jobs J] [--seed S] [--max-delay-ms M] [--dir DIR]
//
// The child reports over a pipe, before and after each write, the path, size and a hash of the
// bytes; a record is small enough to reach the pipe whole, so a kill never leaves half of one.

#include "app/GameGlobals.h"
#include "app/RubyCount.h"
#include "app/SaveFiles.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Files.h"
#include "engine/storage/RegularFile.h"
#include "engine/storage/Settings.h"
#include "game/ClearRewards.h"
#include "game/ClearSaves.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr int kReportFd = 3;

// ---- records between child and parent -------------------------------------------------------

enum RecordKind : uint8_t { kBegin = 'B', kDone = 'D', kLaunched = 'L' };

struct RecordHeader {
    uint8_t kind;
    uint8_t pad[3];
    uint32_t pathLength;
    uint64_t size;  // bytes of the file; for kLaunched the temporaries the launch removed
    uint64_t hash;
};

uint64_t fnv1a(const void* data, size_t size) {
    uint64_t h = 1469598103934665603ull;
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

void sendRecord(uint8_t kind, const std::string& path, uint64_t size, uint64_t hash) {
    RecordHeader h{kind, {0, 0, 0}, static_cast<uint32_t>(path.size()), size, hash};
    std::string record(reinterpret_cast<const char*>(&h), sizeof h);
    record += path;
    // One write of less than PIPE_BUF bytes: the pipe takes it whole or not at all.
    if (::write(kReportFd, record.data(), record.size()) != static_cast<ssize_t>(record.size())) std::_Exit(3);
}

void observeWrite(const std::string& path, const void* data, size_t size, bool done) {
    sendRecord(done ? kDone : kBegin, path, size, fnv1a(data, size));
}

// ---- the child: the game's writes --------------------------------------------------------------

constexpr int kHintPrice = 20;
constexpr int kPicturePrice = 30;

int randomPicture(std::mt19937& rng) {
    const int row = static_cast<int>(rng() % 110);
    return row < 10 ? row + 1 : row - 10 + 101;
}

void clearOnce(std::mt19937& rng) {
    const int i = levelByteIndex(randomPicture(rng), static_cast<int>(rng() % 4));
    const bool spin = rng() % 2, noGrid = rng() % 2;
    storeSingleClear(i, spin, noGrid);
    if (rng() % 4 == 0) {
        const ChallengeClear c =
            challengeClear(100 + rng() % 4000, ex_nChallengeBestTime, ex_cInfo[kInfoChallengeBonus]);
        if (c.bestTime != ex_nChallengeBestTime) {
            ex_nChallengeBestTime = c.bestTime;
            cleartimeWrite();
        }
        if (c.grantBonus) {
            ex_cInfo[kInfoChallengeBonus] = 1;
            infoWrite();
            ex_nRuby = addRubies(ex_nRuby, kChallengeBonusRubies);
            rubyhintWrite();
        }
    }
}

void purchaseOnce(std::mt19937& rng) {
    switch (rng() % 3) {
        case 0:  // ten hints
            if (ex_nRuby < kHintPrice) break;
            ex_nRuby -= kHintPrice;
            ex_nHint += 10;
            rubyhintWrite();
            break;
        case 1: {  // a locked picture or photo slot
            const int record = static_cast<int>(rng() % kStarRecords);
            if (ex_cStarInfo[record * 4] != kStarLocked || ex_nRuby < kPicturePrice) break;
            ex_nRuby -= kPicturePrice;
            rubyhintWrite();
            std::memset(&ex_cStarInfo[record * 4], record >= 260 ? kStarEmptySlot : 0, 4);
            starinfoWrite();
            break;
        }
        default: {  // a photo imported into slot 1..3, the largest file the game writes
            std::vector<char> png(20000 + rng() % 40000);
            for (char& c : png) c = static_cast<char>(rng());
            const int slot = 1 + static_cast<int>(rng() % 3);
            for (const char* prefix : {"pic_", "thum_"}) {
                const std::string path = std::string(getWritePath()) + prefix + std::to_string(slot) + ".png";
                file_write(path.c_str(), png.data(), static_cast<int>(prefix[0] == 'p' ? png.size() : png.size() / 8));
            }
            break;
        }
    }
}

int runChild(const std::string& dir, uint32_t seed) {
    engine::setLogSink([](const std::string&) {});
    engine::AtomicFile::setWriteObserver(observeWrite);
    engine::Files::instance().setWritablePath(dir);
    std::mt19937 rng(seed);

    loadSaveFiles();
    engine::Settings::instance().open(dir + "settings.xml");
    // The launch removed what earlier kills left; the parent counts them.
    sendRecord(kLaunched, "", 0, 0);
    for (;;) {
        switch (rng() % 8) {
            case 0:
            case 1:
            case 2:
                clearOnce(rng);
                break;
            case 3:
            case 4:
                purchaseOnce(rng);
                break;
            case 5:
                engine::Settings::instance().setString("GDPR_AGREE", std::to_string(rng() % 1000));
                break;
            case 6:
                ex_cInfo[kInfoSound] = static_cast<signed char>(rng() % 2);
                infoWrite();
                break;
            default:
                // A new launch in the same process: what a restart reads must be what was written.
                resetGameGlobals();
                engine::Files::instance().setWritablePath(dir);
                loadSaveFiles();
                break;
        }
    }
}

// ---- the parent: kill and check ----------------------------------------------------------------

struct Version {
    uint64_t size;
    uint64_t hash;
    bool operator==(const Version& o) const { return size == o.size && hash == o.hash; }
};

struct Tracked {
    std::optional<Version> current;  // the last version written whole (nothing: file absent)
    std::optional<Version> pending;  // the version a write was making when the child died
};

struct Totals {
    std::atomic<long> kills{0}, launches{0}, checkedFiles{0}, writesCut{0}, temporariesRemoved{0}, failures{0};
};

struct Worker {
    std::string self;
    std::string dir;
    std::mt19937 rng;
    int maxDelayMs;
    Totals& totals;
    std::map<std::string, Tracked> files;
    std::string buffer;

    void fail(const std::string& what) {
        ++totals.failures;
        static std::mutex lock;
        std::lock_guard<std::mutex> guard(lock);
        std::fprintf(stderr, "crash_safety: FAIL in %s: %s\n", dir.c_str(), what.c_str());
    }

    // Takes every whole record out of the buffer; true once the launch record came.
    bool consume(bool& launched) {
        while (buffer.size() >= sizeof(RecordHeader)) {
            RecordHeader h;
            std::memcpy(&h, buffer.data(), sizeof h);
            if (buffer.size() < sizeof h + h.pathLength) break;
            const std::string path = buffer.substr(sizeof h, h.pathLength);
            buffer.erase(0, sizeof h + h.pathLength);
            if (h.kind == kLaunched) {
                launched = true;
                ++totals.launches;
            } else if (h.kind == kBegin) {
                files[path].pending = Version{h.size, h.hash};
            } else if (h.kind == kDone) {
                Tracked& t = files[path];
                t.current = Version{h.size, h.hash};
                t.pending.reset();
            } else {
                fail("unknown record from the child");
                return false;
            }
        }
        return true;
    }

    void check() {
        for (auto& [path, t] : files) {
            ++totals.checkedFiles;
            const engine::FileRead r = engine::readRegularFile(path, size_t{1} << 24);
            std::optional<Version> onDisk;
            if (r.ok())
                onDisk = Version{r.bytes.size(), fnv1a(r.bytes.data(), r.bytes.size())};
            else if (r.status != engine::FileReadStatus::Missing)
                fail(path + ": " + r.reason());
            const bool isOld = onDisk == t.current;
            const bool isNew = t.pending && onDisk == t.pending;
            if (!isOld && !isNew)
                fail(path + " is neither its old nor its new version (" +
                     (onDisk ? std::to_string(onDisk->size) + " bytes" : std::string("missing")) + ")");
            if (t.pending) ++totals.writesCut;
            // What is on disk now is what the next launch starts from.
            t.current = onDisk;
            t.pending.reset();
        }
    }

    std::vector<std::string> temporariesLeft() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir, ec))
            if (e.path().filename().string().find(".tmp.") != std::string::npos) names.push_back(e.path().string());
        return names;
    }

    // One child: spawned, killed after a random delay (from its start, or from the end of its
    // launch so that kills also fall among the writes of play), then checked.
    void round(long index) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return fail("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], kReportFd);
        const std::string seed = std::to_string(rng());
        std::vector<std::string> args = {self, "--child", dir, seed};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        const std::vector<std::string> leftBefore = temporariesLeft();
        const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0) {
            ::close(fds[0]);
            return fail("cannot start the child");
        }

        const bool fromLaunch = index % 2 == 1;
        const auto delay = std::chrono::microseconds(rng() % (static_cast<unsigned>(maxDelayMs) * 1000 + 1));
        auto deadline = std::chrono::steady_clock::now() + (fromLaunch ? std::chrono::seconds(20) : delay);
        bool launched = false, ended = false;
        while (!ended) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() < 0) break;
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count()) + 1) > 0) {
                char chunk[8192];
                const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
                if (n <= 0) {
                    ended = true;
                    break;
                }
                buffer.append(chunk, static_cast<size_t>(n));
                const bool wasLaunched = launched;
                if (!consume(launched)) break;
                if (fromLaunch && launched && !wasLaunched) deadline = std::chrono::steady_clock::now() + delay;
            }
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Whatever the child reported before it died is still in the pipe.
        for (;;) {
            char chunk[8192];
            const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
            if (n <= 0) break;
            buffer.append(chunk, static_cast<size_t>(n));
        }
        ::close(fds[0]);
        consume(launched);
        buffer.clear();  // a record cut by the kill was never whole, so its write never began

        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
            fail("the child ended by itself (status " + std::to_string(status) + ")");
        if (fromLaunch && !launched) fail("a launch did not finish within 20 s");
        if (launched) {
            // The launch removes what earlier kills left behind.
            for (const std::string& stray : leftBefore)
                if (std::filesystem::exists(stray)) fail(stray + " outlived a launch");
            totals.temporariesRemoved += static_cast<long>(leftBefore.size());
        }
        ++totals.kills;
        check();
    }
};

int runParent(long kills, int jobs, uint32_t seed, int maxDelayMs, std::string base) {
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    if (base.empty())
        base = (std::filesystem::temp_directory_path() / ("tilvanor-crash-" + std::to_string(::getpid()))).string();
    Totals totals;
    std::vector<std::thread> threads;
    const auto start = std::chrono::steady_clock::now();
    for (int j = 0; j < jobs; ++j) {
        threads.emplace_back([&, j] {
            const std::string dir = base + "/job" + std::to_string(j) + "/";
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            Worker w{self, dir, std::mt19937(seed + static_cast<uint32_t>(j)), maxDelayMs, totals, {}, {}};
            for (long k = j; k < kills; k += jobs) w.round(k);
        });
    }
    for (std::thread& t : threads) t.join();
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "crash_safety: %ld kills, %ld launches finished, %ld file checks, %ld writes cut by a kill, "
        "%ld temporaries removed at launch, %ld failures (%.1f s)\n",
        totals.kills.load(), totals.launches.load(), totals.checkedFiles.load(), totals.writesCut.load(),
        totals.temporariesRemoved.load(), totals.failures.load(), seconds);
    return totals.failures.load() == 0 && totals.kills.load() == kills ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argv[2], static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)));
    long kills = 10000;
    int jobs = 4, maxDelayMs = 40;
    uint32_t seed = 1;
    std::string dir;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        const char* v = argv[i + 1];
        if (opt == "--kills")
            kills = std::atol(v);
        else if (opt == "--jobs")
            jobs = std::max(1, std::atoi(v));
        else if (opt == "--seed")
            seed = static_cast<uint32_t>(std::strtoul(v, nullptr, 10));
        else if (opt == "--max-delay-ms")
            maxDelayMs = std::max(0, std::atoi(v));
        else if (opt == "--dir")
            dir = v;
        else {
            std::fprintf(stderr,
                         "usage: crash_safety [--kills N] [--jobs J] [--seed S] [--max-delay-ms M] [--dir DIR]\n");
            return 2;
        }
    }
    return runParent(kills, jobs, seed, maxDelayMs, dir);
}
