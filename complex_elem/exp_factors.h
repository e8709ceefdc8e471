// The factors of e^(x + iy) = e^x (cos y + i sin y) in double precision, for |x|, |y| < 512. e^x
// takes the reduction of exp_step.h. With y = k pi/32 + r and t = k pi/32,
//
//   sin y = sin t + r cos t + (sin r - r) cos t + (cos r - 1) sin t,
//
// and the same formula a quarter turn further on gives cos y.
#pragma once

#include "complex_elem/tables/krodExpHATab.h"
#include "complex_elem/tables/krodSinCosHATab.h"
#include "numeric/exp_step.h"
#include "numeric/gather.h"
#include "numeric/polynomial.h"

namespace zelvm {

inline constexpr Flt64 exp_factors_bound = 512;

// e^x = (head + tail) scale
struct ScaledExp {
  F64x2 head, tail, scale;
};

// `series` is (e^r - 1 - r) / r^2.
ScaledExp scaled_exp(F64x2 x, const auto& series) {
  constexpr ExpStep<Flt64> step = {6, 0x1.71547652b82fep6, 0x1.62e42fefap-7, 0x1.cf79abc9e3b3ap-46};
  const auto [r, j, m] = reduce_exp(x, step);
  const auto [head, ratio] = gather(krodExpHATab, j);
  const F64x2 expm1_r = (horner(r, series) * r) * r + r;
  return {head, (expm1_r + ratio) * head, power_of_two<F64x2>(m)};
}

// y = k pi/32 + r + r_tail
struct ReducedAngle {
  U64x2 k;
  F64x2 r, r_tail;
  F64x2 sin_rest, cos_rest;  // sin r - r and cos r - 1
};

// Takes so many terms of both series.
template <int terms>
ReducedAngle reduce_angle(F64x2 y) {
  constexpr Flt64 inverse_step = 0x1.45f306dc9c883p3;
  // pi/32, of which the first two parts are short enough for their multiples to be exact.
  constexpr Flt64 step[] = {0x1.921fb544p-4, 0x1.0b4611a6p-38, 0x1.3198a2e037073p-73};
  static constexpr Flt64 sin_series[] = {-0x1.5555555555555p-3, 0x1.1111111111111p-7,
                                         -0x1.a01a01a01a01ap-13, 0x1.71de3a556c734p-19};
  static constexpr Flt64 cos_series[] = {-0.5, 0x1.5555555555555p-5, -0x1.6c16c16c16c17p-10,
                                         0x1.a01a01a01a01ap-16};

  const auto [k, k_bits] = round_by_shifter(y * inverse_step);
  const F64x2 coarse = y - k * step[0];
  const F64x2 r = coarse - k * step[1];
  const F64x2 r_tail = ((coarse - r) - k * step[1]) - k * step[2];
  const F64x2 r2 = r * r;
  return {k_bits, r, r_tail, (horner_slice<0, terms>(r2, sin_series) * r2) * r,
          horner_slice<0, terms>(r2, cos_series) * r2};
}

// The sine after so many further steps of pi/32. The head of cos t is a power of two, so its
// product with r is exact. The small terms are gathered with their sign turned, which carries
// y = -0 through to the sum.
inline HeadTail<F64x2> sine(const ReducedAngle& y, int steps = 0) {
  const auto [cos_tail, sin_head, sin_tail, cos_head] = gather(krodSinCosHATab, (y.k + steps) & 63);
  const F64x2 cos_t = cos_tail + cos_head;
  const auto [first, first_error] = ordered_sum(sin_head, cos_head * y.r);
  const auto [head, error] = ordered_sum(first, cos_tail * y.r);
  const F64x2 excess = (y.r * sin_head - cos_t) * y.r_tail - sin_tail - first_error - error -
                       cos_t * y.sin_rest - sin_head * y.cos_rest;
  return {head, -excess};
}

inline HeadTail<F64x2> cosine(const ReducedAngle& y) { return sine(y, 16); }

}  // namespace zelvm
