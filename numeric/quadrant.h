// The reduction x = r + k pi/2 with |r| <= pi/4, and the way back: the low bits of k say which
// function of r each result is, and with what sign.
#pragma once

#include "numeric/pi.h"

namespace zelvm {

template <Vector V>
Rounded<V> nearest_quadrant(V x) {
  return round_by_shifter(x * (2 * std::numbers::inv_pi_v<RealOf<V>>));
}

// -0 where the given bit of k is set, and +0 elsewhere.
template <int bit, Vector Bits>
auto sign_from_bit(Bits k) {
  constexpr int top = 8 * sizeof k[0] - 1;
  return from_bits(k >> bit << top);
}

// (b, a) where k is odd, and (a, b) elsewhere.
template <Vector V>
Pair<V> exchanged_if_odd(BitsOf<V> k, V a, V b) {
  const auto difference = (bits_of(a) ^ bits_of(b)) & -(k & 1);
  return {from_bits(bits_of(a) ^ difference), from_bits(bits_of(b) ^ difference)};
}

// The sine and cosine of r + k pi/2, from those of r.
template <Vector V>
Pair<V> turned(BitsOf<V> k, V sine, V cosine) {
  const auto [first, second] = exchanged_if_odd(k, sine, cosine);
  return {xor_sign(first, sign_from_bit<1>(k)), xor_sign(second, sign_from_bit<1>(k + 1))};
}

// sin r / r and cos r in powers of r^2, to single precision.
inline constexpr Flt32 sine_series_f32[] = {1, -0x1.555546p-3F, 0x1.11073ap-7F, -0x1.9943ep-13F};
inline constexpr Flt32 cosine_series_f32[] = {1, -0.5F, 0x1.55554ap-5F, -0x1.6c0c34p-10F,
                                              0x1.99eb9cp-16F};

// SinCos with no table. The Scheme has `half_pi_parts`, and the polynomials in r^2 for
// sin r / r and cos r on |r| <= pi/4.
template <Vector V, class Scheme>
struct SinCosByQuadrant {
  struct Reduced {
    V r;
    BitsOf<V> k;
  };

  static Reduced prepare(V x) {
    const auto [k, bits] = nearest_quadrant(x);
    return {subtract_multiple(x, k, Scheme::half_pi_parts), bits};
  }

  static Pair<V> fast(const Reduced& x) {
    return turned(x.k, horner(x.r * x.r, Scheme::sine) * x.r, horner(x.r * x.r, Scheme::cosine));
  }
};

}  // namespace zelvm
