// The single-precision cube roots that the power 2/3 also builds on, by the polynomial method of
// thirds.h.
#pragma once

#include "frame/guard.h"
#include "real_power/thirds.h"

namespace zelvm {

// m^(1/3) on [1, 2], at high accuracy and at enhanced performance.
inline constexpr Flt64 cbrt_polynomial[] = {
    0x1.b42648692af71p-2,  0x1.0e47e0eae9fa1p0,  -0x1.c7734539d8f25p-1, 0x1.4a3f9820694dcp-1,
    -0x1.4b881fc1aeeb2p-2, 0x1.abd8e9d19e871p-4, -0x1.3ed90f77a7b1ep-6, 0x1.a10607d4457d4p-10};
inline constexpr Flt32 cbrt_cubic[] = {0x1.1ac61p-1F, 0x1.2d1762p-1F, -0x1.4edfdp-3F,
                                       0x1.7c2498p-6F};

inline F32x4 accurate_cbrt(F32x4 x) {
  const auto [q, k] = exponent_thirds(x);
  return wide_mantissa_power(significand_of(x), k, cbrt_polynomial) * thirds_scale<1>(q, x);
}

inline F32x4 quick_cbrt(F32x4 x) {
  const auto [q, k] = exponent_thirds(x);
  return (horner(significand_of(x), cbrt_cubic) * gather(third_octaves, k)) * thirds_scale<1>(q, x);
}

// At high accuracy, for every argument.
inline F32x4 any_cbrt(F32x4 x) {
  const Mask tiny = abs(x) < least_normal<Flt32>;
  const F32x4 y = accurate_cbrt(select(tiny, lifted(x), x));
  const Mask own_root = (x == 0) | ~is_finite(x);
  return select(own_root, x + x, select(tiny, y * (1 / subnormal_lift<Flt32>), y));
}

template <F32x4 of_normal(F32x4), F32x4 of_any(F32x4)>
struct PolynomialMethod {
  static constexpr Guard guard = Guard::MaskAll;
  static constexpr int block = 8;

  static Mask in_fast_range(F32x4 x) { return is_normal_number(x); }
  static F32x4 fast(F32x4 x) { return of_normal(x); }
  static F32x4 fallback(F32x4 x) { return of_any(x); }
};

}  // namespace zelvm
