// The reduction behind Atan, Atan2 and Arg. For x, y >= 0 and a centre c near y/x,
//
//   atan(y/x) = atan c + atan t,   t = (y - c x) / (x + c y).
//
// The last centre is infinite: there atan c = pi/2 and t = -x/y.
#pragma once

#include "frame/loops.h"
#include "numeric/gather.h"
#include "numeric/x87.h"
#include "trig/pi.h"
#include "trig/series.h"
#include "trig/tables/atan_centres.h"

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
};

// The double-precision centre of y/x, which leaves |t| at most about 7/16.
inline Centre<F64x2> nearest_centre(F64x2 y, F64x2 x) {
  const auto above = [&](Flt64 bound) { return high_words(y) > high_words(x * bound); };
  const I32x4 infinite = above(2.4375);
  // A comparison that holds is -1.
  const I32x4 row = -(above(0.4375) + above(0.6875) + above(1.1875) + infinite);
  const auto [c, head, tail] = gather(atan_centres, row);
  return {infinite, c, {head, tail}};
}

struct CentreRow {
  Flt32 c, head, tail;
};

// A single-precision centre. It is zero, or the last row whose bound the lane has passed. Bounds
// ascend, so each one passed turns the row before it into its own.
template <std::size_t N>
Centre<F32x4> centre_among(const CentreRow (&rows)[N], const std::array<Mask, N>& passed) {
  const auto column = [&](Flt32 CentreRow::*field) {
    U32x4 bits = {};
    repeat<N>([&](int k) {
      const uint32_t before = k == 0 ? 0 : bits_of(rows[k - 1].*field);
      bits ^= passed[k].bits & (before ^ bits_of(rows[k].*field));
    });
    return from_bits(bits);
  };
  return {
      passed.back(), column(&CentreRow::c), {column(&CentreRow::head), column(&CentreRow::tail)}};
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
