#pragma once
// Ratios of benchmarks measured in one run against a floor measured in the same run: a console
// reporter that also keeps every run's real time, and the lookup of a benchmark's time (its
// median when the run had repetitions, so a noisy machine reports the middle of several runs).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace benchsupport {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) m_times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // Runs every registered benchmark through this reporter.
    void run() { benchmark::RunSpecifiedBenchmarks(this); }

    // The benchmark's real time: its median when the run had repetitions, otherwise its one run.
    std::optional<double> time(const std::string& name) const {
        for (const std::string& key : {name + "_median", name}) {
            auto it = m_times.find(key);
            if (it != m_times.end()) return it->second;
        }
        return std::nullopt;
    }

    // The benchmark's time over the floor's; nothing when either is missing or the floor is zero.
    std::optional<double> ratio(const std::string& name, const std::string& floor) const {
        const std::optional<double> t = time(name), f = time(floor);
        if (!t || !f || *f <= 0) return std::nullopt;
        return *t / *f;
    }

    // Prints "NAME / FLOOR_LABEL = RATIO" for each benchmark that ran.
    void printRatios(std::initializer_list<const char*> names, const std::string& floor,
                     const char* floorLabel) const {
        for (const char* name : names)
            if (const std::optional<double> r = ratio(name, floor)) std::printf("%s / %s = %.2f\n", name, floorLabel, *r);
    }

private:
    std::map<std::string, double> m_times;
};

}  // namespace benchsupport
