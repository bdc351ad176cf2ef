/*
 * Builds the runner's command line, connects its standard streams, forks and executes it, and
 * later reaps it. The caller of startRunner owns the returned descriptors and must close them, and
 * each started pid needs one waitRunner call to collect its status.
 */
#include "RunnerProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace fs = std::filesystem;

namespace testsupport {

std::vector<std::string> runnerArguments(const fs::path& dir, const std::string& options) {
    std::vector<std::string> args = {TILVANOR_BIN, "--headless"};
    if (options.find("--write-dir") == std::string::npos) {
        args.push_back("--write-dir");
        args.push_back((dir / "data").string());
    }
    if (options.find("--screenshots") == std::string::npos) {
        // TILVANOR_TEST_SHOTS keeps the screenshots of a run somewhere to look at them.
        const char* keep = std::getenv("TILVANOR_TEST_SHOTS");
        args.push_back("--screenshots");
        args.push_back(keep && *keep ? std::string(keep) : (dir / "shots").string());
    }
    // Words are split at whitespace with no quoting, so an option's value, such as a path, cannot
    // contain a space.
    std::istringstream words(options);
    for (std::string w; words >> w;) args.push_back(w);
    args.push_back("--script");
    args.push_back("-");
    return args;
}

RunnerProcess startRunner(const fs::path& dir, const std::string& options, const fs::path& inputFile) {
    fs::create_directories(dir);
    std::vector<std::string> args = runnerArguments(dir, options);
    const std::string errors = (dir / "stderr.txt").string();

    RunnerProcess p;
    int toChild[2] = {-1, -1};
    int fromChild[2];
    // With an input file no pipe is made and both ends stay -1, which the later checks rely on.
    if (inputFile.empty() && ::pipe(toChild) != 0) return p;
    if (::pipe(fromChild) != 0) {
        if (toChild[0] >= 0) {
            ::close(toChild[0]);
            ::close(toChild[1]);
        }
        return p;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = inputFile.empty() ? toChild[0] : ::open(inputFile.c_str(), O_RDONLY);
        // _exit leaves alone the stdio buffers copied from the parent, which exit would write a
        // second time. A failure here or in execv reaches the caller as exit status 127, not as a
        // pid of -1.
        if (in < 0) ::_exit(127);
        ::dup2(in, 0);
        ::dup2(fromChild[1], 1);
        // Runs that share a directory add to one log; if it cannot be opened, the inherited
        // standard error stays in use.
        const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (err >= 0) ::dup2(err, 2);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Every descriptor but the three standard ones closes on exec, so the runner never holds
        // a test's other pipes open.
        for (int fd = 3; fd < 1024; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // The parent must drop its copy of the output's write end, or reading that output would never
    // reach its end.
    if (toChild[0] >= 0) ::close(toChild[0]);
    ::close(fromChild[1]);
    if (pid < 0) {
        if (toChild[1] >= 0) ::close(toChild[1]);
        ::close(fromChild[0]);
        return p;
    }
    p.pid = pid;
    p.input = toChild[1];
    p.output = fromChild[0];
    return p;
}

int waitRunner(int pid, bool signalled) {
    int status = 0;
    // A pid can be reaped only once, so a second call for it gives -1.
    if (::waitpid(pid, &status, 0) != pid) return -1;
    if (signalled) return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testsupport
