// Figures taken in interleaved rounds: every round times one batch of each workload in turn
// (the floor, a frame, the floor, a frame, ...), so a moment when the machine is busy slows
// them alike. A figure is the minimum and the median over the rounds of the time per call; a
// ratio sets two figures of the same rounds against each other.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "floor.h"

namespace rounds {

struct Workload {
  std::string name;
  std::function<void()> once;
  // Untimed, before every batch: puts the workload's own scene back in place.
  std::function<void()> prepare = [] {};
};

struct Times {
  double min_us;
  double median_us;
};

constexpr int ROUNDS = 201;
constexpr double BATCH_US = 50;
constexpr double WARM_UP_US = 2000;

using Clock = std::chrono::steady_clock;

inline double microseconds_since(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Calls for about BATCH_US, judged from a warm-up run of the workload.
inline int batch_calls(const Workload& w) {
  w.prepare();
  int calls = 0;
  Clock::time_point start = Clock::now();
  while (microseconds_since(start) < WARM_UP_US) {
    w.once();
    ++calls;
  }
  double per_call = WARM_UP_US / calls;
  return std::max(1, int(BATCH_US / per_call));
}

inline Times min_and_median(std::vector<double> per_call) {
  std::sort(per_call.begin(), per_call.end());
  return {per_call.front(), per_call[per_call.size() / 2]};
}

// Sets the counters NAME_min_us and NAME_median_us of every workload, and returns them.
inline std::vector<Times> measure(benchmark::State& state, const std::vector<Workload>& workloads) {
  std::vector<int> calls;
  for (const Workload& w : workloads) calls.push_back(batch_calls(w));
  std::vector<std::vector<double>> per_call(workloads.size());
  for (int round = 0; round < ROUNDS; ++round) {
    for (size_t i = 0; i < workloads.size(); ++i) {
      workloads[i].prepare();
      Clock::time_point start = Clock::now();
      for (int c = 0; c < calls[i]; ++c) workloads[i].once();
      per_call[i].push_back(microseconds_since(start) / calls[i]);
    }
  }
  std::vector<Times> times;
  for (size_t i = 0; i < workloads.size(); ++i) {
    times.push_back(min_and_median(per_call[i]));
    state.counters[workloads[i].name + "_min_us"] = times.back().min_us;
    state.counters[workloads[i].name + "_median_us"] = times.back().median_us;
  }
  return times;
}

// Sets the counters NAME_min and NAME_median: the first figures over the second.
inline void report_ratio(benchmark::State& state, const std::string& name, const Times& over,
                         const Times& under) {
  state.counters[name + "_min"] = over.min_us / under.min_us;
  state.counters[name + "_median"] = over.median_us / under.median_us;
}

// The two-memcpy floor as a workload.
inline Workload floor_two_copies() {
  auto frames = std::make_shared<floor_bench::FloorFrames>();
  return {"floor", [frames] { frames->copy(2); }};
}

}  // namespace rounds
