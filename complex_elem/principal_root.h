// The principal square root of z = x + iy. With v = (|x| + |z|) / 2, in which nothing cancels, its
// larger part has the magnitude sqrt(v) and its smaller part |y| / (2 sqrt(v)). Both are products
// with 1 / sqrt(v), which the kernels refine from the processor's estimate.
#pragma once

#include "numeric/roots.h"

namespace zelvm {

// The root, from the magnitudes of its parts.
template <class V>
Complex<V> principal_root(Complex<V> z, V larger, V smaller) {
  const Mask left = is_negative(z.re);
  return {select(left, smaller, larger), or_sign(select(left, larger, smaller), sign_of(z.im))};
}

// 1 / sqrt(v) to 13 bits, for any positive normal v = 4^n f with f in [1, 4).
inline F64x2 short_inverse_root(F64x2 v) {
  constexpr int wider_by = Format<Flt64>::fraction_bits - Format<Flt32>::fraction_bits;
  constexpr uint64_t binade = uint64_t{1} << Format<Flt64>::fraction_bits;
  constexpr uint64_t rebias = (Format<Flt64>::bias - Format<Flt32>::bias + 511) * binade;

  const U64x2 lowered = bits_of(v) - binade;  // its exponent field is 2 (n + 511), or one more
  const U64x2 f = ((lowered & (2 * binade - 1)) >> wider_by) + Format<Flt32>::one;
  const U64x2 estimate = as<U64x2>(shortened(reciprocal_root_estimate(as<F32x4>(f)))) & UINT32_MAX;
  return from_bits((estimate << wider_by) + rebias - ((lowered & -(2 * binade)) >> 1));
}

}  // namespace zelvm
