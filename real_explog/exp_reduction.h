// The steps and series that the exponential and the hyperbolic functions use with the reduction of
// numeric/exp_step.h.
#pragma once

#include "numeric/exp_step.h"
#include "numeric/gather.h"
#include "numeric/polynomial.h"
#include "real_explog/tables/exp2_head_tail_64.h"

namespace zelvm {

inline constexpr ExpStep<Flt64> ln2_by_64 = {6, 0x1.71547652b82fep6, 0x1.62e42fefp-7,
                                             0x1.473de6af278edp-40};
inline constexpr ExpStep<Flt64> ln2_by_128 = {7, 0x1.71547652b82fep7, 0x1.62e42feep-8,
                                              0x1.a39ef35793c76p-40};

// (e^r - 1 - r) / r^2 for |r| <= ln2/128, and for |r| <= ln2/256.
inline constexpr Flt64 exp_series_64[] = {0x1.fffffffffd97cp-2, 0x1.55555555542a1p-3,
                                          0x1.555574bc3a1bep-5, 0x1.1111276409c2cp-7};
inline constexpr Flt64 exp_series_128[] = {0x1.ffffffffffeb0p-2, 0x1.55555b7bae976p-3,
                                           0x1.55555c2a9c0fap-5};

// 2^(j/64) e^r. The table holds head + tail, so only the last addition rounds noticeably.
inline F64x2 exp_significand(const ExpReduction<F64x2>& x) {
  const auto [head, tail] = gather(exp2_head_tail_64, x.j);
  const F64x2 expm1_r = x.r + horner(x.r, exp_series_64) * (x.r * x.r);
  return (expm1_r * (head + tail) + tail) + head;
}

}  // namespace zelvm
