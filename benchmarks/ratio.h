#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace qf {

/// A target that holds on any machine: one benchmark's time over another's, both measured in the same run.
struct Ratio {
  std::string what;
  /// The two benchmarks' names as they are printed, such as "Frame/10000".
  std::string measured;
  std::string baseline;
  double atMost;
};

/// Keeps each benchmark's best time, which a busy machine disturbs least, and prints nothing.
class BestTimes final : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) {
        std::printf("%s failed: %s\n", run.benchmark_name().c_str(), run.error_message.c_str());
        failed = true;
      } else if (run.run_type == Run::RT_Iteration) {
        const double time = run.cpu_accumulated_time / static_cast<double>(run.iterations) * 1e9;
        double& best = nanoseconds.try_emplace(run.benchmark_name(), time).first->second;
        best = std::min(best, time);
      }
    }
  }

  std::map<std::string, double> nanoseconds;
  bool failed = false;
};

/// A target in absolute terms, for what has no baseline to be measured against. Printed as a ratio is.
inline void PrintFigure(const std::string& what, double value, const char* unit, double atMost) {
  std::printf("%s: %.2f %s (at most %g %s: %s)\n", what.c_str(), value, unit, atMost, unit,
              value <= atMost ? "met" : "MISSED");
}

/// The body of a benchmark program's `main`: runs what is registered, then prints the times and the ratios.
/// A missed target is printed as such; only a benchmark that reports an error fails the program.
inline int RunBenchmarks(int argc, char** argv, const std::vector<Ratio>& ratios) {
  std::string defaults[] = {"--benchmark_repetitions=5", "--benchmark_min_time=0.1",
                            "--benchmark_enable_random_interleaving=true"};
  std::vector<char*> arguments{argv[0]};
  for (std::string& flag : defaults) arguments.push_back(flag.data());
  arguments.insert(arguments.end(), argv + 1, argv + argc);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 2;

  BestTimes best;
  benchmark::RunSpecifiedBenchmarks(&best);
  benchmark::Shutdown();

  for (const auto& [name, time] : best.nanoseconds) std::printf("%-40s %16.1f ns\n", name.c_str(), time);
  for (const Ratio& ratio : ratios) {
    if (!best.nanoseconds.contains(ratio.measured) || !best.nanoseconds.contains(ratio.baseline)) continue;
    const double value = best.nanoseconds[ratio.measured] / best.nanoseconds[ratio.baseline];
    std::printf("%s: %.2f (at most %g: %s)\n", ratio.what.c_str(), value, ratio.atMost,
                value <= ratio.atMost ? "met" : "MISSED");
  }
  return best.failed ? 1 : 0;
}

}  // namespace qf
