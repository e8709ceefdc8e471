// Written by `./dev tables` from tools/tables/real_power.py. Do not edit.
#pragma once

#include "numeric/lanes.h"

namespace zelvm {

// 1/c rounded toward zero, with c = 1 + (2j + 1)/64.
alignas(64) inline constexpr Flt32 cut_reciprocals_f32[32] = {
    0x1.f81f80p-1F, 0x1.e9131ap-1F, 0x1.dae606p-1F, 0x1.cd8568p-1F, 0x1.c0e070p-1F, 0x1.b4e81ap-1F,
    0x1.a98ef6p-1F, 0x1.9ec8e8p-1F, 0x1.948b0ep-1F, 0x1.8acb90p-1F, 0x1.818180p-1F, 0x1.78a4c8p-1F,
    0x1.702e04p-1F, 0x1.681680p-1F, 0x1.605816p-1F, 0x1.58ed22p-1F, 0x1.51d07ep-1F, 0x1.4afd6ap-1F,
    0x1.446f86p-1F, 0x1.3e22cap-1F, 0x1.381380p-1F, 0x1.323e34p-1F, 0x1.2c9fb4p-1F, 0x1.27350ap-1F,
    0x1.21fb78p-1F, 0x1.1cf06ap-1F, 0x1.181180p-1F, 0x1.135c80p-1F, 0x1.0ecf56p-1F, 0x1.0a6810p-1F,
    0x1.0624dcp-1F, 0x1.020408p-1F,
};

}  // namespace zelvm
