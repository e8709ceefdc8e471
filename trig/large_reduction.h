// The reduction of large arguments: x = quadrant * pi/2 + remainder, modulo 2 pi.
#pragma once

#include "numeric/exact.h"

namespace zelvm {

struct QuadrantReduction {
  uint32_t quadrant;          // 0 to 3
  HeadTail<Flt64> remainder;  // at most about pi/4 in magnitude, and good to some 75 bits
};

// For a finite x that is not small. Needs rounding to nearest.
QuadrantReduction own_zels_reduce_pio2d(Flt64 x);

// Leaves x as it is if its magnitude is below `large`.
inline QuadrantReduction reduce_if_large(Flt64 x, Flt64 large) {
  return abs(x) < large ? QuadrantReduction{0, {x, 0}} : own_zels_reduce_pio2d(x);
}

}  // namespace zelvm
