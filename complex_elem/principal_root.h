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

}  // namespace zelvm
