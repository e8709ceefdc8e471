// Piecewise polynomials whose pieces are equal parts of a binade, so that the exponent and the
// leading fraction bits of an argument are the number of its table row.
#pragma once

#include "numeric/exact.h"
#include "numeric/gather.h"
#include "numeric/polynomial.h"

namespace zelvm {

// A binade has 2^bits pieces. The first row belongs to the piece that begins at `first`, and serves
// all below it too; the last row likewise to the piece at `last`, and all above.
template <class T>
struct Pieces {
  int bits;
  T first, last;
};

// A NaN gets the first row.
template <Vector V>
RowsFor<RealOf<V>> piece_of(V a, const Pieces<RealOf<V>>& pieces) {
  const int shift = Format<V>::fraction_bits - pieces.bits;
  const V clamped = min(max(a, broadcast(pieces.first)), broadcast(pieces.last));
  return rows_of<lane_count<V>>((bits_of(clamped) >> shift) - (bits_of(pieces.first) >> shift));
}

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
  const auto [slope_head, cut_off] = split_by_cutting<26>(slope.head);
  const F64x2 slope_tail = (slope.tail + c1.tail) + cut_off;

  const auto [t_head, t_tail] = split_by_cutting<26>(t);
  const auto sum = ordered_sum(c0.head, slope_head * t_head);
  const F64x2 small = (slope_tail * t_tail + t_tail * slope_head) + t_head * slope_tail;
  return {sum.head, (sum.tail + small) + c0.tail};
}

}  // namespace zelvm
