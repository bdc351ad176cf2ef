/*
 * Runs the program at TILVANOR_BIN as a child process and talks to it over two pipes. The
 * constructor starts the child, send() writes one command and waits for one reply line, and
 * finish() or kill() closes both streams and reaps the child. Both then set m_pid to -1, so a
 * later call, including the destructor's, returns at once.
 */
#include "DriverSession.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

DriverSession::DriverSession(const fs::path& dir, const std::string& options) {
    fs::create_directories(dir);
    // TILVANOR_TEST_SHOTS keeps the screenshots of a run somewhere to look at them.
    const char* keep = std::getenv("TILVANOR_TEST_SHOTS");
    const std::string shots = keep && *keep ? std::string(keep) : (dir / "shots").string();
    std::vector<std::string> args = {TILVANOR_BIN,    "--headless", "--write-dir", (dir / "data").string(),
                                     "--screenshots", shots};
    std::istringstream words(options);
    for (std::string w; words >> w;) args.push_back(w);
    args.push_back("--script");
    args.push_back("-");
    const std::string errors = (dir / "stderr.txt").string();

    int toChild[2], fromChild[2];
    if (::pipe(toChild) != 0) return;
    if (::pipe(fromChild) != 0) {
        ::close(toChild[0]);
        ::close(toChild[1]);
        return;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(toChild[0], 0);
        ::dup2(fromChild[1], 1);
        // Appending lets several sessions in the same directory share one stderr.txt without
        // erasing earlier output.
        const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (err >= 0) ::dup2(err, 2);
        ::close(toChild[1]);
        ::close(fromChild[0]);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    if (pid < 0) {
        ::close(toChild[1]);
        ::close(fromChild[0]);
        return;
    }
    m_pid = pid;
    m_to = ::fdopen(toChild[1], "w");
    m_from = ::fdopen(fromChild[0], "r");
}

DriverSession::~DriverSession() {
    finish();
}

std::string DriverSession::send(const std::string& command) {
    if (!m_to || !m_from) return "";
    std::fputs((command + "\n").c_str(), m_to);
    // The stream to a pipe is buffered: unflushed, the command would stay here while the loop
    // below waits for its reply.
    std::fflush(m_to);
    std::string line;
    for (int c; (c = std::fgetc(m_from)) != EOF && c != '\n';) line.push_back(static_cast<char>(c));
    return line;
}

int DriverSession::finish() {
    if (m_pid <= 0) return -1;
    if (m_to) {
        std::fputs("quit\n", m_to);
        std::fclose(m_to);
        m_to = nullptr;
    }
    // End of file can arrive because the constructor closed this process's copy of the child's
    // write end.
    if (m_from) {
        // Drain the replies still on their way so the runner never blocks on a full pipe.
        while (std::fgetc(m_from) != EOF) {
        }
        std::fclose(m_from);
        m_from = nullptr;
    }
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
    // A normal exit gives its code, 127 if execv failed; death by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int DriverSession::kill() {
    if (m_pid <= 0) return -1;
    ::kill(m_pid, SIGKILL);
    for (FILE** f : {&m_to, &m_from})
        if (*f) {
            std::fclose(*f);
            *f = nullptr;
        }
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
    // Gives SIGKILL's number, or -1 if the child had already exited by itself.
    return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}
