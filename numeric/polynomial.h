// Polynomials. Coefficients are always listed from the constant term up, and may be scalars or
// lanes.
#pragma once

#include "numeric/lanes.h"

namespace zelvm {

// c0 + x (c1 + x (c2 + ...))
template <class V, class C, class... Higher>
requires(std::is_arithmetic_v<C> || Vector<C>) constexpr V horner(V x, C c0, Higher... higher) {
  if constexpr (sizeof...(higher) == 0) {
    return splat<V>(c0);
  } else {
    return horner(x, higher...) * x + c0;
  }
}

// The polynomial of `count` coefficients c[first], c[first + step], ... of a list.
template <int first, int count, int step = 1, class V, class List>
constexpr V horner_slice(V x, const List& c) {
  return [&]<int... k>(std::integer_sequence<int, k...>) {
    return horner(x, c[first + k * step]...);
  }
  (std::make_integer_sequence<int, count>{});
}

template <class List>
inline constexpr int length_of = sizeof(List) / sizeof(std::declval<const List&>()[0]);

template <class List>
concept Coefficients = std::is_array_v<List> || std::is_class_v<List>;

template <class V, Coefficients List>
constexpr V horner(V x, const List& c) {
  return horner_slice<0, length_of<List>>(x, c);
}

// The two halves of p(x) = even_terms(x^2) + x odd_terms(x^2), which can be worked side by side.
template <class V, Coefficients List>
constexpr V even_terms(V x2, const List& c) {
  return horner_slice<0, (length_of<List> + 1) / 2, 2>(x2, c);
}

template <class V, Coefficients List>
constexpr V odd_terms(V x2, const List& c) {
  return horner_slice<1, length_of<List> / 2, 2>(x2, c);
}

// c0 + c1 z + c2 z^2 + ..., from those two halves.
template <class V, Coefficients List>
constexpr V in_two_chains(V z, const List& c) {
  return even_terms(z * z, c) + odd_terms(z * z, c) * z;
}

// c0 z + c1 z^2 + c2 z^3 + ..., perhaps with a z^2 that the caller has more exactly.
template <class V, Coefficients List>
constexpr V in_two_chains_from_z(V z, V z2, const List& c) {
  return even_terms(z2, c) * z + odd_terms(z2, c) * z2;
}

template <class V, Coefficients List>
constexpr V in_two_chains_from_z(V z, const List& c) {
  return in_two_chains_from_z(z, z * z, c);
}

}  // namespace zelvm
