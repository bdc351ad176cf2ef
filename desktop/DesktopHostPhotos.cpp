/*
 * Brings a photo from a folder or a file chooser into the game as two PNGs, with one worker thread
 * for each request. requestPhoto picks the source and queues a job; its worker reads, fits and
 * encodes the image, waits at the job's gate, then calls the entry points. The gate of a windowed
 * job is open before its thread starts, that of a headless one opens in waitForDuePhotos.
 * collectPhotos joins finished workers, shows refusals as toasts and drops the jobs; the
 * destructor cancels whatever is left.
 */
#include "desktop/DesktopHostPhotos.h"

#include "bridge/HostEntryPoints.h"
#include "desktop/PhotoDecoder.h"
#include "desktop/PhotoFit.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/render/ImageDecoder.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

extern char** environ;

namespace desktop {

namespace {

namespace fs = std::filesystem;

// The regular files of the folder, by name.
std::vector<std::string> photoFiles(const std::string& dir) {
    std::vector<std::string> files;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives no entries instead of an
    // exception, and the caller sees an empty list.
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file(ec)) files.push_back(entry.path().string());
    // Directory order is unspecified; sorting makes the same request pick the same file on every
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

// An installed graphical file chooser ("zenity" or "kdialog") found on PATH, or "".
std::string findChooser() {
    const char* path = std::getenv("PATH");
    if (!path) return {};
    for (const char* program : {"zenity", "kdialog"}) {
        std::string dirs = path;
        size_t start = 0;
        // For "/usr/bin:/bin" (13 characters) the entries end at 8 and 13, and start = 14 then
        // ends the loop. Empty entries are skipped, so the current directory is not searched
        // through them.
        while (start <= dirs.size()) {
            const size_t end = std::min(dirs.find(':', start), dirs.size());
            const std::string candidate = dirs.substr(start, end - start) + "/" + program;
            if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
            start = end + 1;
        }
    }
    return {};
}

const std::string kPhotoPatterns = "*.jpg *.JPG *.jpeg *.JPEG *.png *.PNG *.webp *.WEBP";

// Runs the chooser and returns the file picked, or "" when the player cancels. The command line
// is fixed; nothing from outside goes into it.
std::string runChooser(const std::string& program, std::atomic<int>& pidOut) {
    const bool zenity = fs::path(program).filename() == "zenity";
    std::vector<std::string> args =
        zenity ? std::vector<std::string>{program, "--file-selection", "--title=Choose a photo",
                                          "--file-filter=Images (JPEG, PNG, WebP) | " + kPhotoPatterns}
               : std::vector<std::string>{program, "--getopenfilename", ".", kPhotoPatterns};
    // The pointers lead into the strings of args, which must stay unchanged until the spawn; the
    // list has to end with a null.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (::pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (failed != 0) {
        ::close(out[0]);
        engine::logLine("cannot start the file chooser " + program);
        return {};
    }
    // Published while the chooser runs, so that cancelPhotoJob can end it from another thread and
    // so unblock the read below.
    pidOut = pid;
    std::string chosen;
    char buffer[512];
    // The read reaches end of file only because this process has closed its own write end; with
    // that still open, the loop would wait forever after the chooser exits.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) chosen.append(buffer, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pidOut = -1;
    // A chooser ended by a signal or exiting with a non-zero status counts as no choice, whatever
    // it printed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    while (!chosen.empty() && (chosen.back() == '\n' || chosen.back() == '\r')) chosen.pop_back();
    return chosen;
}

// An encoding failure is logged here and returned as an empty vector, which preparePhotoFile turns
// into a refusal.
std::vector<char> pngBytes(const engine::Image& image, const std::string& path) {
    std::string failure;
    const std::vector<uint8_t> png =
        engine::ImageDecoder::encodePng(image, failure, engine::ImageDecoder::PngEffort::Fast);
    if (png.empty()) engine::logLine("cannot encode the photo " + path + ": " + failure);
    return std::vector<char>(png.begin(), png.end());
}

}  // namespace

std::optional<PreparedPhoto> preparePhotoFile(const std::string& path, std::string& failure) {
    std::string why;
    std::optional<engine::Image> picture;
    {
        // The file's bytes and the decoded photo live only in this block.
        std::optional<std::vector<uint8_t>> bytes = PhotoDecoder::readFile(path, why);
        std::optional<DecodedPhoto> photo;
        if (bytes) photo = PhotoDecoder::decode(bytes->data(), bytes->size(), DesktopHost::kPictureSize, why);
        if (photo) {
            // The compressed bytes are no longer needed once decoded; dropping them before the fit
            // lowers the peak memory.
            bytes.reset();
            picture = fitCover(photo->image, DesktopHost::kPictureSize, DesktopHost::kPictureSize, photo->orientation);
        }
    }
    if (!picture) {
        failure = "Photo not imported: " + why + ".";
        engine::logLine("photo " + path + " refused: " + why);
        return std::nullopt;
    }
    // Made from the fitted 660 picture, which is already upright, so no orientation is passed.
    const engine::Image thumbnail = fitCover(*picture, DesktopHost::kThumbnailSize, DesktopHost::kThumbnailSize);
    PreparedPhoto prepared{pngBytes(*picture, path), pngBytes(thumbnail, path)};
    // One failed encoding refuses both, so the game never gets a picture without its thumbnail.
    if (prepared.picture.empty() || prepared.thumbnail.empty()) {
        failure = "Photo not imported: it could not be converted.";
        return std::nullopt;
    }
    return prepared;
}

