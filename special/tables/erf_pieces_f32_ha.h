// Written by `./dev tables` from tools/tables/special.py. Do not edit.
#pragma once

#include "numeric/lanes.h"

namespace zelvm {

// Polynomials for erf on [0, 1/8), on the quarter binades up to 4, and beyond.
alignas(64) inline constexpr Flt64 erf_pieces_f32_ha[22][7] = {
    {0.0, 0x1.20dd75045feadp0, -0x1.e800f127e5583p-26, -0x1.812694ae6167ap-2,
     -0x1.7c198ea9c0c06p-14, 0x1.d3ebd3a77a98ep-4, -0x1.47870ef12a536p-7},
    {-0x1.b4d3ffa4dd763p-26, 0x1.20dd8a7d8b516p0, -0x1.cf56e2964a8fbp-16, -0x1.80d06eefaa3d0p-2,
     -0x1.390d5887eb215p-9, 0x1.f8a93366a527fp-4, -0x1.9d461c29df9cep-6},
    {-0x1.a7fa1fbd696cap-24, 0x1.20ddb938bf2d4p0, -0x1.2d48a52d66ff4p-14, -0x1.806e11cccdb09p-2,
     -0x1.1234a315fb349p-8, 0x1.05bd639dd185dp-3, -0x1.edb9b4ee4a5ebp-6},
    {-0x1.3f62cf3318546p-22, 0x1.20de23329d8d6p0, -0x1.465f6243746dap-13, -0x1.7fd26438570b5p-2,
     -0x1.ada046b75d836p-8, 0x1.101a1bb6833b0p-3, -0x1.1bc5eb4a4bdffp-5},
    {-0x1.8fa6376ac7ec9p-21, 0x1.20deeff087c24p0, -0x1.34f2a386e03edp-12, -0x1.7ef4bb729872ap-2,
     -0x1.35bc86a8f08dbp-7, 0x1.1af4b0e86fdffp-3, -0x1.3ce9115ebb92cp-5},
    {-0x1.2953f06aa7f22p-19, 0x1.20e12caa378d3p0, -0x1.47dc648fabf53p-11, -0x1.7d33fa5a53440p-2,
     -0x1.d96075352ac91p-7, 0x1.2ae64757ab651p-3, -0x1.666ae2bf9d270p-5},
    {-0x1.bd0789fae933cp-18, 0x1.20e6b637cdb36p0, -0x1.54ef8773354bep-10, -0x1.7a3fb04183c1ap-2,
     -0x1.5e934b56bd026p-6, 0x1.3d3cff596f7bbp-3, -0x1.8de37899687f7p-5},
    {-0x1.b01c0af043f10p-17, 0x1.20ed4e1f243b6p0, -0x1.031c67e6bc455p-9, -0x1.77c30b14d4525p-2,
     -0x1.af14f69a0bbdcp-6, 0x1.481d665b87321p-3, -0x1.a1831badf0a9dp-5},
    {-0x1.7db1cc675c428p-17, 0x1.20ec234e14e73p0, -0x1.efb1e2a17573fp-10, -0x1.77fb1e9e26de4p-2,
     -0x1.aa6a4aa7fd457p-6, 0x1.47bc01457a0c7p-3, -0x1.a12a46e7f1621p-5},
    {0x1.4afa1d1dd4593p-14, 0x1.20a8a80e3635bp0, 0x1.8a431a3d2a6dap-9, -0x1.84b9f34bc5aa6p-2,
     -0x1.0d2407277f819p-7, 0x1.2bd960b1d9253p-3, -0x1.7d95bbef78bddp-5},
    {0x1.bec6211361b73p-11, 0x1.1ecb3b6670a42p0, 0x1.0368723860855p-5, -0x1.c26e82b8266eap-2,
     0x1.02f393ed22822p-4, 0x1.9e474f3693bedp-4, -0x1.1b6f20d8fca6ap-5},
    {0x1.f03a6fb7639fep-9, 0x1.18d8128be1ff3p0, 0x1.bc72fde86f66bp-4, -0x1.26b496191e676p-1,
     0x1.96182e403fe3cp-3, 0x1.e09120ec6cf63p-6, -0x1.31c8f1fc8a6bap-6},
    {0x1.6b98ddaccd345p-7, 0x1.0c1306a1d5df7p0, 0x1.008488b49f2b9p-2, -0x1.95391c6592dfep-1,
     0x1.88497474b60aep-2, -0x1.c3de1540bd544p-5, -0x1.4df7215c991b8p-9},
    {0x1.03df82708ae56p-5, 0x1.da9589a4a3c51p-1, 0x1.1611cf8d0f3e6p-1, -0x1.2c01b1f2e7432p0,
     0x1.52e200c784a76p-1, -0x1.508ab754efadap-3, 0x1.f54e83dc0d2c2p-7},
    {0x1.a0858fb12ac5ep-5, 0x1.a94667aa222a3p-1, 0x1.7d916532942d2p-1, -0x1.65f3d8bebec7ap0,
     0x1.9be641fe48a28p-1, -0x1.b2b6abdc73939p-3, 0x1.68af0fbc7ad7ap-6},
    {-0x1.77f5ef5a3f204p-5, 0x1.359d1baed1f16p0, 0x1.02f3a3bc27831p-3, -0x1.b788ff507e01fp-1,
     0x1.141f21b944e4fp-1, -0x1.24388b0d94516p-3, 0x1.d7cd15cf31c2cp-7},
    {-0x1.5d042573b5b0ap-2, 0x1.1bca83288cb9fp1, -0x1.4f50a7774dc71p0, 0x1.e09c18b8e27afp-3,
     0x1.21b4860cd9c96p-4, -0x1.22431f7356df5p-5, 0x1.10662f9bc55cfp-8},
    {-0x1.9bdd96af03e75p-1, 0x1.cbb6535b70db3p1, -0x1.8156fdcc77d4dp1, 0x1.5be16a1424002p0,
     -0x1.6461482f8b2ebp-2, 0x1.885e0bbe35a32p-5, -0x1.6a4af5ab987d8p-9},
    {-0x1.b2181414cf44fp-2, 0x1.5cf2efde352abp1, -0x1.188b60043f1d3p1, 0x1.e4a176a79015cp-1,
     -0x1.da0452e6adddfp-3, 0x1.f185993d70831p-6, -0x1.b58cddac504e1p-10},
    {0x1.07f83c8b7b6e6p-1, 0x1.a8f829dbb47aep-1, -0x1.306dbf2210169p-1, 0x1.d2b23427b88d2p-3,
     -0x1.9399f4a81ee4dp-5, 0x1.754940c9f9499p-8, -0x1.206661f6cb9edp-12},
    {0x1.d8f9b34921d8dp-1, 0x1.db9c436aa29e6p-4, -0x1.2e62e08dbac7ep-4, 0x1.9abfee6fb511ep-6,
     -0x1.3a46c0236680fp-8, 0x1.00d17e5ec5f12p-11, -0x1.5e2f7af79c42fp-16},
    {0x1.0000000000000p0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
};

}  // namespace zelvm
