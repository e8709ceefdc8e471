// The piecewise polynomials of the error functions, on the pieces of numeric/pieces.h.
#pragma once

#include "numeric/exact.h"
#include "numeric/gather.h"
#include "numeric/pieces.h"
#include "numeric/polynomial.h"

namespace zelvm {

// Arguments, and the rows of their magnitudes.
template <Vector V>
struct Located {
  V x;
  RowsFor<RealOf<V>> rows;
};

template <Vector V>
Located<V> locate(V x, const Pieces<RealOf<V>>& pieces) {
  return {x, piece_of(abs(x), pieces)};
}

// A row that is an origin, near enough to a for the offset to be exact, and then a polynomial in
// that offset.
template <std::size_t length>
F64x2 about_origin(F64x2 a, const std::array<F64x2, length>& row) {
  return horner_slice<1, length - 1>(a - row[0], row);
}

// The same where the first two coefficients have a short head and a tail. Their terms are summed
// with the rounding errors kept, which gives some bits more than a Flt64 holds.
template <std::size_t length>
HeadTail<F64x2> compensated_about_origin(F64x2 a, const std::array<F64x2, length>& row) {
  const F64x2 t = a - row[0];
  const HeadTail<F64x2> c0 = {row[1], row[2]};
  const HeadTail<F64x2> c1 = {row[3], row[4]};

  const auto slope = ordered_sum(c1.head, horner_slice<5, length - 5>(t, row) * t);
  const auto [slope_head, slope_tail] =
      with_short_head<26, F64x2>({slope.head, slope.tail + c1.tail});

  const auto [t_head, t_tail] = split_by_cutting<26>(t);
  const auto sum = ordered_sum(c0.head, slope_head * t_head);
  const F64x2 small = (slope_tail * t_tail + t_tail * slope_head) + t_head * slope_tail;
  return {sum.head, (sum.tail + small) + c0.tail};
}

}  // namespace zelvm
