// What the kernels of Atan2 and Arg share. Their formulas find r = atan(|y|/|x|), and the angle is
// r or pi - r by the sign of x, with the sign of y. Zeros, infinities, NaNs and extreme magnitudes
// are left to the x87 unit.
#pragma once

#include "numeric/roots.h"
#include "trig/atan_reduction.h"

namespace zelvm {

template <class T>
struct Atan2 {
  static T special(T y, T x) { return static_cast<T>(x87_atan2(y, x)); }
};

// r = angle + atan t. Of y and x only the signs are still needed.
template <Vector V>
struct ReducedPoint {
  HeadTail<V> t, angle;
  V y, x;
};

template <Vector V>
V in_quadrant(V r, V y, V x, RealOf<V> half_turn = pi<V>) {
  return or_sign(xor_sign(r, sign_of(x)) + only_where(is_negative(x), broadcast(half_turn)),
                 sign_of(y));
}

// Whether |y|/|x| is above about 2^-binades. Where the quotient is kept as head and tail, a smaller
// one has a tail that underflows.
template <int binades, Vector V>
Mask slope_above(V y, V x) {
  constexpr auto binade = static_cast<int32_t>(high_word(least_normal<RealOf<V>>));
  return high_words(abs(x)) - high_words(abs(y)) <= binades * binade;
}

template <class K, ComplexElement Z, class T>
VmStatus arg_by_blocks(const Z* src, T* dst, int count) {
  return by_blocks<K>(imaginary_parts(src), real_parts(src), dst, count);
}

}  // namespace zelvm
