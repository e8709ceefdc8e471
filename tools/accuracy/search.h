// Searches for the worst error of each export of an entry, on all cores.
#pragma once

#include "tests/support/judge.h"

namespace zelvm::test {

struct Finding {
  const Export* of;
  Verdict worst = {};
  bool exhaustive = false;
};

using Findings = std::vector<Finding>;

// Samples as the tests do, about `samples` of each kind, and then closes in on the worst arguments.
Findings search_by_sampling(const Entry& entry, int samples, const Mode& mode);

bool can_sweep(const Entry& entry);

// Adds all 2^32 arguments to the findings. They are screened against a double-precision result, and
// the worst of each stretch is measured again by the reference.
void sweep(const Entry& entry, Findings& findings);

}  // namespace zelvm::test
