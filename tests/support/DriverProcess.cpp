#include "DriverProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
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

DriverRun runDriverThenKill(const fs::path& dir, const std::string& options, const std::vector<std::string>& commands) {
    fs::create_directories(dir);
    std::vector<std::string> args = {TILVANOR_BIN, "--headless"};
    if (options.find("--write-dir") == std::string::npos)
        args.insert(args.end(), {"--write-dir", (dir / "data").string()});
    if (options.find("--screenshots") == std::string::npos)
        args.insert(args.end(), {"--screenshots", (dir / "shots").string()});
    std::istringstream words(options);
    for (std::string w; words >> w;) args.push_back(w);
    args.insert(args.end(), {"--script", "-"});
    const std::string errors = (dir / "stderr.txt").string();

    DriverRun run;
    int toChild[2], fromChild[2];
    if (::pipe(toChild) != 0) return run;
    if (::pipe(fromChild) != 0) {
        ::close(toChild[0]);
        ::close(toChild[1]);
        return run;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(toChild[0], 0);
        ::dup2(fromChild[1], 1);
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
        return run;
    }
    FILE* to = ::fdopen(toChild[1], "w");
    FILE* from = ::fdopen(fromChild[0], "r");
    for (const std::string& c : commands) {
        std::fputs((c + "\n").c_str(), to);
        std::fflush(to);
        std::string line;
        int ch;
        while ((ch = std::fgetc(from)) != EOF && ch != '\n') line.push_back(static_cast<char>(ch));
        if (ch == EOF && line.empty()) break;
        run.replies.push_back(line);
    }
    ::kill(pid, SIGKILL);
    std::fclose(to);
    std::fclose(from);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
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
