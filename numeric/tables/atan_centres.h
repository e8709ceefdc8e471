// Written by `./dev tables` from tools/tables/trig.py. Do not edit.
#pragma once

#include "numeric/lanes.h"

namespace zelvm {

// A row is a centre c, and atan c as head and tail. The last centre is infinite, and has 1 for
// its c.
alignas(64) inline constexpr Flt64 atan_centres[5][3] = {
    {0.0, 0.0, 0.0},
    {0x1.0000000000000p-1, 0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
    {0x1.0000000000000p0, 0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
    {0x1.8000000000000p0, 0x1.f730bd281f69bp-1, 0x1.007887af0cbbdp-56},
    {0x1.0000000000000p0, 0x1.921fb54442d18p0, 0x1.1a62633145c07p-54},
};

}  // namespace zelvm
