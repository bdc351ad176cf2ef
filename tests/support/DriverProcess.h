#pragma once
// Runs `tilvanor --headless --script -` with a list of driver commands and hands back its reply
// lines, plus small readers for the JSON replies. Used by every end-to-end test.

#include <json/json.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct DriverRun {
    std::vector<std::string> replies;  // one line per command
    int status = -1;                   // the process's exit status (0 on success)
};

// A fresh directory under the system's temp folder, removed again at the end of the test.
class TempDir {
public:
    explicit TempDir(const std::string& name);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Feeds the commands to the runner's standard input. `options` go on the command line after
// --headless; the writable directory is DIR/data and screenshots go to DIR/shots unless the
// options say otherwise; standard error is appended to DIR/stderr.txt.
DriverRun runDriver(const std::filesystem::path& dir, const std::string& options,
                    const std::vector<std::string>& commands);

// Parses a JSON reply; a parse failure is a test failure.
Json::Value parseJson(const std::string& text);

// The first node of the tree with the type and tag, or nullptr.
const Json::Value* findNode(const Json::Value& tree, const std::string& type, int tag);

}  // namespace testsupport
