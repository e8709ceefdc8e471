// sqrt(4^h a) = 2^h s a (1 + e)^(-1/2), where 1 <= a < 4, s is a short seed for 1/sqrt(a) and
// e = a s^2 - 1 is small enough for seven terms of the binomial series.
#pragma once

#include "complex_elem/ext/series.h"
#include "numeric/tables/sqrtl_seeds.h"

namespace zelvm::ext {

// Out of line: its callers have no registers to spare, and take it several times each.
[[gnu::noinline]] inline Flt80 own_zels_sqrtl_scalar(Flt80 x) {
  // ((1 + e)^(-1/2) - 1) / e
  static constexpr Flt64 binomial[] = {-0x1p-1,    0x1.8p-2,  -0x1.4p-2, 0x1.18p-2,
                                       -0x1.f8p-3, 0x1.cep-3, -0x1.adp-3};
  if (!(x > 0 && x < infinity80)) [[unlikely]]
    return x < 0 ? default_nan<Flt64> : x;

  const auto [exponent, fraction] = binade_of(x);
  // The fraction to 8 bits, with ties to even.
  const uint64_t step = (fraction + ((uint64_t{1} << 54) - 1) + (fraction >> 55 & 1)) >> 55;
  const Flt80 s = sqrtl_seeds[256 * (exponent & 1) + static_cast<int>(step)];
  const int h = exponent >> 1;

  const Flt80 a = scaled(x, -2 * h);
  const auto [head, tail] = split_by_rounding<22>(a);
  const Flt80 e = a * (s * s) - 1;
  return (head + (tail + (e * horner(e, binomial)) * a)) * scaled(s, h);
}

}  // namespace zelvm::ext
