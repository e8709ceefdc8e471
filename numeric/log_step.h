// The reduction behind every logarithm: log x = k log 2 + log m for x = 2^k m, with log m from a
// polynomial, after a table has brought m close to 1 where more accuracy is wanted.
#pragma once

#include "numeric/exact.h"
#include "numeric/polynomial.h"
#include "numeric/roots.h"

namespace zelvm {

inline constexpr Flt32 ln2_f32 = 0x1.62e43p-1F;
inline constexpr Flt64 ln2_f64 = 0x1.62e42fefa39efp-1;
// The head has 42 bits, so that any exponent times it is exact.
inline constexpr HeadTail<Flt64> ln2_head_tail = {0x1.62e42fefa38p-1, 0x1.ef35793c7673p-45};

template <class V>
struct LogReduction {
  V k, m;
};

// A positive normal x as 2^k m, with lowest <= m < 2 lowest.
template <Vector V>
LogReduction<V> reduce_log(V x, RealOf<V> lowest = 1) {
  const BitsOf<V> above = bits_of(x) - bits_of(lowest);
  const V m = from_bits((above & Format<V>::fraction_mask) + bits_of(lowest));
  if constexpr (lane_count<V> == 4) {
    return {to_f32x4(as<I32x4>(above) >> 23), m};
  } else {
    return {to_f64x2(shuffle<1, 3, 1, 3>(as<I32x4>(above)) >> 20), m};
  }
}

// 2^-k for x = 2^k m with 1 <= m < 2, where that is a normal number.
template <Vector V>
V inverse_binade(V x) {
  return from_bits(2 * Format<V>::one - (bits_of(x) & Format<V>::exponent_mask));
}

// The j for which 1 + j / 2^row_bits is the last such number up to the significand of x.
template <int row_bits, Floating V>
BitsOf<V> row_below(V x) {
  return (bits_of(x) & Format<V>::fraction_mask) >> (Format<V>::fraction_bits - row_bits);
}

// The j for which it is the nearest, from 0 to 2^row_bits. Ties go up.
template <int row_bits, Floating V>
BitsOf<V> nearest_row(V x) {
  constexpr int shift = Format<V>::fraction_bits - row_bits;
  constexpr auto half = typename Format<V>::Word{1} << (shift - 1);
  return ((bits_of(x) & Format<V>::fraction_mask) + half) >> shift;
}

// k log_2 + f p(f) with f = m - 1, for a polynomial p that serves all of m's range.
template <Coefficients List>
F32x4 log_by_polynomial(const LogReduction<F32x4>& x, const List& p, Flt32 log_2) {
  const F32x4 f = x.m - 1;
  return horner(f, p) * f + x.k * log_2;
}

// Such a p for the natural logarithm from root_half up, at enhanced performance.
inline constexpr Flt32 short_ln_series_f32[] = {0x1.fffb06p-1F, -0x1.ff59fp-2F, 0x1.589e54p-2F,
                                                -0x1.172256p-2F, 0x1.6c478p-3F};

// For the 256 rows of libm_log_table_256: ln2 with a head of 32 bits, and
// (ln(1 + r) - r) / r^2 within a row.
inline constexpr HeadTail<Flt64> short_ln2 = {0x1.62e42feep-1, 0x1.a39ef35793c76p-33};
inline constexpr Flt64 ln_row_series[] = {-0.5, 0x1.555555554d0dfp-2, -0x1.ffffffffe169dp-3,
                                          0x1.999a24cdb6abcp-3, -0x1.5555f7bd1fcd4p-3};

}  // namespace zelvm
