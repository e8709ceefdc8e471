// Piecewise polynomials whose pieces are equal parts of a binade, so that the exponent and the
// leading fraction bits of an argument are the number of its table row.
#pragma once

#include "numeric/bits.h"
#include "numeric/gather.h"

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

}  // namespace zelvm
