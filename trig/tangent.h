// The way back from the reduction |x| = r + k pi/2 to the tangent of x.
#pragma once

#include "numeric/quadrant.h"

namespace zelvm {

// The tangent of x, where |x| = r + k pi/2, from `quotient`, which is tan r for an even k and cot r
// for an odd one.
template <Vector V>
V with_tangent_sign(V quotient, BitsOf<V> k, V x) {
  return xor_sign(quotient, xor_sign(sign_from_bit<0>(k), sign_of(x)));
}

// Here r and k are those of |x|.
template <Vector V>
struct ReducedTangent {
  V x, r;
  BitsOf<V> k;

  // tan x from tan r = p / q.
  V from_ratio(V p, V q) const {
    const auto [numerator, denominator] = exchanged_if_odd(k, p, q);
    return with_tangent_sign(numerator / denominator, k, x);
  }
};

template <Vector V, class List>
ReducedTangent<V> reduce_tangent(V x, const List& half_pi_parts) {
  const auto [k, bits] = nearest_quadrant(abs(x));
  return {x, subtract_multiple(abs(x), k, half_pi_parts), bits};
}

}  // namespace zelvm
