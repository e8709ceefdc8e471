// Sin and Cos by one odd polynomial for sin r on |r| <= pi/2:
//
//   sin(r + k pi) = (-1)^k sin r,   cos(r + (k - 1/2) pi) = (-1)^k sin r.
//
// High accuracy finds r and its sine in double precision.
#include "trig/periodic.h"

namespace zelvm {
namespace {

constexpr Flt32 inverse_pi = std::numbers::inv_pi_v<Flt32>;

// Each scheme is the sine of x - k pi/2.

F32x4 high_accuracy(F32x4 x, F32x4 k) {
  static constexpr Flt64 series[] = {0x1.000000089705fp0, -0x1.55554ae8ba1bdp-3,
                                     0x1.110ee64cd0933p-7, -0x1.9f75e2c166f94p-13,
                                     0x1.5e0a329a17541p-19};
  const auto formula = [](F64x2 wide_x, F64x2 wide_k) {
    const F64x2 r = subtract_multiple(wide_x, wide_k, half_pi_in_2);
    return horner(r * r, series) * r;
  };
  return in_double(formula, x, k);
}

F32x4 low_accuracy(F32x4 x, F32x4 k) {
  static constexpr Flt32 series[] = {-0x1.55554ap-3F, 0x1.110ee6p-7F, -0x1.9f75e2p-13F,
                                     0x1.5e0a32p-19F};
  const F32x4 r = subtract_multiple(x, k, half_pi_in_4_f32);
  const F32x4 r2 = r * r;
  return (horner(r2, series) * r2) * r + r;
}

constexpr Flt32 short_series[] = {-0x1.55554cp-3F, 0x1.110ed4p-7F, -0x1.9f6ffep-13F};

F32x4 short_for_sine(F32x4 x, F32x4 k) {
  const F32x4 r = subtract_multiple(x, k, half_pi_in_3_f32);
  const F32x4 r2 = r * r;
  return horner(r2, short_series) * (r * r2) + r;
}

F32x4 short_for_cosine(F32x4 x, F32x4 k) {
  const F32x4 r = subtract_multiple(x, k, half_pi_in_3_f32);
  const F32x4 r2 = r * r;
  return (horner(r2, short_series) * r2 + 1) * r;
}

template <F32x4 scheme(F32x4, F32x4), Guard form = Guard::MaskAllExt53, int bound = 10000>
struct Sin : Periodic<Flt32, dSin> {
  static constexpr Guard guard = form | Guard::RoundToNearest;
  static constexpr int block = 8;

  static Mask in_fast_range(F32x4 x) { return abs(x) <= Flt32{bound}; }

  static F32x4 fast(F32x4 x) {
    const auto [k, bits] = round_by_shifter(abs(x) * inverse_pi);
    return xor_sign(scheme(abs(x), k + k), xor_sign(sign_from_bit<0>(bits), sign_of(x)));
  }
};

template <F32x4 scheme(F32x4, F32x4)>
struct Cos : Periodic<Flt32, dCos> {
  static constexpr Guard guard = Guard::MaskAllExt53 | Guard::RoundToNearest;
  static constexpr int block = 8;

  static Mask in_fast_range(F32x4 x) { return abs(x) <= 10000; }

  static F32x4 fast(F32x4 x) {
    const auto [k, bits] = round_by_shifter((x + half_pi<Flt32>)*inverse_pi);
    return xor_sign(scheme(x, (k + k) - 1), sign_from_bit<0>(bits));
  }
};

}  // namespace

VmStatus own_zels_sSin_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_blocks<Named<Sin<high_accuracy>, "sSin_HA">>(src, dst, count);
}

VmStatus own_zels_sSin_Q5LAynn(const Flt32* src, Flt32* dst, int count) {
  return by_blocks<Named<Sin<low_accuracy, Guard::MaskAllExt64>, "sSin_LA">>(src, dst, count);
}

VmStatus own_zels_sSin_Q5EPnnn(const Flt32* src, Flt32* dst, int count) {
  return by_blocks<Named<Sin<short_for_sine, Guard::MaskAllExt53, 4000>, "sSin_A11">>(src, dst,
                                                                                      count);
}

VmStatus own_zels_sCos_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_blocks<Named<Cos<high_accuracy>, "sCos_HA">>(src, dst, count);
}

VmStatus own_zels_sCos_Q5LAynn(const Flt32* src, Flt32* dst, int count) {
  return by_blocks<Named<Cos<low_accuracy>, "sCos_LA">>(src, dst, count);
}

VmStatus own_zels_sCos_Q5EPnnn(const Flt32* src, Flt32* dst, int count) {
  return by_blocks<Named<Cos<short_for_cosine>, "sCos_A11">>(src, dst, count);
}

}  // namespace zelvm
