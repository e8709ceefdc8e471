/*
 * Turns findings and the exception catalogue into the Markdown of the accuracy report. A whole
 * report is built from the findings alone, with a table for each family, while a renewal reads the
 * old file, replaces the rows it has news of and copies the others. Both paths share the
 * introduction, the row builders and the list of exceptions, so the renewal can find again what
 * the whole report wrote: the third line, the "## " headings and the start of each row. An export
 * with a proven bound gets its row from the catalogue, whatever was measured.
 */
#include "tools/accuracy/report.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string_view>

#include "tests/support/text.h"

namespace zelvm::test {
namespace {

// A format string: %s takes the processor and %d the samples, in that order, and a literal percent
// sign would have to be doubled. renewed_report reads the processor back from the third line,
// between "on x86-64, " and ", rounding to nearest.", so that line must keep its place and
// wording.
constexpr char introduction[] = R"(# Accuracy

Written by `./dev accuracy --exhaustive` on x86-64, %s, rounding to nearest.

Errors are against MPFR and MPC, in ulps of the true result, or relative for the classes `A11` and
`A26`. Subnormal results are measured against the least normal number, and complex results part by
part. Figures are rounded up. Numbers beside a name refer to the [exceptions](#exceptions); where one
raises the limit for some arguments, the row shows the argument that came nearest to its own limit.

- **all**: every one of the 2^32 arguments, in ascending order, screened against double precision and
  with the worst confirmed by MPFR. The paths that an unlike neighbour causes are sampled as well.
- **sampled**: %d arguments of each of four or five kinds (everyday, all exponents, moderate
  exponents, around thresholds, built to be hard), fewer where the reference is slow, and then a search
  around the worst. Such a figure is a lower bound of the true maximum.
- **searched**: sampled, and for an export with exceptions also some 2^34 arguments drawn where the
  exceptions say the error is made, each among neighbours of its kind, screened in extended
  precision, with the worst confirmed by MPFR and searched around, with other neighbours where they
  change the result. Such a figure, too, is a lower bound of the true maximum.
- **proven**: the limit is an upper bound of the error for every argument, every neighbour in the
  array and every place of the result in its binade, proven by `./dev bounds` (tools/bounds) from
  the kernel's own operations: certified bounds of each approximation's error, the exact errors of
  its tables, and every rounding in its order. Each proof bounds a model of its kernel that runs
  the same steps in the same precision on the same tables, and that model is first checked bit for
  bit against the library built from the same sources, so that a changed kernel fails until its
  proof follows. The worst error is the worst that the searches found, aimed also where the proof
  says the roundings line up; where neighbours share a division, "at" gives the whole call and
  which element errs.

Kernels that start from the processor's reciprocal estimates can differ on another processor.
)";

// The decimals of a limit in ulps, three or four: an error is shown with as many, rounded up.
int decimals(double limit) {
  // A limit of 0.5 is whole when multiplied by 1000 and gets three decimals; 0.5005 gives 500.5
  // and gets four. The tolerance absorbs the binary rounding of such products.
  int d = 3;
  const auto whole = [](double x) { return std::abs(x - std::nearbyint(x)) < 1e-6; };
  while (d < 4 && !whole(limit * std::pow(10, d))) ++d;
  return d;
}

std::string error_text(double error, double limit, Class accuracy) {
  if (error == 0) return "0";
  if (accuracy == EP) return format("2^%.2f", std::ceil(std::log2(error) * 100) / 100);
  const int d = std::isfinite(limit) ? decimals(limit) : 3;
  return format("%.*f", d, std::ceil(error * std::pow(10, d)) / std::pow(10, d));
}

std::string limit_text(double limit, Class accuracy) {
  return accuracy == EP ? format("2^%.4g", std::log2(limit)) : format("%.5g", limit);
}

// Gives " (1, 3)", with its leading space, or nothing. The numbers are places in exceptions()
// counted from 1, as exceptions_text counts them, so both must walk the same list in the same
// order. Exports are compared by address: `e` has to be the catalogue's own object, not a copy.
std::string exception_numbers(const Export& e) {
  std::string numbers;
  for (std::size_t k = 0; k < exceptions().size(); ++k) {
    const auto names_it = [&](const std::string& name) {
      return std::ranges::count(exports_named(name), &e) != 0;
    };
    if (std::ranges::any_of(exceptions()[k].exports, names_it)) {
      numbers += (numbers.empty() ? " (" : ", ") + std::to_string(k + 1);
    }
  }
  return numbers.empty() ? numbers : numbers + ")";
}

// The worst that searches found below a proven bound, with the exception that publishes it.
std::pair<const Exception*, const WorstFound*> proven_worst(const Export& e) {
  // Two null pointers mean that no proven figure is published for the export, and callers test the
  // second for that. Of equal errors the first stays.
  std::pair<const Exception*, const WorstFound*> found = {nullptr, nullptr};
  for (const Exception& exception : exceptions()) {
    for (const WorstFound& worst : exception.worst_found) {
      if (worst.export_name == e.name && (!found.second || worst.error > found.second->error))
        found = {&exception, &worst};
    }
  }
  return found;
}

// A single point is described alone. With several, the whole call is written out, separated by
// semicolons, after the index of the element that errs.
std::string call_text(const WorstFound& worst, const Shape& shape) {
  if (worst.call.size() == 1) return describe(worst.call.front(), shape);
  std::string text = "element " + std::to_string(worst.at) + " of ";
  for (const Point& point : worst.call)
    text += (&point == &worst.call.front() ? "" : "; ") + describe(point, shape);
  return text;
}

// Only for an export for which proven_worst finds something, as both pointers are followed
// unchecked; the callers test this first. The limit is the exception's, which must be set, not
// that of the class. Six decimals, rounded up: 0.5012341 becomes 0.501235.
std::string proven_row_text(const Export& e) {
  const auto [exception, worst] = proven_worst(e);
  const double limit = *exception->limit;
  // A measurement below a proven figure: with the digits that tell one search from another.
  const std::string error = format("%.6f", std::ceil(worst->error * 1e6) / 1e6);
  return "| `" + e.name + "`" + exception_numbers(e) + " | " + limit_text(limit, e.accuracy) +
         " | " + error + " | " + call_text(*worst, e.shape) + " | proven |";
}

std::string row_text(const Finding& finding) {
  if (proven_worst(*finding.of).second) return proven_row_text(*finding.of);
  // Binds the fields of Finding by position, so a change of their order in search.h has to be
  // followed here.
  const auto& [e, worst, exhaustive, searched] = finding;
  // With no error there is no worst argument to show and no limit that goes with it: the row gives
  // the limit of the class, "0" and an empty place. The 1 passed to error_text is a mere filler,
  // since zero returns before the limit is used.
  const bool exact = worst.error == 0;
  return "| `" + e->name + "`" + exception_numbers(*e) + " | " +
         limit_text(exact ? Judge(*e).class_limit() : worst.limit, e->accuracy) + " | " +
         error_text(worst.error, exact ? 1 : worst.limit, e->accuracy) +
         (worst.passes() ? "" : " **over**") + " | " +
         (exact ? "" : describe(worst.point, e->shape)) + " | " +
         (exhaustive ? "all"
          : searched ? "searched"
                     : "sampled") +
         " |";
}

// Begins with the very heading at which renewed_report stops copying, so the old list is dropped
// and this one takes its place.
std::string exceptions_text() {
  std::string text = "## Exceptions\n\n";
  int number = 0;
  for (const Exception& exception : exceptions()) {
    text += std::to_string(++number) + ". ";
    for (const std::string& name : exception.exports) {
      text += "`" + name + "`" + (&name == &exception.exports.back() ? ": " : ", ");
    }
    text += exception.text + "\n";
  }
  return text;
}

std::string whole_report(const Findings& findings, int samples) {
  std::string out = format(introduction, processor_name().c_str(), samples);
  std::string family;
  for (const Finding& finding : findings) {
    // A new table starts wherever the family changes, so findings must come grouped by family, or
    // a heading would appear twice.
    if (const std::string& next = entry_of(*finding.of).row->family; next != family) {
      family = next;
      out += "\n## " + family_title(family) + "\n\n" +
             "| export | limit | worst error | at | arguments |\n|---|--:|--:|---|---|\n";
    }
    out += row_text(finding) + "\n";
  }
  return out + "\n" + exceptions_text();
}

// The report as it stands, with the rows of these findings, the introduction and the exceptions
// written anew.
std::string renewed_report(std::istream& in, const Findings& findings, int samples) {
  // Leaves the third line in `line`. If the file cannot be read it stays empty, the markers are
  // not found, and this machine's processor is named.
  std::string line;
  std::getline(in, line);
  std::getline(in, line);
  std::getline(in, line);
  // Rows measured nowhere else keep the processor that measured them: only a renewal that
  // measures rows names this one.
  constexpr std::string_view before = "on x86-64, ", after = ", rounding to nearest.";
  std::string processor = processor_name();
  if (const size_t start = line.find(before), end = line.rfind(after);
      findings.empty() && start != std::string::npos && end != std::string::npos)
    processor = line.substr(start + before.size(), end - start - before.size());
  std::string out = format(introduction, processor.c_str(), samples);
  bool tables = false;
  // Skips the old introduction up to the first family heading, then copies line by line. Rows are
  // replaced, not added: an export without a row in the old report does not gain one here.
  while (std::getline(in, line)) {
    if (line.starts_with("## Exceptions")) break;
    if (!tables && line.starts_with("## ")) {
      tables = true;
      out += "\n";
    }
    if (!tables) continue;
    for (const Finding& finding : findings) {
      const std::string start = "| `" + finding.of->name + "`";
      // The closing backtick and the space after it keep a name from matching a longer one that
      // starts alike. The space fits rows with and without exception numbers.
      if (line.starts_with(start) && (line[start.size()] == ' ')) line = row_text(finding);
    }
    // Proven rows are renewed for every export, measured in this run or not; this is how --publish
    // brings them up to date with no findings at all.
    for (const Export& e : all_exports()) {
      const std::string start = "| `" + e.name + "`";
      if (line.starts_with(start) && line[start.size()] == ' ' && proven_worst(e).second)
        line = proven_row_text(e);
    }
    out += line + "\n";
  }
  // The blank line before the exceptions was copied with the tables, so unlike whole_report this
  // adds none.
  return out + exceptions_text();
}

}  // namespace

void write_report(const std::string& path, const Findings& findings, int samples, bool rows_only) {
  std::string text;
  if (rows_only) {
    std::ifstream old(path);
    text = renewed_report(old, findings, samples);
  } else {
    text = whole_report(findings, samples);
  }
  // Opening the file for writing empties it, so the old report must have been read to its end by
  // now.
  std::ofstream(path) << text;
}

}  // namespace zelvm::test
