// The reduction behind every inverse tangent in lanes. For x, y >= 0 and a centre c near y/x,
//
//   atan(y/x) = atan c + atan t,   t = (y - c x) / (x + c y).
//
// The last centre is infinite: there atan c = pi/2 and t = -x/y.
#pragma once

#include "numeric/pi.h"
#include "numeric/polynomial.h"
#include "numeric/roots.h"
#include "numeric/tables/atan_centres.h"

namespace zelvm {

template <class V>
struct Slope {
  V rise, run;
};

template <class V>
struct Centre {
  Mask infinite;
  V c;                // 1 where the centre is infinite
  HeadTail<V> angle;  // atan c

  // t, as a fraction.
  Slope<V> reduce(V y, V x) const {
    return {zero_where(infinite, y) - c * x, zero_where(infinite, x) + c * y};
  }

  // t itself, where x is 1.
  V reduce(V y) const {
    const auto [rise, run] = reduce(y, splat<V>(1));
    return rise / run;
  }
};

// The centre of each lane, from rows {c, head, tail}: the first row, and one more for each of the
// ascending bounds that the lane has passed. Each mask turns the row before it into its own, which
// is quicker than a lookup.
template <class T, std::size_t N>
Centre<Lanes<T>> centre_among(const T (&rows)[N][3], const std::array<Mask, N - 1>& passed) {
  const auto [c, head, tail] = generate<3>([&](int column) {
    const auto entry = [&](int row) { return broadcast(bits_of(rows[row][column])); };
    auto bits = entry(0);
    repeat<N - 1>([&](int k) { bits ^= only_where(passed[k], entry(k) ^ entry(k + 1)); });
    return from_bits(bits);
  });
  return {passed.back(), c, {head, tail}};
}

// The double-precision centre for y/x, which leaves |t| at most about 7/16.
inline Centre<F64x2> nearest_centre(F64x2 y, F64x2 x) {
  const auto above = [&](Flt64 bound) { return high_words(y) > high_words(x * bound); };
  return centre_among(atan_centres, {above(0.4375), above(0.6875), above(1.1875), above(2.4375)});
}

// With only the centres zero and infinity, |t| <= 1.
template <class V>
Slope<V> folded(Mask steep, V y, V x) {
  return {select(steep, -x, y), max(y, x)};
}

// atan(y/x) from that t. The series is atan t / t in powers of t^2.
template <class V, Coefficients List>
V unfolded(Mask steep, V t, const List& series) {
  return in_two_chains(t * t, series) * t + only_where(steep, broadcast(half_pi<V>));
}

}  // namespace zelvm