// Runs on the job's thread. The photo's buffers are moved from, so a photo can be delivered only
// once; both byte objects live until the two calls have returned.
void deliverPhoto(int slot, PreparedPhoto& photo) {
    MemoryBytes picture(std::move(photo.picture));
    MemoryBytes thumbnail(std::move(photo.thumbnail));
    hostentry::picPngData(slot, picture, picture.length());
    hostentry::thumPngData(slot, thumbnail, thumbnail.length());
}

// May be called more than once. Cancelling sticks: a later release(false) does not undo it, and
// release(true) still stops a windowed job that has not yet passed the gate.
void DesktopHost::PhotoJob::release(bool cancel) {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_released = true;
        m_cancelled = m_cancelled || cancel;
    }
    m_wake.notify_all();
}

// The condition is tested before sleeping, so a release that came before the wait is not missed,
// and a spurious wake-up does not open the gate.
bool DesktopHost::PhotoJob::waitForRelease() {
    std::unique_lock<std::mutex> hold(m_lock);
    m_wake.wait(hold, [this] { return m_released; });
    return !m_cancelled;
}

// The order matters: a worker blocked reading from the chooser cannot reach the gate until the
// chooser ends, and the join would hang on a closed gate. The idle value -1 must not reach kill,
// where it means every process that may be signalled.
void cancelPhotoJob(DesktopHost::PhotoJob& job) {
    // Only the chooser this job started is ended, by its own process id.
    if (const int pid = job.chooserPid.load(); pid > 0) ::kill(pid, SIGTERM);
    job.release(true);
    if (job.worker.joinable()) job.worker.join();
}

// The port is cleared only if it is still this host, so one installed later stays. Workers hold
// plain pointers to their jobs, so each is joined before the list is emptied.
DesktopHost::~DesktopHost() {
    if (hostPort() == this) setHostPort(nullptr);
    for (auto& job : m_photoJobs) cancelPhotoJob(*job);
    m_photoJobs.clear();
}

// A given photo folder wins over the chooser, even with a window, and an empty one does not fall
// back to it. With 3 files, four requests take files 1, 2, 3 and 1 again. Without a source the
// request is only logged and no job is made.
void DesktopHost::requestPhoto(int slot, const char* source) {
    std::string file, chooser;
    if (!m_options.photos.empty()) {
        const std::vector<std::string> files = photoFiles(m_options.photos);
        if (files.empty()) {
            engine::logLine(std::string("host ") + source + ": no files in " + m_options.photos);
            return;
        }
        // Requests go round the folder's files in name order.
        file = files[m_photoCount++ % files.size()];
    } else if (!m_options.headless && !(chooser = findChooser()).empty()) {
        // The player picks a file in the chooser.
    } else {
        engine::logLine(std::string("host ") + source + ": no photo source; give --photos DIR");
        return;
    }
    engine::logLine(std::string("host ") + source + " for slot row " + std::to_string(slot) +
                    (file.empty() ? ": file chooser" : ": " + file));
    auto job = std::make_unique<PhotoJob>();
    // Counted in engine time: a request at 2000 ms is due at 2500 ms, however fast the worker is.
    job->dueMs = engine::Clock::instance().monotonicMs() + kPhotoDelayMs;
    if (!m_options.headless) job->release(false);
    PhotoJob* raw = job.get();
    // The thread uses the job through a plain pointer, which stays valid when the unique_ptr moves
    // into the list, and has its own copies of the strings.
    job->worker = std::thread([raw, slot, file, chooser] {
        const std::string path = file.empty() ? runChooser(chooser, raw->chooserPid) : file;
        std::optional<PreparedPhoto> photo;
        // A cancelled chooser gives an empty path and leaves the failure empty, so no toast
        // follows.
        if (!path.empty()) photo = preparePhotoFile(path, raw->failure);
        // The gate comes first even when there is no photo, so a headless refusal also shows at
        // its due frame.
        if (raw->waitForRelease() && photo) deliverPhoto(slot, *photo);
        raw->done = true;
    });
    m_photoJobs.push_back(std::move(job));
}

void DesktopHost::waitForDuePhotos() {
    const int64_t now = engine::Clock::instance().monotonicMs();
    for (const auto& job : m_photoJobs) {
        // A job joined here stays in the list until collectPhotos drops it, and joining it a
        // second time would throw.
        if (now < job->dueMs || !job->worker.joinable()) continue;
        job->release(false);
        job->worker.join();
    }
}

void DesktopHost::collectPhotos(bool waitForDue) {
    // A headless run hands a due delivery over at the same frame on every run; a window takes it
    // whenever its thread is done.
    if (waitForDue) waitForDuePhotos();
    const int64_t now = engine::Clock::instance().monotonicMs();
    for (auto it = m_photoJobs.begin(); it != m_photoJobs.end();) {
        PhotoJob& job = **it;
        // An unfinished job is left for a later call, so a slow photo does not hold up the frame
        // here.
        if (!job.done) {
            ++it;
            continue;
        }
        if (job.worker.joinable()) job.worker.join();
        // A refused photo changes nothing in the game; the player learns why.
        if (!job.failure.empty()) m_overlay.showToast(job.failure, now + kToastMs);
        // Destroying a thread that is still joinable ends the program, hence the join before the
        // job is erased.
        it = m_photoJobs.erase(it);
    }
}

}  // namespace desktop
