// Finds the worst error of each export, with its argument.
#include <cstdio>
#include <fstream>
#include <regex>

#include "tools/accuracy/report.h"

using namespace zelvm::test;

constexpr char usage[] = R"(usage: ./dev accuracy [OPTION...] [REGEX]

  REGEX         only the entries that match, which are named like real_explog/Exp_64f
  --samples N   of each kind of argument
  --modes       under directed rounding and flush-to-zero, in place of the default mode
  --exhaustive  sample heavily, and try all arguments of the real single-precision functions of
                one argument; without a REGEX, write docs/accuracy.md
)";

int main(int argc, char** argv) {
  std::optional<int> chosen_samples;
  std::vector<Mode> modes = {to_nearest};
  bool exhaustive = false;
  std::string pattern;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--samples" && i + 1 < argc) {
      chosen_samples = std::atoi(argv[++i]);
    } else if (option == "--modes" && !exhaustive) {
      modes = {upward, downward, toward_zero, flushing};
    } else if (option == "--exhaustive" && modes.size() == 1) {
      exhaustive = true;
    } else if (option.starts_with("-")) {
      std::fputs(usage, stderr);
      return 2;
    } else {
      pattern = option;
    }
  }
  const int samples = chosen_samples.value_or(exhaustive ? 1 << 20 : 1 << 16);
  const std::regex wanted(pattern);

  Findings all;
  bool passed = true;
  for (const Entry& entry : catalogue()) {
    if (!std::regex_search(entry.row->family + "/" + entry.name, wanted)) continue;
    for (const Mode& mode : modes) {
      Findings findings = search_by_sampling(entry, samples, mode);
      if (exhaustive && can_sweep(entry)) sweep(entry, findings);
      for (const Finding& finding : findings) {
        const std::string text = Judge(*finding.of, mode).describe(finding.worst);
        std::printf("%s %s\n", finding.worst.passes() ? "ok  " : "FAIL", text.c_str());
        passed &= finding.worst.passes();
        all.push_back(finding);
      }
      std::fflush(stdout);
    }
  }
  if (exhaustive && pattern.empty()) {
    std::ofstream report("docs/accuracy.md");
    write_report(report, all, samples);
  }
  return passed ? 0 : 1;
}
