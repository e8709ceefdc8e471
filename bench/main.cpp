// Times each export beside a plain loop over the C library's function.
#include <cstdio>
#include <regex>

#include "bench/timing.h"

using namespace zelvm::test;

int main(int argc, char** argv) {
  const std::regex wanted(argc > 1 ? argv[1] : "");
  const int count = argc > 2 ? std::atoi(argv[2]) : 1024;
  const auto plain_of = [](const Entry& entry) {
    return entry.shape.precision.is_single() ? entry.row->plain.binary32
                                             : entry.row->plain.binary64;
  };
  Timings timings;
  std::vector<const Entry*> entries;
  for (const Entry& entry : catalogue()) {
    if (!std::regex_search(entry.row->family + "/" + entry.name, wanted)) continue;
    entries.push_back(&entry);
    if (plain_of(entry) != nullptr)
      timings.plan("plain " + entry.name, entry, plain_of(entry), count);
    for (const Export* e : entry.exports) timings.plan(e->name, entry, e->call, count);
  }
  timings.run(5);
  std::printf("%-24s %10s %10s %7s\n", "ns per element", "zelvm", "plain", "ratio");
  double log_sum = 0;
  int compared = 0;
  for (const Entry* entry : entries) {
    const double plain =
        plain_of(*entry) != nullptr ? timings.nanoseconds("plain " + entry->name) / count : NAN;
    for (const Export* e : entry->exports) {
      const double own = timings.nanoseconds(e->name) / count;
      std::printf("%-24s %10.3f %10.3f %7.2f\n", e->name.c_str(), own, plain, plain / own);
      if (!std::isnan(plain)) log_sum += std::log(plain / own), ++compared;
    }
  }
  std::printf("geometric mean of %d ratios: %.2f\n", compared, std::exp(log_sum / compared));
}
