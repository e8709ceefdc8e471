// Polynomials as two Horner chains in z^2, which the processor works on side by side.
#pragma once

#include "numeric/polynomial.h"

namespace zelvm {

// c0 + c1 z + c2 z^2 + ...
template <class V, Coefficients List>
V in_two_chains(V z, const List& c) {
  return even_terms(z * z, c) + odd_terms(z * z, c) * z;
}

// c0 z + c1 z^2 + c2 z^3 + ...
template <class V, Coefficients List>
V in_two_chains_from_z(V z, const List& c) {
  return even_terms(z * z, c) * z + odd_terms(z * z, c) * (z * z);
}

}  // namespace zelvm
