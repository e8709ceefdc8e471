// The reduction behind every logarithm here: log x = k log 2 + log m for x = 2^k m, with log m
// from a polynomial, after a table has brought m close to 1 where more accuracy is wanted.
#pragma once

#include "numeric/exact.h"
#include "numeric/gather.h"
#include "numeric/polynomial.h"

namespace zelvm {

inline constexpr Flt32 ln2_f32 = 0x1.62e43p-1F;
inline constexpr Flt64 ln2_f64 = 0x1.62e42fefa39efp-1;
// The head has 42 bits, so that any exponent times it is exact.
inline constexpr HeadTail<Flt64> ln2_head_tail = {0x1.62e42fefa38p-1, 0x1.ef35793c7673p-45};

// From here to twice this, m is as close to 1 as a power of two can bring it.
inline constexpr Flt32 root_half = 0x1.6a09e6p-1F;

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
inline F64x2 inverse_binade(F64x2 x) {
  return from_bits(2 * Format<Flt64>::one - (bits_of(x) & Format<Flt64>::exponent_mask));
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

// The three-part logarithm, as a large part that is exact and a small part. With `rcp` a short
// number near 1/m,
//
//   log x = (k log 2 - log rcp) + log(1 + r / unit),   r = m (unit rcp) - unit,
//
// where `unit` is near log e, so that the last term is r plus something much smaller. A Base gives
//
//   table, row_bits   for each nearest_row, unit * rcp and then -log rcp as head and tail
//   head_bits         the bits of m whose product with the first column is exact
//   lowest            where k steps up: the rows of significands from 2 lowest on leave out log 2
//   log_2             with a head so short that k times it, plus a row's head, is exact
//   higher_terms(r)   log(1 + r / unit) - r
//   near_one(x)       optionally, the lanes next to 1; by default those whose small part is zero
template <class Base, Vector V>
struct ThreePartLog {
  V x, large, small;
  HeadTail<V> r;  // the head is already in `large`

  static ThreePartLog of(V x) { return of(x, reduce_log(x, Base::lowest).k); }

  static ThreePartLog of(V x, V k) {
    const auto [rcp, head, tail] = gather(Base::table, nearest_row<Base::row_bits>(x));
    const auto [m_head, m_tail] = split_by_cutting<Base::head_bits>(significand_of(x));
    const HeadTail<V> r = {m_head * rcp - Base::unit, m_tail * rcp};
    return {x, (k * Base::log_2.head + head) + r.head, k * Base::log_2.tail + tail, r};
  }

  // The logarithm less `lowered`. Next to 1 the tail of r may be as large as the result, so there
  // it joins the large part.
  V sum(RealOf<V> lowered = 0) const {
    Mask near_one = small == 0;
    if constexpr (requires { Base::near_one(x); }) near_one = Base::near_one(x);
    V rest = (Base::higher_terms(r.tail + r.head) + small) + zero_where(near_one, r.tail);
    if (!is_zero(lowered)) rest -= lowered;
    return rest + (large + only_where(near_one, r.tail));
  }
};

}  // namespace zelvm
