// Times loops with Google Benchmark.
#pragma once

#include <benchmark/benchmark.h>

#include <map>

#include "tests/support/samples.h"

namespace zelvm::test {

class Timings : benchmark::BenchmarkReporter {
 public:
  static constexpr int longest = 4096;

  ~Timings() override { benchmark::ClearRegisteredBenchmarks(); }

  // Plans to time `loop` on everyday elements, unless that is planned already.
  void plan(const Entry& entry, Loop loop, int count) {
    if (!best_.emplace(name_of(loop, count), INFINITY).second) return;
    const auto time = [&entry, loop, count](benchmark::State& state) {
      Random random(1);
      const Arrays at = spread(Batch(entry.shape, everyday_points(entry, count, random)));
      for (auto _ : state) benchmark::DoNotOptimize(loop(at[0], at[1], at[2], at[3], count));
    };
    benchmark::RegisterBenchmark(name_of(loop, count).c_str(), time)->MinTime(0.004);
  }

  // Goes through the plan several times and keeps the best time of each, which is the least
  // disturbed.
  void run(int rounds) {
    for (int round = 0; round < rounds; ++round) benchmark::RunSpecifiedBenchmarks(this);
  }

  // In nanoseconds.
  double per_element(Loop loop, int count) const { return best_.at(name_of(loop, count)) / count; }

 private:
  using Arrays = std::array<std::byte*, 4>;

  static std::string name_of(Loop loop, int count) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(loop)) + "/" + std::to_string(count);
  }

  // Copies the arrays to fixed places, a quarter of a page out of step: where a load seems to the
  // processor to alias a recent store, any loop is slowed, and not by its own fault.
  static Arrays spread(const Batch& batch) {
    constexpr std::size_t stride = longest * sizeof(Cplx64) + 4096 + 1024;
    alignas(4096) static std::byte memory[4 * stride];
    const Arrays arrays = {memory + 3 * stride, memory + 2 * stride, memory + stride, memory};
    for (int k = 0; k < 2; ++k) std::memcpy(arrays[k], batch.src[k].data(), batch.src[k].size());
    return arrays;
  }

  bool ReportContext(const Context&) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      double& best = best_.at(run.run_name.function_name);
      best = std::min(best, run.GetAdjustedCPUTime());
    }
  }

  std::map<std::string, double> best_;
};

}  // namespace zelvm::test
