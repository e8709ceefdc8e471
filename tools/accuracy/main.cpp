// Finds the worst error of each export, with its argument.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <regex>

#include "tools/accuracy/report.h"

using namespace zelvm::test;

namespace {

constexpr char usage[] = R"(usage: ./dev accuracy [OPTION...] [REGEX]

  REGEX         only the entries that match, which are named like real_explog/Exp_64f
  --samples N   of each kind of argument, a whole number from 1 up
  --modes       under directed rounding and flush-to-zero, in place of the default mode
  --dense N     try about N arguments where each exception's error is made, as --exhaustive
                does 2^34 of them
  --exhaustive  sample heavily, try all arguments of the real single-precision functions of one
                argument, and search the exceptions densely; write docs/accuracy.md, or with a
                REGEX the rows in it of the exports that match
  --publish     measure nothing: write the introduction and the exceptions of docs/accuracy.md
                anew from the catalogue, and the rows of the exports whose bounds are proven
)";

// Of each kind of argument, in the long run that writes docs/accuracy.md.
constexpr int exhaustive_samples = 1 << 20;

// A whole number from `least` up, or nothing.
std::optional<std::uint64_t> whole_number(const std::string& text, std::uint64_t least) {
  // from_chars skips no blanks and takes no sign, so " 5" and "-5" fail, as do an empty text and a
  // number past 64 bits. It stops quietly at the first odd character, hence the check of `end`:
  // "12x" reads as 12 but leaves the x, and is refused.
  std::uint64_t n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size() || n < least) return {};
  return n;
}

// Returns 2 so that main can hand it straight on as the exit status, apart from the 1 that means
// an export went over its limit.
int refuse(const std::string& complaint) {
  std::fprintf(stderr, "%s\n\n%s", complaint.c_str(), usage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<int> chosen_samples;
  // --modes replaces this single mode by four, and the checks after the loop recognise the option
  // by the size alone.
  std::vector<Mode> modes = {to_nearest};
  bool exhaustive = false;
  std::optional<std::uint64_t> dense;
  std::optional<std::string> pattern;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help") {
      std::fputs(usage, stdout);
      return 0;
    }
    if (option == "--samples" || option == "--dense") {
      // Takes the next argument along with the option. When there is none, the empty text fails in
      // whole_number and is refused like any other bad number.
      const std::string text = i + 1 < argc ? argv[++i] : "";
      const auto n = whole_number(text, 1);
      // The sample count is narrowed to an int below, so a larger one has to be stopped here. The
      // dense count stays in 64 bits, where 2^34 fits.
      if (!n || (option == "--samples" && *n > INT_MAX)) {
        return refuse(option + " needs a whole number from 1 up, not \"" + text + "\".");
      }
      if (option == "--samples") chosen_samples = static_cast<int>(*n);
      if (option == "--dense") dense = *n;
    } else if (option == "--modes") {
      modes = {upward, downward, toward_zero, flushing};
    } else if (option == "--exhaustive") {
      exhaustive = true;
    } else if (option == "--publish") {
      // Acts as soon as it is reached: options after it are not read, and a REGEX or count before
      // it has no effect. Without findings only the proven rows are renewed, and the introduction
      // keeps the processor named in the old report.
      write_report("docs/accuracy.md", {}, exhaustive_samples, true);
      return 0;
    } else if (option.starts_with("-")) {
      return refuse("Unknown option " + option + ".");
    } else if (pattern) {
      return refuse("One REGEX only: " + *pattern + " or " + option + ".");
    } else {
      pattern = option;
    }
  }
  if (exhaustive && modes.size() > 1) return refuse("--modes and --exhaustive do not go together.");
  if (dense && modes.size() > 1) return refuse("--modes and --dense do not go together.");
  if (exhaustive && !dense) dense = 1ULL << 34;
  std::regex wanted;
  try {
    // An empty expression is found in every name, so a run without a REGEX takes the whole
    // catalogue.
    wanted.assign(pattern.value_or(""));
  } catch (const std::regex_error& error) {
    return refuse("REGEX " + *pattern + " is not a regular expression: " + error.what());
  }
  const auto chosen = [&](const Entry& entry) {
    // A search, not a full match: part of "family/name" is enough, and ^ and $ are needed to pin
    // down one entry.
    return std::regex_search(entry.row->family + "/" + entry.name, wanted);
  };
  if (std::ranges::none_of(catalogue(), chosen)) {
    return refuse("No entry matches " + *pattern + ".");
  }
  // A count given by hand wins even over --exhaustive. Otherwise it is 2^20 for the long run and
  // 2^16 = 65536 for a short one.
  const int samples = chosen_samples.value_or(exhaustive ? exhaustive_samples : 1 << 16);

  Findings all;
  bool passed = true;
  for (const Entry& entry : catalogue()) {
    if (!chosen(entry)) continue;
    for (const Mode& mode : modes) {
      Findings findings = search_by_sampling(entry, samples, mode);
      if (exhaustive && can_sweep(entry)) sweep(entry, findings);
      // Sampling and the sweep come first, since the dense search only adds to their findings. It
      // is given no mode, which is why --dense is refused together with --modes.
      for (Finding& finding : findings) {
        // A swept export's figure holds for every argument already.
        if (!dense || can_sweep(entry) || !can_search_densely(*finding.of)) continue;
        const auto [v, raised] = search_densely(entry, *finding.of, *dense);
        const Judge judge(*finding.of, mode);
        std::printf("searched %s\n", judge.describe(v).c_str());
        // A limit of zero marks that no verdict under a raised limit came back. The %a prints the
        // arguments in hexadecimal, exact to the last bit.
        if (raised.limit != 0) {
          std::printf("  worst where an exception holds: %.6f at %a %a %a %a; %s\n", raised.error,
                      raised.point[0], raised.point[1], raised.point[2], raised.point[3],
                      judge.describe(raised).c_str());
        }
        finding.worst.keep_worse(v);
        finding.searched = true;
      }
      for (const Finding& finding : findings) {
        const std::string text = Judge(*finding.of, mode).describe(finding.worst);
        std::printf("%s %s\n", finding.worst.passes() ? "ok  " : "FAIL", text.c_str());
        // A failure does not end the run: the remaining exports are still measured and listed, and
        // only the exit status remembers it.
        passed &= finding.worst.passes();
        all.push_back(finding);
      }
      std::fflush(stdout);
    }
  }
  // The report is written even after a failure, and its row then says "over". With a REGEX only
  // the matching rows may be replaced, because `all` lacks the other exports and a whole report
  // would drop them.
  if (exhaustive) write_report("docs/accuracy.md", all, samples, !pattern.value_or("").empty());
  return passed ? 0 : 1;
}
