#pragma once
// The scene-change benchmarks' table: each change's longest engine-thread frame read from the
// driver's `frames-stats` at every repetition, printed at the end as the median over the
// repetitions, a fraction of the 16.7 ms budget of a 60 fps frame and a ratio to the floor of an
// idle frame measured in the same runs, with the scene that frame ran in.

#include "DriverProcess.h"
#include "DriverSession.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace benchsupport {

class ChangeTable {
public:
    static constexpr double kBudgetMs = 1000.0 / 60.0;

    // Ends the change: its longest frame since the previous `frames-stats`.
    void record(const std::string& change, DriverSession& session) {
        const Json::Value stats = testsupport::parseJson(session.send("frames-stats"));
        if (!m_runs.count(change)) m_order.push_back(change);
        m_runs[change].push_back(stats["longest_ms"].asDouble());
        m_scene[change] = stats["scene"].asString();
    }

    // Sends the command that opens or changes something and two frames, then ends the change.
    void recordAfterTwoFrames(DriverSession& session, const std::string& command, const std::string& change) {
        session.send(command);
        session.send("frames 2");
        record(change, session);
    }

    // One line a change in walk order; `withRange` adds the lowest and highest repetition's
    // fraction of the budget.
    void print(const std::string& floorChange, int nameWidth, bool withRange) const {
        const double floor = median(runs(floorChange));
        std::printf("%-*s %9s %8s", nameWidth, "change", "longest", "/16.7ms");
        if (withRange) std::printf(" %13s", "range");
        std::printf(" %8s  %s\n", "/floor", "scene of that frame");
        for (const std::string& change : m_order) {
            const std::vector<double>& ms = m_runs.at(change);
            const double m = median(ms);
            std::printf("%-*s %6.2f ms %8.2f", nameWidth, change.c_str(), m, m / kBudgetMs);
            if (withRange) {
                const auto [lo, hi] = std::minmax_element(ms.begin(), ms.end());
                char range[32];
                std::snprintf(range, sizeof range, "%.2f-%.2f", *lo / kBudgetMs, *hi / kBudgetMs);
                std::printf(" %13s", range);
            }
            std::printf(" %8.1f  %s\n", floor > 0 ? m / floor : 0.0, m_scene.at(change).c_str());
        }
    }

private:
    std::vector<double> runs(const std::string& change) const {
        const auto it = m_runs.find(change);
        return it == m_runs.end() ? std::vector<double>{} : it->second;
    }
    static double median(std::vector<double> v) {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }

    std::vector<std::string> m_order;  // changes in walk order
    std::map<std::string, std::vector<double>> m_runs;
    std::map<std::string, std::string> m_scene;  // the last repetition's
};

}  // namespace benchsupport
