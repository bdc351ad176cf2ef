#pragma once
// The runner's headless driver as a conversation: commands go to its standard input one at a
// time and each reply line is read back before the next command is chosen, so a test can read
// the tree and decide where to touch next.

#include <cstdio>
#include <filesystem>
#include <string>

class DriverSession {
public:
    // Starts `tilvanor --headless --script -` with the options; the writable directory is
    // DIR/data, screenshots go to DIR/shots (or to $TILVANOR_TEST_SHOTS when set) and standard
    // error to DIR/stderr.txt.
    DriverSession(const std::filesystem::path& dir, const std::string& options);
    ~DriverSession();
    DriverSession(const DriverSession&) = delete;
    DriverSession& operator=(const DriverSession&) = delete;

    bool running() const { return m_pid > 0; }
    // Sends one command and returns its reply line ("" when the runner has gone).
    std::string send(const std::string& command);
    // Sends quit and returns the runner's exit status (-1 when it did not exit normally).
    int finish();
    // Sends quit, reads its reply and waits for the runner to end; returns the milliseconds from
    // the reply to the process reaped (negative when it did not exit normally).
    double finishTimed();
    // Ends the runner with SIGKILL, as a phone's system ends an app in the background: no quit,
    // no clean-up. Returns the signal that ended it (-1 when it was not running).
    int kill();

private:
    // Closes the runner's input, reads its output to the end and waits for it; its exit status.
    int awaitEnd();

    int m_pid = -1;
    FILE* m_to = nullptr;
    FILE* m_from = nullptr;
};
