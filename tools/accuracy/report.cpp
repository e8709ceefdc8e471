#include "tools/accuracy/report.h"

#include <algorithm>

#include "tests/support/text.h"

namespace zelvm::test {
namespace {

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

Kernels that start from the processor's reciprocal estimates can differ on another processor.
)";

std::string error_text(double error, Class accuracy) {
  if (error == 0) return "0";
  if (accuracy == EP) return format("2^%.2f", std::ceil(std::log2(error) * 100) / 100);
  return format("%.3f", std::ceil(error * 1000) / 1000);
}

std::string limit_text(double limit, Class accuracy) {
  return accuracy == EP ? format("2^%.4g", std::log2(limit)) : format("%.3g", limit);
}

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

}  // namespace

void write_report(std::ostream& out, const Findings& findings, int samples) {
  out << format(introduction, processor_name().c_str(), samples);

  std::string family;
  for (const auto& [e, worst, exhaustive] : findings) {
    if (const std::string& next = entry_of(*e).row->family; next != family) {
      family = next;
      out << "\n## " << family_title(family) << "\n\n"
          << "| export | limit | worst error | at | arguments |\n|---|--:|--:|---|---|\n";
    }
    const bool exact = worst.error == 0;
    out << "| `" << e->name << "`" << exception_numbers(*e) << " | "
        << limit_text(exact ? Judge(*e).class_limit() : worst.limit, e->accuracy) << " | "
        << error_text(worst.error, e->accuracy) << (worst.passes() ? "" : " **over**") << " | "
        << (exact ? "" : describe(worst.point, e->shape)) << " | "
        << (exhaustive ? "all" : "sampled") << " |\n";
  }

  out << "\n## Exceptions\n\n";
  int number = 0;
  for (const Exception& exception : exceptions()) {
    out << ++number << ". ";
    for (const std::string& name : exception.exports) {
      out << "`" << name << "`" << (&name == &exception.exports.back() ? ": " : ", ");
    }
    out << exception.text << "\n";
  }
}

}  // namespace zelvm::test
