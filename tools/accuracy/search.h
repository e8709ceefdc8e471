// Searches for the worst error of each export of an entry, on all cores.
#pragma once

#include "tests/support/judge.h"

namespace zelvm::test {

struct Finding {
  const Export* of;
  Verdict worst = {};
  bool exhaustive = false;
  bool searched = false;  // densely, where an exception's error is made
};

using Findings = std::vector<Finding>;

// Runs of points at every distance from `centre`, up to a few percent.
std::vector<Point> points_around(const Point& centre, const Shape& shape, int runs, Random& random);

// Samples as the tests do, about `samples` of each kind, and then closes in on the worst arguments.
Findings search_by_sampling(const Entry& entry, int samples, const Mode& mode);

bool can_sweep(const Entry& entry);

// Adds all 2^32 arguments to the findings. They are screened against a double-precision result, and
// the worst of each stretch is measured again by the reference.
void sweep(const Entry& entry, Findings& findings);

// Whether an exception of the export names where its error is made.
bool can_search_densely(const Export& e);

// Tries some `count` arguments where the export's exceptions say that its error is made, each among
// neighbours of its kind, screened in extended precision. The worst are measured by the reference,
// and then searched around, their neighbours too where those matter.
struct Searched {
  Verdict worst;         // by the share of its limit
  Verdict in_exception;  // by error, where an exception raises the limit
};
Searched search_densely(const Entry& entry, const Export& e, std::uint64_t count);

}  // namespace zelvm::test
