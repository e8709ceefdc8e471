// What the benchmark measured, and the documents that show it.
#pragma once

#include <functional>
#include <ostream>

#include "tests/support/catalogue.h"

namespace zelvm::test {

// Times are in nanoseconds per element. `plain` is a NaN where there is nothing to compare with.
struct Measurement {
  const Export* of;
  int count;
  double own, plain;

  double ratio() const { return plain / own; }
};

using Measurements = std::vector<Measurement>;

// The geometric mean of the ratios of the chosen exports.
double mean_ratio(const Measurements& all, const std::function<bool(const Export&)>& chosen);

// The text of docs/performance.md, and its chart.
void write_report(std::ostream& out, const Measurements& all, const Measurements& by_length);
void write_chart(std::ostream& out, const Measurements& all);

}  // namespace zelvm::test
