/*
 * Keeps one child process and a buffered stream over each of its pipes, and trades one command
 * line for one reply line. Both finish calls and kill end by reaping the child and setting m_pid
 * to -1, so a later end call, the destructor's included, returns at once.
 */
#include "DriverSession.h"

#include "RunnerProcess.h"

#include <unistd.h>

#include <chrono>
#include <csignal>

namespace fs = std::filesystem;

DriverSession::DriverSession(const fs::path& dir, const std::string& options) {
    const testsupport::RunnerProcess p = testsupport::startRunner(dir, options);
    if (p.pid < 0) return;
    m_pid = p.pid;
    m_to = ::fdopen(p.input, "w");
    m_from = ::fdopen(p.output, "r");
}

DriverSession::~DriverSession() {
    finish();
}

std::string DriverSession::send(const std::string& command) {
    if (!m_to || !m_from) return "";
    std::fputs((command + "\n").c_str(), m_to);
    // Without the flush the command would stay in the buffer while the read below waits for its
    // reply.
    std::fflush(m_to);
    std::string line;
    for (int c; (c = std::fgetc(m_from)) != EOF && c != '\n';) line.push_back(static_cast<char>(c));
    return line;
}

int DriverSession::finish() {
    if (m_pid <= 0) return -1;
    if (m_to) std::fputs("quit\n", m_to);
    return awaitEnd();
}

double DriverSession::finishTimed() {
    if (m_pid <= 0 || !m_to || !m_from) return -1;
    send("quit");
    const auto replied = std::chrono::steady_clock::now();
    const int status = awaitEnd();
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - replied;
    return status == 0 ? spent.count() : -1;
}

int DriverSession::awaitEnd() {
    // Closing the input flushes a buffered quit and gives the runner its end of input, before the
    // drain below waits for the end of its output.
    if (m_to) {
        std::fclose(m_to);
        m_to = nullptr;
    }
    if (m_from) {
        // Drain the replies still on their way so the runner never blocks on a full pipe.
        while (std::fgetc(m_from) != EOF) {
        }
        std::fclose(m_from);
        m_from = nullptr;
    }
    const int status = testsupport::waitRunner(m_pid);
    m_pid = -1;
    return status;
}

int DriverSession::kill() {
    if (m_pid <= 0) return -1;
    ::kill(m_pid, SIGKILL);
    for (FILE** f : {&m_to, &m_from})
        if (*f) {
            std::fclose(*f);
            *f = nullptr;
        }
    // Gives 9 on Linux after the SIGKILL above, or -1 when the runner had already exited by
    // itself.
    const int signal = testsupport::waitRunner(m_pid, true);
    m_pid = -1;
    return signal;
}
