// The processor's square root, its estimates of 1/x and 1/sqrt(x), and the steps that refine them.
#pragma once

#include "numeric/bits.h"
#include "numeric/polynomial.h"

namespace zelvm {

inline constexpr Flt32 root_half = 0x1.6a09e6p-1F;

inline F32x4 sqrt(F32x4 x) { return _mm_sqrt_ps(x); }
inline F64x2 sqrt(F64x2 x) { return _mm_sqrt_pd(x); }
inline Flt32 sqrt(Flt32 x) { return __builtin_sqrtf(x); }
inline Flt64 sqrt(Flt64 x) { return __builtin_sqrt(x); }

// Both estimates are within a relative 1.5 * 2^-12; their bits differ between processors. Hardware
// reads a subnormal as zero and emulators may not, so test the argument, never the estimate.
inline F32x4 reciprocal_estimate(F32x4 x) { return _mm_rcp_ps(x); }
inline F32x4 reciprocal_root_estimate(F32x4 x) { return _mm_rsqrt_ps(x); }

// The estimate after one Newton step.
inline F32x4 refined_reciprocal(F32x4 x) {
  const F32x4 r = reciprocal_estimate(x);
  return r * (2 - x * r);
}

// The single-precision estimate for the significand of d, under the negated exponent of d.
inline F64x2 rough_reciprocal(F64x2 d) {
  using Wide = Format<Flt64>;
  using Narrow = Format<Flt32>;
  constexpr int shift = Wide::fraction_bits - Narrow::fraction_bits;
  constexpr uint64_t biases = uint64_t{2 * Wide::bias - Narrow::bias} << Wide::fraction_bits;

  const U64x2 significand = (bits_of(d) & Wide::fraction_mask) >> shift | Narrow::one;
  const U64x2 estimate = as<U64x2>(reciprocal_estimate(as<F32x4>(significand))) & UINT32_MAX;
  return from_bits((estimate << shift) + (biases - (bits_of(d) & Wide::exponent_mask)));
}

// The estimate of 1/sqrt(x) for a positive normal x, cut to `kept` bits so that its products
// can be exact. Hardware gives about 12 significant bits, but an emulator may give all 24, so the
// cut is what a formula may count on.
template <int kept>
F32x4 root_seed(F32x4 x) {
  return leading_bits<kept>(reciprocal_root_estimate(x));
}

// x = f 4^k with f in [1/2, 2), and f is estimated in single precision. A zero gets a finite seed.
template <int kept>
F64x2 root_seed(F64x2 x) {
  constexpr int extra_bits = Format<Flt64>::fraction_bits - Format<Flt32>::fraction_bits;
  constexpr uint32_t parity_and_fraction = 0x00FFFFFF;
  const U64x2 f = ((bits_of(x) >> extra_bits) & parity_and_fraction) | bits_of(0.5F);
  const U64x2 estimate = as<U64x2>(reciprocal_root_estimate(as<F32x4>(f))) << extra_bits;

  // Half the exponent field, rounded down, is k + 511.
  constexpr uint64_t rebias = uint64_t{Format<Flt64>::bias - Format<Flt32>::bias + 511} << 52;
  const U64x2 half_field = (bits_of(x) >> 1) & (uint64_t{0x3FF} << 52);
  return leading_bits<kept>(from_bits(estimate + rebias - half_field));
}

// v (3 - x r^2)/2 is a Newton step: for 1/sqrt(x) where v = r, and for sqrt(x) where v = x r.
inline F32x4 newton_step(F32x4 v, F32x4 x, F32x4 r) { return ((x * r) * r - 3) * (v * -0.5F); }

// ((1 + e)^(-1/2) - 1) / e
template <class T>
inline constexpr T inverse_root_series[] = {-0.5, 0.375, -0.3125, 0.2734375, -0.24609375};

// (1 + e)^(-1/2) - 1, to so many terms.
template <int terms, class V>
V root_correction(V e) {
  return e * horner_slice<0, terms>(e, inverse_root_series<RealOf<V>>);
}

}  // namespace zelvm
