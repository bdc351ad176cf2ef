#pragma once
// Starts `tilvanor --headless ... --script -` as a child process for the tests that drive the
// real runner, in the one way every such test and benchmark shares: the writable directory is
// DIR/data and screenshots go to DIR/shots (or to $TILVANOR_TEST_SHOTS when set) unless the
// options name their own, and standard error is appended to DIR/stderr.txt.

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// The runner's command line for a test directory and the options (words separated by spaces).
std::vector<std::string> runnerArguments(const std::filesystem::path& dir, const std::string& options);

struct RunnerProcess {
    int pid = -1;     // -1 when the process could not be started
    int input = -1;   // write end of the runner's standard input, or -1 when it reads a file
    int output = -1;  // read end of the runner's standard output
};

// Starts the runner. With `inputFile` empty its standard input is a pipe (`input`); otherwise it
// reads that file, so that a whole script can go in without a reader on the other end.
RunnerProcess startRunner(const std::filesystem::path& dir, const std::string& options,
                          const std::filesystem::path& inputFile = {});

// Waits for the process and returns its exit status (-1 when it did not exit normally); with
// `signalled` set, the signal that ended it instead.
int waitRunner(int pid, bool signalled = false);

}  // namespace testsupport
