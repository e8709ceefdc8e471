// The sine, cosine and tangent of any one number, to little more than half an ulp. An infinity
// gives the default NaN, and a NaN comes back quiet. They need rounding to nearest.
#pragma once

#include "numeric/lanes.h"

namespace zelvm {

Pair<Flt64> dSinCos(Flt64 x);
Flt64 dTan(Flt64 x);

inline Flt64 dSin(Flt64 x) { return dSinCos(x).first; }
inline Flt64 dCos(Flt64 x) { return dSinCos(x).second; }

}  // namespace zelvm
