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
#include "numeric/pi.h"
#include "numeric/polynomial.h"

namespace zelvm {

inline constexpr Flt64 exp_factors_bound = 512;

// e^x = (head + tail) scale
struct ScaledExp {
  F64x2 head, tail, scale;
};

// `series` is (e^r - 1 - r) / r^2.
ScaledExp scaled_exp(F64x2 x, const auto& series) {
  const auto [r, j, m] = reduce_exp(x, fine_ln2_by_64);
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
  const auto [k, k_bits] = round_by_shifter(y * inverse_pi_by_32);
  const auto [r, r_tail] = subtract_multiple_with_tail(y, k, pi_by_32);
  const F64x2 r2 = r * r;
  return {k_bits, r, r_tail, (horner_slice<0, terms>(r2, sine_taylor) * r2) * r,
          horner_slice<0, terms>(r2, cosine_taylor) * r2};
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
