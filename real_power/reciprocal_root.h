// The core of the square roots and the hypotenuse, which neither divides nor takes a root. A seed r
// near 1/sqrt(x) comes from the processor's estimate, and with e = x r^2 - 1,
//
//   1/sqrt(x) = r (1 + e)^(-1/2) = r (1 + q),   q = -e/2 + 3e^2/8 - 5e^3/16 + ...
//
// The seed is kept short, so that r^2 is exact: the estimate less its last three fraction bits in
// double precision.
#pragma once

#include "numeric/exact.h"
#include "numeric/polynomial.h"
#include "numeric/roots.h"

namespace zelvm {

// The bits of the seed and of the head of x, and the terms of q that give full precision with them.
template <class V>
struct RootLengths {
  static constexpr int seed = 9, head = 9, terms = 3;
};

template <>
struct RootLengths<F64x2> {
  static constexpr int seed = 21, head = 21, terms = 5;
};

template <class V>
V root_seed(V x) {
  return root_seed<RootLengths<V>::seed>(x);
}

// A seed whose product with x is zero where x is.
inline F32x4 finite_at_zero(F32x4 x, F32x4 seed) { return zero_where(x == 0, seed); }
inline F64x2 finite_at_zero(F64x2 /*x*/, F64x2 seed) { return seed; }

template <class V>
Mask is_zero_or_positive_normal(V x) {
  return is_positive_normal(x) | (x == 0);
}

template <class V>
struct ReciprocalRoot {
  V r, q;

  V value() const { return q * r + r; }

  // x / sqrt(x). The product of r with the head is exact, so only the last sum rounds noticeably.
  V times(V x, HeadTail<V> parts) const { return ((q * r) * x + parts.tail * r) + parts.head * r; }
};

template <int terms, class V>
ReciprocalRoot<V> refine(V r, V x) {
  return {r, root_correction<terms>(x * (r * r) - 1)};
}

// The head's share of e cancels without error.
template <class V>
ReciprocalRoot<V> refine(V r, HeadTail<V> x) {
  const V r2 = r * r;
  return {r, root_correction<RootLengths<V>::terms>((x.head * r2 - 1) + x.tail * r2)};
}

template <class V>
HeadTail<V> split_for_root(V x) {
  return split_by_cutting<RootLengths<V>::head>(x);
}

// The square roots of a zero or a positive normal x, from the most accurate down.

template <class V>
V accurate_sqrt(V x) {
  const HeadTail<V> parts = split_for_root(x);
  return copy_sign(refine(finite_at_zero(x, root_seed(x)), parts).times(x, parts), x);
}

template <int terms>
F64x2 series_sqrt(F64x2 x) {
  return refine<terms>(root_seed(x), x).value() * x;
}

inline F32x4 newton_sqrt(F32x4 x) {
  const F32x4 r = finite_at_zero(x, reciprocal_root_estimate(x));
  return newton_step(x * r, x, r);
}

inline F32x4 estimated_sqrt(F32x4 x) { return x * finite_at_zero(x, reciprocal_root_estimate(x)); }

}  // namespace zelvm
