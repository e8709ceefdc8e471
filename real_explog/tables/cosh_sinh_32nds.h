// Written by `./dev tables` from tools/tables/real_explog.py. Do not edit.
#pragma once

#include "numeric/lanes.h"

namespace zelvm {

// Row k is (cosh(k/32), sinh(k/32)).
alignas(64) inline constexpr Flt64 cosh_sinh_32nds[4][2] = {
    {0x1.0000000000000p0, 0.0},
    {0x1.002000aaac16cp0, 0x1.000aaacccd00dp-5},
    {0x1.00800aab05b20p0, 0x1.002aacccd9cddp-4},
    {0x1.012036040cf67p0, 0x1.8090103411660p-4},
};

}  // namespace zelvm
