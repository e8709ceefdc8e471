// Prints the worst error of each export, with its argument.
#include <cstdio>
#include <regex>

#include "tests/support/judge.h"
#include "tests/support/samples.h"

using namespace zelvm::test;

int main(int argc, char** argv) {
  int samples = 65536;
  std::vector<Mode> modes = {to_nearest};
  std::regex wanted("");
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--samples" && i + 1 < argc) {
      samples = std::atoi(argv[++i]);
    } else if (option == "--modes") {
      modes = {upward, downward, toward_zero, flushing};
    } else if (option.starts_with("-")) {
      std::puts("usage: zelvm_accuracy [--samples N] [--modes] [REGEX]");
      return 2;
    } else {
      wanted = option;
    }
  }
  bool passed = true;
  for (const Entry& entry : catalogue()) {
    if (!std::regex_search(entry.row->family + "/" + entry.name, wanted)) continue;
    Random random(7);
    const auto points = sample_points(entry, samples / entry.row->cost, random);
    std::vector<Exact> exact;
    for (const Mode& mode : modes) {
      if (entry.row->follows_mode) exact.clear();
      for (std::size_t i = exact.size(); i < points.size(); ++i) {
        exact.push_back(
            exact_results(entry, points[i], entry.row->follows_mode ? mode : to_nearest));
      }
      for (const Export* e : entry.exports) {
        const Judge judge(*e, mode);
        const Verdict worst = judge.worst(points, exact);
        std::printf("%s %s\n", worst.passes() ? "ok  " : "FAIL", judge.describe(worst).c_str());
        passed &= worst.passes();
      }
    }
  }
  return passed ? 0 : 1;
}
