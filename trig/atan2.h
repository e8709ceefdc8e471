// What the kernels of Atan2 and Arg share. Their formulas are those of numeric/angle.h. Zeros,
// infinities, NaNs and extreme magnitudes are left to the x87 unit.
#pragma once

#include "frame/loops.h"
#include "numeric/angle.h"
#include "numeric/x87.h"

namespace zelvm {

template <class T>
struct Atan2 {
  static T special(T y, T x) { return static_cast<T>(x87_atan2(y, x)); }
};

// Of y and x only the signs are still needed.
template <Vector V>
struct ReducedPoint {
  Angle<HeadTail<V>> angle;
  V y, x;
};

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
