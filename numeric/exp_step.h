// The reduction behind every exponential. With N the integer nearest to x 2^k / ln2, written
// N = m 2^k + j,
//
//   e^x = 2^m * 2^(j / 2^k) * e^r,   r = x - N ln2 / 2^k,   |r| <= ln2 / 2^(k+1).
#pragma once

#include "numeric/exact.h"

namespace zelvm {

// The step ln2 / 2^k. Where it has a tail, the head is short enough for N times it to be exact.
template <class T>
struct ExpStep {
  int k;
  T inverse;
  T head;
  T tail = 0;
};

template <class V>
struct ExpReduction {
  V r;
  BitsOf<V> j;
  BitsOf<V> m;  // in the low bits, below what is left of the shifter: fit for power_of_two
};

template <class V>
ExpReduction<V> reduce_exp(V x, const ExpStep<RealOf<V>>& step) {
  const auto [n, bits] = round_by_shifter(x * step.inverse);
  V r = x - n * step.head;
  if (!is_zero(step.tail)) r -= n * step.tail;
  return {r, bits & ((1U << step.k) - 1), bits >> step.k};
}

}  // namespace zelvm
