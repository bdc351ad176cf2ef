/*
 * Runs the program as a child process on a prepared command file, collects its output and splits
 * it into reply lines, inside a temporary directory that each test can own. The JSON helpers then
 * read single replies.
 */
#include "DriverProcess.h"

#include "RunnerProcess.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace testsupport {

TempDir::TempDir(const std::string& name)
    : m_path(fs::temp_directory_path() / ("tilvanor_test_" + name + "_" + std::to_string(::getpid()))) {
    fs::remove_all(m_path);
    fs::create_directories(m_path);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error-code form does not throw on a failed removal; an exception leaving a destructor
    // would end the test program.
    fs::remove_all(m_path, ec);
}

DriverRun runDriver(const fs::path& dir, const std::string& options, const std::vector<std::string>& commands) {
    fs::create_directories(dir);
    // The commands go in from a file, so the runner never waits on a full pipe while its replies
    // are still unread.
    const fs::path script = dir / "commands.txt";
    {
        std::ofstream out(script);
        for (const auto& c : commands) out << c << "\n";
    }
    DriverRun run;
    const RunnerProcess p = startRunner(dir, options, script);
    // A failed start returns no replies and the default status -1.
    if (p.pid < 0) return run;
    std::string all;
    char buf[1 << 16];
    // Zero means the output has ended. An interrupted read is repeated; another error keeps what
    // has arrived.
    for (ssize_t n; (n = ::read(p.output, buf, sizeof buf)) != 0;) {
        if (n > 0)
            all.append(buf, static_cast<size_t>(n));
        else if (errno != EINTR)
            break;
    }
    ::close(p.output);
    // Waiting comes after draining, since a runner blocked on a full pipe would never exit.
    run.status = waitRunner(p.pid);
    std::istringstream lines(all);
    for (std::string line; std::getline(lines, line);) run.replies.push_back(line);
    return run;
}

Json::Value parseJson(const std::string& text) {
    Json::Value v;
    Json::CharReaderBuilder b;
    std::string errs;
    std::istringstream in(text);
    EXPECT_TRUE(Json::parseFromStream(b, in, &v, &errs)) << errs << " in " << text.substr(0, 200);
    return v;
}

const Json::Value* findNode(const Json::Value& tree, const std::string& type, int tag) {
    for (const auto& n : tree["nodes"])
        if (n["type"].asString() == type && n["tag"].asInt() == tag) return &n;
    return nullptr;
}

}  // namespace testsupport
