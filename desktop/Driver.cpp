/*
 * Runs a small line-based command language against the runner and answers each command with "ok",
 * JSON or a text starting with "error: ". run reads the lines and execute splits each one and
 * calls the handler stored under its first word. Handlers that take time run whole frames before
 * they return, so the next command starts after them. A script stops at its first error, while an
 * interactive session goes on.
 */
#include "desktop/Driver.h"

#include "desktop/JsonText.h"
#include "desktop/Runner.h"
#include "desktop/TreeJson.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneManager.h"
#include "engine/nodes/Scene.h"
#include "engine/storage/FileWriter.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>

namespace desktop {

namespace {

// Exponents and hexadecimal pass, so "1e3" is 1000 and "0x10" is 16. "5px" fails because parsing
// stops early; "inf", "nan" and the overflowing "1e999" fail as not finite. A failed call may
// still have written to out.
bool toNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // The whole word must be the number: "5\0junk" is not 5.
    return end == text.c_str() + text.size() && std::isfinite(out);
}

// run recognises a failed command by this very prefix, so the two must change together.
std::string error(const std::string& text) {
    return "error: " + text;
}

// Reads `count` numbers from args[1..]; false when any is missing or not a number.
bool numbers(const std::vector<std::string>& args, size_t count, std::vector<double>& out) {
    // args[0] is the command's name, hence the extra one. Surplus words are accepted, which lets
    // drag read its optional duration itself.
    if (args.size() < count + 1) return false;
    out.resize(count);
    for (size_t i = 0; i < count; ++i)
        if (!toNumber(args[i + 1], out[i])) return false;
    return true;
}

// At 60 frames a second, 0.3 s is 18 frames; 0.008 s rounds down to none, so such a wait runs no
// frame.
int framesFor(double seconds) {
    return static_cast<int>(std::lround(seconds * 60.0));
}

}  // namespace

// Words are split at white space and there is no quoting. A # starts a comment only at the
// beginning of a word: "5#3" stays one word.
std::vector<std::string> splitCommand(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) {
        if (w[0] == '#') break;
        words.push_back(w);
    }
    return words;
}

