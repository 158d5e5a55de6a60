// The console reporter of Google Benchmark that also keeps each benchmark's
// time per iteration, so that a bench program can print the ratios of
// benchmarks measured side by side in the same run (the median when the
// runs are repeated; runs that failed are left out).
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orv::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Wall time for benchmarks whose work happens elsewhere too (a child
  // process), CPU time otherwise.
  enum class Time { kReal, kCpu };
  explicit RatioReporter(Time time = Time::kReal) : time_(time) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      const double t = time_ == Time::kReal ? r.GetAdjustedRealTime() : r.GetAdjustedCPUTime();
      if (r.run_type == Run::RT_Iteration && r.iterations > 0 && r.repetitions <= 1)
        times[r.benchmark_name()] = t;
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") times[r.run_name.str()] = t;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The time of `a` over the time of `b`, when both ran.
  std::optional<double> ratio(const std::string& a, const std::string& b) const {
    const auto x = times.find(a), y = times.find(b);
    if (x == times.end() || y == times.end() || y->second <= 0) return std::nullopt;
    return x->second / y->second;
  }

  std::map<std::string, double> times;

 private:
  Time time_;
};

}  // namespace orv::bench
