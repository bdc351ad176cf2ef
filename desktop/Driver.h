#pragma once
// The automation driver: one command a line, each answered with one reply line (`ok`, a JSON
// object or `error: TEXT`). Tests, bug reports and benchmarks drive the game through it.

#include <functional>
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace desktop {

class Runner;

class Driver {
public:
    using Handler = std::function<std::string(const std::vector<std::string>& args)>;

    explicit Driver(Runner& runner);

    // Runs one command line and returns its reply ("" for blank and comment lines).
    std::string execute(const std::string& line);
    // Runs commands from a stream. Interactive: every command gets a reply and errors do not
    // stop the run. From a file: replies are printed too, and the first error ends the run.
    // Returns the exit status (0, or 1 after an error in a file).
    int run(std::istream& in, bool interactive);
    // Adds or replaces a command (the game's state and host commands plug in here).
    void addCommand(const std::string& name, Handler handler);
    bool quitRequested() const { return m_quit; }

private:
    Runner& m_runner;
    std::map<std::string, Handler> m_commands;
    bool m_quit = false;
};

// Splits a command line on blanks; a `#` outside a word starts a comment.
std::vector<std::string> splitCommand(const std::string& line);

}  // namespace desktop
