// The reduction behind every exponential. With N the integer nearest to x 2^k / ln2, written
// N = m 2^k + j,
//
//   e^x = 2^m * 2^(j / 2^k) * e^r,   r = x - N ln2 / 2^k,   |r| <= ln2 / 2^(k+1).
#pragma once

#include "numeric/exact.h"
#include "numeric/gather.h"
#include "numeric/tables/exp2_head_ratio_128_f32.h"

namespace zelvm {

// The step ln2 / 2^k. Where it has a tail, the head is short enough for N times it to be exact.
template <class T>
struct ExpStep {
  int k;
  T inverse;
  T head;
  T tail = 0;
};

inline constexpr ExpStep<Flt32> whole_ln2_f32 = {0, 0x1.715476p0F, 0x1.62e43p-1F};
inline constexpr ExpStep<Flt32> ln2_by_128_f32 = {7, 0x1.715476p7F, 0x1.63p-8F, -0x1.bd0106p-20F};
inline constexpr ExpStep<Flt64> rounded_ln2_by_128 = {7, 0x1.71547652b82fep7, 0x1.62e42fefa39efp-8};

// For an exponential that is carried as head and tail: a step, and (e^r - 1 - r) / r^2 within it.
inline constexpr ExpStep<Flt64> fine_ln2_by_64 = {6, 0x1.71547652b82fep6, 0x1.62e42fefap-7,
                                                  0x1.cf79abc9e3b3ap-46};
inline constexpr Flt64 fine_exp_series_64[] = {0.5, 0x1.55555555548f8p-3, 0x1.5555555558fccp-5,
                                               0x1.111123aaf20d3p-7, 0x1.6c16a1c2a3ffdp-10};

template <class V>
struct ExpReduction {
  V r;
  BitsOf<V> j;
  BitsOf<V> m;  // in the low bits, below what is left of the shifter: fit for power_of_two
};

template <class V>
ExpReduction<V> reduce_exp(V x, const ExpStep<RealOf<V>>& step) {
  const auto [n, bits] = round_by_shifter(x * step.inverse);
  V r = x - n * step.head;
  if (!is_zero(step.tail)) r -= n * step.tail;
  return {r, bits & ((1U << step.k) - 1), bits >> step.k};
}

// 2^(j/128) e^r. The table's 2^(j/128) is head (1 + ratio), and the ratio joins the small terms.
inline F32x4 exp_significand(const ExpReduction<F32x4>& x) {
  const auto [head, ratio] = gather(exp2_head_ratio_128_f32, x.j);
  return ((x.r * x.r) * 0.5F + (ratio + x.r)) * head + head;
}

}  // namespace zelvm
