/*
 * Runs a private Mosquitto broker and the programs that talk to it as child processes.
 * ChildProcess owns one pid: a positive m_pid means a child not yet reaped, and kill(), wait(),
 * stop() and a successful exited() reap it and set m_pid back to -1. The TestBroker constructor
 * writes the password files and the configuration first, then starts the broker and polls its
 * port, because the broker reads those files as it starts. Match makers and bots are handed to the
 * caller, who owns them and ends them by destroying the object.
 */
#include "TestBroker.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <thread>

namespace onlinetest {

namespace {

std::string findBroker() {
    for (const char* path : {"/usr/sbin/mosquitto", "/usr/bin/mosquitto", "/usr/local/sbin/mosquitto"})
        if (access(path, X_OK) == 0) return path;
    // The bare name leaves the search to execvp, which looks through PATH.
    return "mosquitto";
}

std::string randomPassword() {
    std::random_device device;
    std::string out;
    // Each digit carries 4 bits, so 24 of them give 96. Hex digits need no quoting in the password
    // file or as an argument.
    for (int i = 0; i < 24; ++i) out += "0123456789abcdef"[device() % 16];
    return out;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::string& errorFile) {
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    const pid_t pid = fork();
    if (pid == 0) {
        std::FILE* err = std::fopen(errorFile.c_str(), "a");
        if (err) dup2(fileno(err), 2);
        std::FILE* null = std::fopen("/dev/null", "r+");
        if (null) {
            dup2(fileno(null), 0);
            dup2(fileno(null), 1);
        }
        std::vector<char*> argv;
        // argv points into the strings of `all`, so `all` must stay unchanged until execvp has
        // taken over.
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // _exit skips the exit handlers and stream flushing inherited from the test process. A
        // program that cannot be started therefore shows up as a child that ended with status 127.
        _exit(127);
    }
    // If fork fails this is -1, and the object counts as not running.
    m_pid = pid;
}

ChildProcess::~ChildProcess() {
    stop();
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept : m_pid(other.m_pid) {
    // Two objects with the same pid would both signal and reap it.
    other.m_pid = -1;
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        // The child held so far is ended first; overwriting its pid would leave it running with no
        // owner.
        stop();
        m_pid = other.m_pid;
        other.m_pid = -1;
    }
    return *this;
}

void ChildProcess::kill() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    // Reaping removes the zombie. Until then the system cannot reuse the pid, so the signal above
    // cannot hit a stranger.
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

bool ChildProcess::exited() {
    if (m_pid <= 0) return true;
    // WNOHANG returns 0 while the child still runs. The exit status is dropped here, so a later
    // wait() returns -1.
    if (waitpid(m_pid, nullptr, WNOHANG) != m_pid) return false;
    m_pid = -1;
    return true;
}

int ChildProcess::wait() {
    if (m_pid <= 0) return -1;
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ChildProcess::stop() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    // A program that does not end within five seconds is killed.
    for (int i = 0; i < 500; ++i) {
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill();
}

int freePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname then tells which port it was. If either call
    // fails the result stays -1.
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = -1;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(s);
    return port;
}

bool waitForPort(int port, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (std::chrono::steady_clock::now() < end) {
        // Every try uses a new socket, since one whose connect failed cannot portably be used
        // again.
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        const bool up = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        close(s);
        if (up) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TestBroker::TestBroker() {
    static std::atomic<int> counter{0};
    // The pid separates test processes running side by side, the counter separates brokers within
    // one process. An old folder under the same name is cleared first.
    m_dir = std::filesystem::temp_directory_path() /
            ("tilvanor-broker-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);

    m_password = randomPassword();
    {
        std::ofstream out(passwordFile());
        out << m_password << "\n";
    }
    std::filesystem::permissions(passwordFile(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::string brokerPasswords = (m_dir / "mosquitto.passwd").string();
    {
        ChildProcess make("mosquitto_passwd", {"-b", "-c", brokerPasswords, "tilvanor-match", m_password},
                          (m_dir / "stderr.txt").string());
        // The broker needs the finished password file, so the tool must have ended before the
        // first start.
        make.wait();
    }

    // A free port can be taken by another test's broker before ours binds it; ours then exits
    // while the port answers for the other one. Such a start is retried on a new port.
    for (int attempt = 0; attempt < 5; ++attempt) {
        m_port = freePort();
        std::ifstream in(std::string(TV_SOURCE_DIR) + "/config/mosquitto.conf");
        std::ostringstream conf;
        std::string line;
        while (std::getline(in, line)) {
            // rfind with position 0 is a prefix test. Lines that match none of the three prefixes
            // are copied unchanged.
            if (line.rfind("listener ", 0) == 0)
                line = "listener " + std::to_string(m_port) + " 127.0.0.1";
            else if (line.rfind("password_file ", 0) == 0)
                line = "password_file " + brokerPasswords;
            else if (line.rfind("acl_file ", 0) == 0)
                line = std::string("acl_file ") + TV_SOURCE_DIR + "/config/mosquitto.acl";
            conf << line << "\n";
        }
        const std::string confFile = (m_dir / "mosquitto.conf").string();
        std::ofstream(confFile) << conf.str();
        m_broker = ChildProcess(findBroker(), {"-c", confFile}, (m_dir / "broker.txt").string());
        const bool up = waitForPort(m_port, 5.0);
        // Gives a broker that could not bind its port time to exit, so that exited() notices it.
        // After five failed attempts m_broker is stopped and ok() is false.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (up && !m_broker.exited()) return;
        m_broker.stop();
    }
}

TestBroker::~TestBroker() {
    m_broker.stop();
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    if (!std::getenv("TILVANOR_KEEP_BROKER")) std::filesystem::remove_all(m_dir, ec);
}

ChildProcess TestBroker::startMatchMaker() {
    // A log per match maker, because the ready text of an earlier one would end the wait below at
    // once.
    const std::filesystem::path log = m_dir / ("match" + std::to_string(m_makers++) + ".txt");
    ChildProcess maker(TILVANOR_MATCH_BIN, {"--online", address(), "--password-file", passwordFile()}, log.string());
    // Ready once it says so (it has subscribed by then); a join sent earlier would reach nobody.
    for (int i = 0; i < 500; ++i) {
        // The log is read afresh each round. After about five seconds the wait gives up and the
        // child is returned all the same.
        std::ifstream in(log);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.find("pairing players") != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return maker;
}

ChildProcess TestBroker::startBot(double pace, const std::string& room) {
    std::vector<std::string> args = {"--online", address(), "--pace", std::to_string(pace)};
    if (!room.empty()) args.insert(args.end(), {"--room", room});
    return ChildProcess(TILVANOR_BOT_BIN, args, (m_dir / "bot.txt").string());
}

}  // namespace onlinetest
