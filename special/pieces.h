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

// c0 + c1 t + t^2 h(t), where the row holds c0 and c1 from column `first` on, each as a short head
// and a tail, and then h. The two leading terms are summed with their rounding errors, which gives
// some bits more than a Flt64 holds.
template <std::size_t first, std::size_t length>
HeadTail<F64x2> compensated(F64x2 t, const std::array<F64x2, length>& row) {
  const HeadTail<F64x2> c0 = {row[first], row[first + 1]};
  const HeadTail<F64x2> c1 = {row[first + 2], row[first + 3]};

  const auto slope =
      two_sided_sum(c1.head, horner_slice<first + 4, length - first - 4>(t, row) * t);
  const auto [slope_head, slope_tail] =
      with_short_head<26, F64x2>({slope.head, slope.tail + c1.tail});

  // Both heads have 26 bits, so their product is exact.
  const auto [t_head, t_tail] = split_by_cutting<26>(t);
  const auto sum = two_sided_sum(c0.head, slope_head * t_head);
  const F64x2 small = (slope_tail * t_tail + t_tail * slope_head) + t_head * slope_tail;
  return {sum.head, (sum.tail + small) + c0.tail};
}

// The same in the offset from the origin that begins the row.
template <std::size_t length>
HeadTail<F64x2> compensated_about_origin(F64x2 a, const std::array<F64x2, length>& row) {
  return compensated<1>(a - row[0], row);
}

}  // namespace zelvm
