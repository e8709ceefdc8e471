// Times loops with Google Benchmark.
#pragma once

#include <benchmark/benchmark.h>

#include <map>

#include "tests/support/samples.h"

namespace zelvm::test {

class Timings : benchmark::BenchmarkReporter {
 public:
  // Plans to time `loop` on everyday elements, under a name of the caller's choice.
  void plan(const std::string& name, const Entry& entry, Loop loop, int count) {
    benchmark::RegisterBenchmark(name.c_str(), [&entry, loop, count](benchmark::State& state) {
      Random random(1);
      Batch batch(entry.shape, everyday_points(entry, count, random));
      const Arrays arrays = spread(batch);
      for (auto _ : state)
        benchmark::DoNotOptimize(loop(arrays[0], arrays[1], arrays[2], arrays[3], count));
    })->MinTime(0.004);
  }

  // Goes through the plan several times and keeps the best time of each, which is the least
  // disturbed.
  void run(int rounds) {
    for (int round = 0; round < rounds; ++round) benchmark::RunSpecifiedBenchmarks(this);
  }

  double nanoseconds(const std::string& name) const { return best_.at(name); }

 private:
  using Arrays = std::array<std::byte*, 4>;

  // Copies the arrays to fixed places, a quarter of a page out of step: where a load seems to the
  // processor to alias a recent store, any loop is slowed, and not by its own fault.
  static Arrays spread(const Batch& batch) {
    constexpr std::size_t stride = 17 * 4096 + 1024;
    alignas(4096) static std::byte memory[4 * stride];
    const Arrays arrays = {memory + 3 * stride, memory + 2 * stride, memory + stride, memory};
    for (int k = 0; k < 2; ++k) std::memcpy(arrays[k], batch.src[k].data(), batch.src[k].size());
    return arrays;
  }

  bool ReportContext(const Context&) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      double& best = best_.try_emplace(run.run_name.function_name, INFINITY).first->second;
      best = std::min(best, run.GetAdjustedCPUTime());
    }
  }

  std::map<std::string, double> best_;
};

}  // namespace zelvm::test
