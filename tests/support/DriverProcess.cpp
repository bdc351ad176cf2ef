#include "DriverProcess.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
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
    fs::remove_all(m_path, ec);
}

DriverRun runDriver(const fs::path& dir, const std::string& options, const std::vector<std::string>& commands) {
    fs::create_directories(dir);
    const fs::path script = dir / "commands.txt";
    {
        std::ofstream out(script);
        for (const auto& c : commands) out << c << "\n";
    }
    std::string cmd = std::string(TILVANOR_BIN) + " --headless";
    if (options.find("--write-dir") == std::string::npos) cmd += " --write-dir " + (dir / "data").string();
    if (options.find("--screenshots") == std::string::npos) cmd += " --screenshots " + (dir / "shots").string();
    cmd += " " + options + " --script - < " + script.string() + " 2>>" + (dir / "stderr.txt").string();

    DriverRun run;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return run;
    std::string all;
    char buf[1 << 16];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) all.append(buf, n);
    const int status = pclose(p);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
