// Times each export beside a plain loop over the C library's function: zelvm_bench [REGEX [COUNT]].
// Without arguments it also writes docs/performance.md and its chart.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>

#include "bench/report.h"
#include "bench/timing.h"

using namespace zelvm::test;

namespace {

constexpr char usage[] = R"(usage: ./dev bench [REGEX [COUNT]]

  REGEX  only the exports that match, which are named like real_explog/Exp_64f_A53
  COUNT  the elements in each call, a whole number from 1 to 4096; 1024 by default

Without arguments it times every export and writes docs/performance.md and its chart.
)";
// The usage text and the complaint about COUNT both spell the limit out as 4096, so changing
// Timings::longest stops the build here until they are reworded.
static_assert(Timings::longest == 4096, "as the usage says");

// Returns the exit status for main to pass on, 2 for bad arguments, where --help exits with 0.
int refuse(const std::string& complaint) {
  std::fprintf(stderr, "%s\n\n%s", complaint.c_str(), usage);
  return 2;
}

// Plans the loops first, runs them together and then reads the times back, so the results follow
// the order of `exports` and, within an export, that of `counts`.
Measurements measure(const std::vector<const Export*>& exports, const std::vector<int>& counts,
                     int rounds) {
  // Google Benchmark keeps its list of benchmarks globally, and this object's destructor clears it
  // on return. Otherwise main's second call of measure would run the first call's loops again, and
  // ReportRuns would find no entry for them in the new map.
  Timings timings;
  const auto for_each = [&](auto visit) {
    for (const Export* e : exports) {
      const PlainLoops& loops = entry_of(*e).row->plain;
      const Loop plain = e->shape.precision.is_single() ? loops.binary32 : loops.binary64;
      for (int count : counts) visit(e, plain, count);
    }
  };
  for_each([&](const Export* e, Loop plain, int count) {
    // Exports that share a plain loop share its timing too, since plan skips a loop and count that
    // it already holds.
    if (plain != nullptr) timings.plan(entry_of(*e), plain, count);
    timings.plan(entry_of(*e), e->call, count);
  });
  timings.run(rounds);

  Measurements all;
  for_each([&](const Export* e, Loop plain, int count) {
    // per_element throws for a loop and count that were never planned, so both passes must visit
    // the same ones.
    all.push_back({e, count, timings.per_element(e->call, count),
                   plain != nullptr ? timings.per_element(plain, count) : NAN});
  });
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 1 && arguments[0] == "--help") {
    std::fputs(usage, stdout);
    return 0;
  }
  if (arguments.size() > 2) return refuse("Too many arguments.");

  std::regex wanted;
  try {
    wanted.assign(arguments.empty() ? "" : arguments[0]);
  } catch (const std::regex_error& error) {
    return refuse("REGEX " + arguments[0] + " is not a regular expression: " + error.what());
  }
  int count = 1024;
  if (arguments.size() == 2) {
    const std::string& text = arguments[1];
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    // from_chars stops at the first character it cannot use: 12x sets count to 12 but leaves `end`
    // at the x, so it is refused.
    if (error != std::errc() || end != text.data() + text.size() || count < 1 ||
        count > Timings::longest) {
      return refuse("COUNT " + text + " is not a whole number from 1 to 4096.");
    }
  }
  const int rounds = arguments.empty() ? 15 : 5;

  std::vector<const Export*> exports;
  for (const Export& e : all_exports()) {
    // A match anywhere will do, so Exp_64f alone picks real_explog/Exp_64f_A53.
    if (std::regex_search(entry_of(e).row->family + "/" + e.name, wanted)) exports.push_back(&e);
  }
  if (exports.empty()) return refuse("No export matches " + arguments[0] + ".");
  const Measurements all = measure(exports, {count}, rounds);

  std::printf(
      "Nanoseconds per element, in calls on %d elements. The ratio is plain / zelvm: how many\n"
      "times faster zelvm is than a plain loop over the C library's function.\n\n",
      count);
  std::printf("%-24s %10s %10s %7s\n", "export", "zelvm", "plain", "ratio");
  for (const Measurement& m : all) {
    std::printf("%-24s %10.3f %10.3f %7.2f\n", m.of->name.c_str(), m.own, m.plain, m.ratio());
  }
  const double mean = mean_ratio(all, [](const Export&) { return true; });
  // The mean is a NaN when no chosen export has a plain loop.
  if (!std::isnan(mean)) std::printf("geometric mean of the ratios: %.2f\n", mean);

  if (arguments.empty()) {
    const std::vector typical = {exports_named("Abs_32f_A24")[0], exports_named("Abs_64f_A53")[0],
                                 exports_named("Exp_32f_A24")[0], exports_named("Exp_64f_A53")[0]};
    std::ofstream report("docs/performance.md"), chart("docs/performance.svg");
    write_report(report, all, measure(typical, {1, 2, 4, 8, 16, 64, 256, 1024, 4096}, rounds));
    write_chart(chart, all);
  }
}
