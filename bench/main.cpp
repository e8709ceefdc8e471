// Times each export beside a plain loop over the C library's function: zelvm_bench [REGEX [COUNT]].
// Without arguments it also writes docs/performance.md and its chart.
#include <cstdio>
#include <fstream>
#include <regex>

#include "bench/report.h"
#include "bench/timing.h"

using namespace zelvm::test;

namespace {

Measurements measure(const std::vector<const Export*>& exports, const std::vector<int>& counts,
                     int rounds) {
  Timings timings;
  const auto for_each = [&](auto visit) {
    for (const Export* e : exports) {
      const PlainLoops& loops = entry_of(*e).row->plain;
      const Loop plain = e->shape.precision.is_single() ? loops.binary32 : loops.binary64;
      for (int count : counts) visit(e, plain, count);
    }
  };
  for_each([&](const Export* e, Loop plain, int count) {
    if (plain != nullptr) timings.plan(entry_of(*e), plain, count);
    timings.plan(entry_of(*e), e->call, count);
  });
  timings.run(rounds);

  Measurements all;
  for_each([&](const Export* e, Loop plain, int count) {
    all.push_back({e, count, timings.per_element(e->call, count),
                   plain != nullptr ? timings.per_element(plain, count) : NAN});
  });
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  const std::regex wanted(argc > 1 ? argv[1] : "");
  const int count = std::clamp(argc > 2 ? std::atoi(argv[2]) : 1024, 1, Timings::longest);
  const int rounds = argc > 1 ? 5 : 15;

  std::vector<const Export*> exports;
  for (const Export& e : all_exports()) {
    if (std::regex_search(entry_of(e).row->family + "/" + e.name, wanted)) exports.push_back(&e);
  }
  const Measurements all = measure(exports, {count}, rounds);

  std::printf("%-24s %10s %10s %7s\n", "ns per element", "zelvm", "plain", "ratio");
  for (const Measurement& m : all) {
    std::printf("%-24s %10.3f %10.3f %7.2f\n", m.of->name.c_str(), m.own, m.plain, m.ratio());
  }
  std::printf("geometric mean of the ratios: %.2f\n",
              mean_ratio(all, [](const Export&) { return true; }));

  if (argc == 1) {
    const std::vector typical = {exports_named("Exp_32f_A24")[0], exports_named("Exp_64f_A53")[0]};
    std::ofstream report("docs/performance.md"), chart("docs/performance.svg");
    write_report(report, all, measure(typical, {1, 4, 8, 16, 64, 256, 1024, 4096}, rounds));
    write_chart(chart, all);
  }
}
