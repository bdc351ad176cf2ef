#pragma once
// A Mosquitto broker of our own for one test: the repository's configuration with its listener
// moved to a free loopback port, a fresh password file for the match makers' user with a random
// password, in a temporary folder; stopped (and the folder removed) at the end. Also starts and
// kills the other programs a test needs (the match maker, the bot) as child processes.

#include <filesystem>
#include <string>
#include <vector>

namespace onlinetest {

class ChildProcess {
public:
    ChildProcess() = default;
    // Starts `program` with `args`; standard error is appended to `errorFile`.
    ChildProcess(const std::string& program, const std::vector<std::string>& args, const std::string& errorFile);
    ~ChildProcess();
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    bool running() const { return m_pid > 0; }
    // True (and no longer running) when the program has ended by itself.
    bool exited();
    // SIGKILL, as a crash would end it.
    void kill();
    // Waits for the end; the exit status (-1 when it did not exit normally).
    int wait();
    // SIGTERM and wait for the end.
    void stop();

private:
    int m_pid = -1;
};

class TestBroker {
public:
    TestBroker();
    ~TestBroker();
    bool ok() const { return m_broker.running() && m_port > 0; }
    int port() const { return m_port; }
    std::string address() const { return "127.0.0.1:" + std::to_string(m_port); }
    const std::string& password() const { return m_password; }
    const std::filesystem::path& dir() const { return m_dir; }
    std::string passwordFile() const { return (m_dir / "match.password").string(); }
    // Starts a match maker against this broker and waits until it reads the lobby.
    ChildProcess startMatchMaker();
    // Starts a bot placing a piece every `pace` seconds, in the lobby's room `room` when one is given.
    ChildProcess startBot(double pace, const std::string& room = "");
    void stop() { m_broker.stop(); }

private:
    std::filesystem::path m_dir;
    int m_port = -1;
    std::string m_password;
    int m_makers = 0;
    ChildProcess m_broker;
};

// A free loopback TCP port (bound and released again).
int freePort();
// True once something accepts connections on the loopback port (waits up to `seconds`).
bool waitForPort(int port, double seconds);

}  // namespace onlinetest
