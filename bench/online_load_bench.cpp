// Load on the online service: 100 pairs of bots race at once through one Mosquitto broker and
// one match maker on loopback. Reports the rounds completed, the counts lost (sent but never
// delivered; must be 0) and the delivery latency of a count at p50 and p99, each latency as a
// ratio to the floor: the median latency of one pair racing alone on the same broker, measured
// first in the same run. TV_BENCH_PAIRS=N races N pairs instead, for a quick look.

#include "TestBroker.h"
#include "desktop/online/Bot.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Every count sent, until it is delivered; the delivery latencies in milliseconds.
class Deliveries {
public:
    void sent(const std::string& match, const std::string& from, int count) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending[{match, from, count}].push_back(Clock::now());
    }
    void received(const std::string& match, const std::string& from, int count) {
        const auto now = Clock::now();
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_pending.find({match, from, count});
        if (it == m_pending.end() || it->second.empty()) return;
        m_latencies.push_back(std::chrono::duration<double, std::milli>(now - it->second.front()).count());
        it->second.pop_front();
    }
    size_t lost() {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t n = 0;
        for (const auto& entry : m_pending) n += entry.second.size();
        return n;
    }
    double percentile(double p) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_latencies.empty()) return 0;
        std::vector<double> sorted = m_latencies;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())))];
    }
    size_t delivered() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_latencies.size();
    }

private:
    std::mutex m_mutex;
    std::map<std::tuple<std::string, std::string, int>, std::deque<Clock::time_point>> m_pending;
    std::vector<double> m_latencies;
};

struct Race {
    int roundsFinished = 0;
    bool allDone = false;
};

// `pairs` pairs of bots play `rounds` rounds each at `pace`; waits until all are done (or a
// minute), then a moment for counts still on their way.
Race race(const onlinetest::TestBroker& broker, Deliveries& deliveries, int pairs, int rounds, double pace) {
    std::vector<std::unique_ptr<online::Bot>> bots;
    for (int i = 0; i < pairs * 2; ++i) {
        online::Bot::Options o;
        o.port = broker.port();
        o.pace = pace;
        o.rounds = rounds;
        o.sent = [&deliveries](const std::string& m, const std::string& f, int c) { deliveries.sent(m, f, c); };
        o.received = [&deliveries](const std::string& m, const std::string& f, int c) { deliveries.received(m, f, c); };
        bots.push_back(std::make_unique<online::Bot>(o));
        std::string error;
        if (!bots.back()->start(error)) {
            std::fprintf(stderr, "bot %d: %s\n", i, error.c_str());
            bots.pop_back();
        }
    }
    Race result;
    const auto end = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < end) {
        result.allDone = std::all_of(bots.begin(), bots.end(), [](const auto& b) { return b->done(); });
        if (result.allDone) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (const auto& b : bots) result.roundsFinished += b->roundsFinished();
    for (auto& b : bots) b->stop();
    return result;
}

void BM_HundredBotPairs(benchmark::State& state) {
    for (auto _ : state) {
        onlinetest::TestBroker broker;
        if (!broker.ok()) {
            state.SkipWithError("no broker");
            return;
        }
        onlinetest::ChildProcess maker = broker.startMatchMaker();

        Deliveries alone;
        race(broker, alone, 1, 1, 0.02);
        const double floor = std::max(alone.percentile(0.5), 1e-3);

        Deliveries load;
        const int pairs = std::getenv("TV_BENCH_PAIRS") ? std::atoi(std::getenv("TV_BENCH_PAIRS")) : 100;
        const int rounds = 2;
        const Race r = race(broker, load, pairs, rounds, 0.1);
        state.counters["matches_completed"] = r.roundsFinished / 2.0;
        state.counters["matches_expected"] = pairs * rounds;
        state.counters["counts_delivered"] = static_cast<double>(load.delivered());
        state.counters["counts_lost"] = static_cast<double>(load.lost());
        state.counters["p50_over_floor"] = load.percentile(0.5) / floor;
        state.counters["p99_over_floor"] = load.percentile(0.99) / floor;
        state.counters["floor_p50_ms"] = floor;
    }
}
BENCHMARK(BM_HundredBotPairs)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
