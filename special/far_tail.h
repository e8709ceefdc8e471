// The inverses of erfc and of the normal distribution function, for arguments below their tables.
#pragma once

#include "numeric/lanes.h"

namespace zelvm {

// For 0 < y < e^-16.
Flt64 dErfcInv_Tail(Flt64 y);

// For 0 < 2p < e^-16.
Flt64 dCdfNormInv_Tail(Flt64 p);

}  // namespace zelvm
