// How soon a headless run ends after its reply to quit: from that reply to the process reaped,
// after a bare launch (the logo), a title visit and a 225-piece game, against the floor of a
// process that loads the runner's libraries, does nothing, and ends the same way in the same run.
// The runner's own cost is what its memory, threads and mappings add to that floor. Each case is
// 21 processes; the lines give each median, and its ratio to the floor's median.

#include "DriverSession.h"
#include "DriverWalk.h"

#include "BenchRatios.h"

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Each case runs this many processes, one a repetition, and reports their median.
constexpr int kRuns = 21;

// One floor process: started, told to end, timed from its last line to the process reaped.
double floorExitMs() {
    int toChild[2], fromChild[2];
    if (::pipe(toChild) != 0) return -1;
    if (::pipe(fromChild) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(toChild[0], 0);
        ::dup2(fromChild[1], 1);
        ::execl(TV_EXIT_FLOOR_CHILD, TV_EXIT_FLOOR_CHILD, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    auto readLine = [&] {
        std::string line;
        for (char c = 0; ::read(fromChild[0], &c, 1) == 1 && c != '\n';) line.push_back(c);
        return line;
    };
    double spent = -1;
    if (pid > 0 && readLine() == "ready" && ::write(toChild[1], "end\n", 4) == 4 && readLine() == "bye") {
        const auto replied = std::chrono::steady_clock::now();
        int status = 0;
        if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            spent = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - replied).count();
    } else if (pid > 0) {
        ::waitpid(pid, nullptr, 0);
    }
    ::close(toChild[1]);
    ::close(fromChild[0]);
    return spent;
}

void setTime(benchmark::State& state, double ms) {
    if (ms < 0) state.SkipWithError("the process did not end normally");
    state.SetIterationTime(ms / 1000.0);
}

void floorExits(benchmark::State& state) {
    for (auto _ : state) setTime(state, floorExitMs());
}

// A run of the runner walked by `walk` and then quit, in a directory of its own.
void runnerExits(benchmark::State& state, bool (*walk)(DriverSession&)) {
    for (auto _ : state) {
        const fs::path dir = fs::temp_directory_path() / ("tilvanor-exit-bench-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        testsupport::writePlayerSaves(dir / "data", 300, 3);
        double ms = -1;
        {
            DriverSession s(dir, "--now 2026-03-05T10:00:00");
            if (walk(s)) ms = s.finishTimed();
        }
        setTime(state, ms);
        fs::remove_all(dir);
    }
}

bool afterLaunch(DriverSession& s) {
    return !s.send("frames 1").empty();
}

bool afterTitle(DriverSession& s) {
    return !s.send("wait 2.3").empty();
}

bool after225PieceGame(DriverSession& s) {
    testsupport::walkIntoSelection(s);
    s.send(testsupport::kFirstRowLevelTap[3]);
    s.send("frames 2");
    if (!testsupport::pressPopupButton(s, "popupbg_1.webp", testsupport::kStartButtonTag, "exit bench")) return false;
    return !s.send("wait 4").empty();
}

struct Case {
    const char* name;
    const char* what;
    bool (*walk)(DriverSession&);
};
const Case kCases[] = {{"ExitAfterLaunch", "a bare launch", afterLaunch},
                       {"ExitAfterTitle", "a title visit", afterTitle},
                       {"ExitAfter225PieceGame", "a 225-piece game", after225PieceGame}};

// Registered as `name`: kRuns processes, one a repetition, timed by hand and reported as aggregates.
template <typename Run>
void add(const char* name, Run run) {
    benchmark::RegisterBenchmark(name, run)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(kRuns)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    add("FloorExit", floorExits);
    for (const Case& c : kCases) add(c.name, [walk = c.walk](benchmark::State& state) { runnerExits(state, walk); });
    benchsupport::RatioReporter reporter;
    reporter.run();
    const std::string suffix = "/iterations:1/repeats:" + std::to_string(kRuns) + "/manual_time";
    for (const Case& c : kCases) {
        const auto t = reporter.time(c.name + suffix);
        const auto r = reporter.ratio(c.name + suffix, "FloorExit" + suffix);
        if (t && r) std::printf("exit after %s: %.2f ms from the reply to quit; / floor = %.2f\n", c.what, *t, *r);
    }
    benchmark::Shutdown();
    return 0;
}
