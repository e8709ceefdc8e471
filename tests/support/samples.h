// Arguments to try a function on.
#pragma once

#include "tests/support/catalogue.h"

namespace zelvm::test {

// Samples come in runs of this many that are alike, so that whole blocks take one path. A scalar
// operand is constant within a run.
inline constexpr int run_length = 16;

std::vector<Point> everyday_points(const Entry& entry, int count, Random& random);

// About `count` each of everyday arguments, of all exponents, of exponents near zero, of the
// neighbourhoods of the awkward points, and of crafted ones. All are finite.
std::vector<Point> sample_points(const Entry& entry, int count, Random& random);

// Everyday arguments with zeros, subnormals, infinities, NaNs and random patterns among them.
Batch hostile_batch(const Entry& entry, int count, Random& random);

}  // namespace zelvm::test