// The handlers keep a reference to the runner, and quit keeps a pointer to this driver, so both
// must stay in place as long as commands can run.
Driver::Driver(Runner& runner) : m_runner(runner) {
    auto& r = m_runner;
    addCommand("wait", [&r](const auto& a) {
        std::vector<double> n;
        if (!numbers(a, 1, n) || n[0] < 0) return error("wait needs SECONDS >= 0");
        r.runFrames(framesFor(n[0]));
        return std::string("ok");
    });
    addCommand("frames", [&r](const auto& a) {
        std::vector<double> n;
        if (!numbers(a, 1, n) || n[0] < 0 || n[0] != std::floor(n[0])) return error("frames needs a whole N >= 0");
        r.runFrames(static_cast<int>(n[0]));
        return std::string("ok");
    });
    // The finger stays down between commands, so down, wait and up together make a long press.
    addCommand("down", [&r](const auto& a) {
        std::vector<double> p;
        if (!numbers(a, 2, p)) return error("down needs X Y");
        r.touchDown({static_cast<float>(p[0]), static_cast<float>(p[1])});
        return std::string("ok");
    });
    addCommand("move", [&r](const auto& a) {
        std::vector<double> p;
        if (!numbers(a, 2, p)) return error("move needs X Y");
        if (!r.touchMove({static_cast<float>(p[0]), static_cast<float>(p[1])})) return error("move without down");
        return std::string("ok");
    });
    addCommand("up", [&r](const auto& a) {
        std::vector<double> p;
        if (!numbers(a, 2, p)) return error("up needs X Y");
        if (!r.touchUp({static_cast<float>(p[0]), static_cast<float>(p[1])})) return error("up without down");
        return std::string("ok");
    });
    addCommand("tap", [&r](const auto& a) {
        std::vector<double> p;
        if (!numbers(a, 2, p)) return error("tap needs X Y");
        const engine::Vec2 at{static_cast<float>(p[0]), static_cast<float>(p[1])};
        r.touchDown(at);
        // The press lasts one frame. No frame runs after the release, so anything that needs one
        // waits for the next command that runs frames.
        r.runFrames(1);
        r.touchUp(at);
        return std::string("ok");
    });
    addCommand("drag", [&r](const auto& a) {
        std::vector<double> p;
        if (!numbers(a, 4, p)) return error("drag needs X1 Y1 X2 Y2 [SECONDS]");
        double seconds = 0.3;
        if (a.size() > 5 && (!toNumber(a[5], seconds) || seconds < 0)) return error("drag SECONDS must be >= 0");
        const engine::Vec2 from{static_cast<float>(p[0]), static_cast<float>(p[1])};
        const engine::Vec2 to{static_cast<float>(p[2]), static_cast<float>(p[3])};
        // At least one step, so a duration of 0 still moves the finger and the division below is
        // never by zero.
        const int steps = std::max(1, framesFor(seconds));
        r.touchDown(from);
        for (int i = 1; i <= steps; ++i) {
            r.runFrames(1);
            // With the default 18 steps, a drag from x = 0 to 180 moves 10 a frame, and the last
            // step has t = 1, the end point. The frame runs before each move, so the press gets a
            // frame of its own before the finger leaves its start.
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            r.touchMove(from + (to - from) * t);
        }
        r.touchUp(to);
        return std::string("ok");
    });
    addCommand("back", [&r](const auto&) {
        r.backKey();
        return std::string("ok");
    });
    addCommand("background", [&r](const auto&) {
        r.enterBackground();
        return std::string("ok");
    });
    addCommand("foreground", [&r](const auto&) {
        r.enterForeground();
        return std::string("ok");
    });
    addCommand("shot", [&r](const auto& a) {
        // Surplus words are refused here, since a name with a space would otherwise be cut short
        // unnoticed.
        if (a.size() != 2) return error("shot needs NAME");
        std::string why;
        if (!r.screenshot(a[1], why)) return error(why);
        return std::string("ok");
    });
    addCommand("tree", [](const auto&) {
        return treeJson(engine::SceneManager::instance().runningScene(),
                        static_cast<double>(engine::Clock::instance().monotonicMs()) / 1000.0);
    });
    addCommand("frames-stats", [](const auto&) {
        const engine::FrameStats stats = engine::SceneManager::instance().takeFrameStats();
        // Microseconds are enough and keep the reply short.
        const double ms = std::round(stats.longestMs * 1000.0) / 1000.0;
        return "{\"frames\": " + std::to_string(stats.frames) + ", \"longest_ms\": " + jsonNumber(ms) +
               ", \"scene\": " + jsonString(stats.scene) + "}";
    });
    // The game's state and host commands are added by the game's own driver glue; until then
    // they answer with a clear error.
    for (const char* reserved : {"globals", "host", "hostlog"}) {
        const std::string name = reserved;
        addCommand(name, [name](const auto&) { return error(name + " is not available in this build"); });
    }
    // Only sets the flag: run still prints this reply, then stops before it reads another line.
    addCommand("quit", [this](const auto&) {
        m_quit = true;
        return std::string("ok");
    });
}

// A later registration under the same name replaces the earlier one, which is how the reserved
// commands can be filled in.
void Driver::addCommand(const std::string& name, Handler handler) {
    m_commands[name] = std::move(handler);
}

// An empty reply means a blank or comment line, which run passes over. An unknown command is
// reported as such even after the game has ended; of the known ones, only quit still works then.
std::string Driver::execute(const std::string& line) {
    // A NUL would end every word early in the C functions that read numbers and names, so a
    // command holding one means something else than it shows; it is refused whole.
    if (line.find('\0') != std::string::npos) return error("the command holds a NUL byte");
    const std::vector<std::string> words = splitCommand(line);
    if (words.empty()) return "";
    auto it = m_commands.find(words[0]);
    if (it == m_commands.end()) return error("unknown command '" + words[0] + "'");
    if (m_runner.finished() && words[0] != "quit") return error("the game has ended");
    return it->second(words);
}

// Returns 1 when a script command fails, and 0 at quit or at the end of the input. Blank and
// comment lines are counted too, so the reported number matches the script.
int Driver::run(std::istream& in, bool interactive) {
    std::string line;
    int lineNumber = 0;
    while (!m_quit && std::getline(in, line)) {
        ++lineNumber;
        const std::string reply = execute(line);
        if (reply.empty()) continue;
        // A reply means the command's effects are done, the saves it made on the disk included.
        engine::FileWriter::instance().flush();
        std::cout << reply << std::endl;
        if (!interactive && reply.rfind("error: ", 0) == 0) {
            std::cerr << "tilvanor: script line " << lineNumber << ": " << reply << std::endl;
            return 1;
        }
    }
    return 0;
}

}  // namespace desktop
