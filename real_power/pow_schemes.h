// The three double-precision schemes for x^y = 2^(y log2 x). For x = 2^k m, a table gives a short
// rcp near L/m, where L is a short 1/ln2, so that v = rcp m - L is small and is found exactly:
//
//   log2 x = k + log2(L/rcp) + log2(1 + v/L),   log2(1 + v/L) = v + c1 v + c2 v^2 + ...
//   y log2 x = n/128 + r,                       x^y = 2^(n/128) 2^r.
#pragma once

#include <iterator>

#include "numeric/exact.h"
#include "numeric/gather.h"
#include "numeric/polynomial.h"
#include "real_power/pow_rules.h"
#include "real_power/tables/pow_exp2_128.h"
#include "real_power/tables/pow_log2_1024.h"
#include "real_power/tables/pow_log2_64.h"

namespace zelvm {

inline constexpr Flt64 short_log2_e = 0x1.715474p0;

// c1, c2, ...
inline constexpr Flt64 pow_log2_series[] = {
    0x1.9c3a6966457eep-24, -0x1.62e4346694107p-2, 0x1.47fd462b3b816p-3, -0x1.550472a8bb463p-4,
    0x1.7a334ddfc9f86p-5,  -0x1.b4ea0e9419f52p-6, 0x1.03950cf599c56p-6, -0x1.3ae00f98bca56p-7};

// 2^r for |r| <= 1/256.
inline constexpr Flt64 pow_exp2_series[] = {1,
                                            0x1.62e42fefa39efp-1,
                                            0x1.ebfbdff82c58ep-3,
                                            0x1.c6b08d704a0bfp-5,
                                            0x1.3b2ab6fba4e77p-7,
                                            0x1.5d87fe78a6731p-10};

// log2 x = coarse.head + coarse.tail + v.head + v.tail + series
struct Log2Terms {
  HeadTail<F64x2> coarse, v;
  F64x2 series;
};

// Of x / 2^lift, for a positive normal x.
template <const auto& table, int terms>
Log2Terms log2_terms(F64x2 x, int lift) {
  constexpr unsigned rows = std::size(table) - 1;
  // The upper rows hold log2(L/rcp) - 1, so that nothing cancels for an x just below 1.
  constexpr Flt64 upper_rows_from = 1.5 - 0.5 / rows;
  const F64x2 k = reduce_log(x, upper_rows_from / 2).k - static_cast<Flt64>(lift);
  const auto [rcp, log_head, log_tail] = gather(table, nearest_row<std::countr_zero(rows)>(x));

  const F64x2 m = significand_of(x);
  const auto [m_head, m_tail] = split_by_cutting<26>(m);
  const F64x2 product = rcp * m;
  const F64x2 v_head = product - short_log2_e;
  const F64x2 v_tail = (m_head * rcp - product) + m_tail * rcp;
  const F64x2 v = v_head + v_tail;
  return {
      {k + log_head, log_tail}, {v_head, v_tail}, horner_slice<0, terms>(v, pow_log2_series) * v};
}

inline HeadTail<F64x2> sum_of(const Log2Terms& log) {
  const auto first = ordered_sum(log.coarse.head, log.v.head);
  const auto second = ordered_sum(first.head, log.v.tail);
  return ordered_sum(second.head, ((second.tail + first.tail) + log.coarse.tail) + log.series);
}

// y log2 x = steps + r, where steps = n/128 and r = r_head + r_tail.
struct PowExponent {
  F64x2 steps;
  U64x2 n;  // in the low bits, below what is left of the shifter
  F64x2 r, r_head, r_tail;

  // 2^steps = 2^whole() * (head + tail)
  U64x2 whole() const { return n / 128; }
  std::array<F64x2, 2> head_and_tail() const { return gather(pow_exp2_128, n % 128); }
};

inline PowExponent reduce_exponent(F64x2 product) {
  const auto [steps, n] = round_by_shifter(product, integer_shifter<Flt64> / 128);
  return {steps, n, product - steps, product - steps, F64x2{}};
}

// The heads have 26 bits, so their product is exact.
inline PowExponent reduce_exponent(HeadTail<F64x2> log, F64x2 y) {
  const auto w = split_by_cutting<26>(log.head);
  const auto [y_head, y_tail] = split_by_cutting<26>(y);
  PowExponent e = reduce_exponent(w.head * y_head);
  e.r_tail = ((w.tail * y_tail + w.tail * y_head) + y_tail * w.head) + log.tail * y;
  e.r = e.r_tail + e.r_head;
  return e;
}

// (head + tail) 2^r - head, from the smallest terms up.
inline F64x2 exp2_rise(F64x2 r, F64x2 head, F64x2 tail) {
  const F64x2 high_terms = (((horner_slice<4, 2>(r, pow_exp2_series) * r) * r) * r) * r;
  const F64x2 middle_terms = (horner_slice<2, 2>(r, pow_exp2_series) * r) * r;
  return ((high_terms * head + tail) + middle_terms * head) + (r * pow_exp2_series[1]) * head;
}

// A scheme gives the logarithm of x / 2^lift, its reduced product with y, and the significand of
// the power. Above `tiny_until` steps, the significand is simply scaled.

struct HighAccuracyPow {
  static constexpr Flt64 tiny_until = -963 - 0x1p-7;

  static HeadTail<F64x2> log2(F64x2 x, int lift) {
    return sum_of(log2_terms<pow_log2_1024, 7>(x, lift));
  }

  static PowExponent exponent(HeadTail<F64x2> log, F64x2 y) { return reduce_exponent(log, y); }

  static F64x2 significand(const PowExponent& e) {
    const auto [head, tail] = e.head_and_tail();
    return exp2_rise(e.r, head, tail) + head;
  }
};

struct LowAccuracyPow {
  static constexpr Flt64 tiny_until = -964;

  static HeadTail<F64x2> log2(F64x2 x, int lift) {
    return sum_of(log2_terms<pow_log2_64, 8>(x, lift));
  }

  static PowExponent exponent(HeadTail<F64x2> log, F64x2 y) { return reduce_exponent(log, y); }

  static F64x2 significand(const PowExponent& e) {
    return horner(e.r, pow_exp2_series) * e.head_and_tail()[0];
  }
};

struct QuickPow {
  static constexpr Flt64 tiny_until = -964;

  static HeadTail<F64x2> log2(F64x2 x, int lift) {
    const auto [coarse, v, series] = log2_terms<pow_log2_64, 5>(x, lift);
    return {(((coarse.head + coarse.tail) + v.head) + v.tail) + series, F64x2{}};
  }

  static PowExponent exponent(HeadTail<F64x2> log, F64x2 y) {
    return reduce_exponent(y * log.head);
  }

  static F64x2 significand(const PowExponent& e) {
    return horner_slice<0, 3>(e.r, pow_exp2_series) * e.head_and_tail()[0];
  }
};

}  // namespace zelvm
