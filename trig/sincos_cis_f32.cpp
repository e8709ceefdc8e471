// SinCos and CIS. With x = r + k pi/2 and |r| <= pi/4, one polynomial gives sin r and another cos
// r, and k modulo 4 says which is which result, and with what sign. High accuracy finds r and both
// polynomials in double precision.
#include "trig/periodic.h"

namespace zelvm {
namespace {

struct SinCos : Periodic<Flt32, dSinCos> {
  static constexpr Guard guard = Guard::MaskAllExt53 | Guard::RoundToNearest;
  static constexpr int block = 8;

  static Mask in_fast_range(F32x4 x) { return abs(x) <= 10000; }
};

struct HighAccuracy : SinCos {
  static constexpr char report_name[] = "sSinCos_HA";

  // (sin r - r) / r^3, and cos r.
  static constexpr Flt64 sine[] = {-0x1.55554527af34p-3, 0x1.11073afce563fp-7,
                                   -0x1.9943e0fbea90ap-13};
  static constexpr Flt64 cosine[] = {1, -0.5, 0x1.55554a115b568p-5, -0x1.6c0c33a81bd97p-10,
                                     0x1.99eb9c49f772ep-16};

  static F64x2 sine_excess(F64x2 r) { return horner(r * r, sine) * (r * r); }

  struct Reduced {
    std::array<F64x2, 2> r;
    U32x4 k;
  };

  static Reduced prepare(F32x4 x) {
    const auto [k, bits] = nearest_quadrant(x);
    return {subtract_multiple_in_double(x, k, half_pi_in_2), bits};
  }

  static Pair<F32x4> both(const Reduced& x, auto sin) {
    const auto cos = [](F64x2 r) { return horner(r * r, cosine); };
    const auto [low, high] = x.r;
    return turned(x.k, narrow(sin(low), sin(high)), narrow(cos(low), cos(high)));
  }

  static Pair<F32x4> fast(const Reduced& x) {
    return both(x, [](F64x2 r) { return (sine_excess(r) + 1) * r; });
  }

  // This sum would lose the sign of a zero.
  static Pair<F32x4> fast_last(F32x4 x) {
    const auto [sin, cos] = both(prepare(abs(x)), [](F64x2 r) { return sine_excess(r) * r + r; });
    return {xor_sign(sin, sign_of(x)), cos};
  }
};

struct LowAccuracy : SinCos, SinCosByQuadrant<F32x4, LowAccuracy> {
  static constexpr char report_name[] = "sSinCos_LA";

  static constexpr auto& half_pi_parts = half_pi_in_4_f32;
  static constexpr auto& sine = sine_series_f32;
  static constexpr auto& cosine = cosine_series_f32;
};

struct EnhancedPerformance : SinCos, SinCosByQuadrant<F32x4, EnhancedPerformance> {
  static constexpr char report_name[] = "sSinCos_A11";

  static constexpr auto& half_pi_parts = half_pi_in_3_f32;
  static constexpr Flt32 sine[] = {1, -0x1.554428p-3F, 0x1.0b7e92p-7F};
  static constexpr Flt32 cosine[] = {1, -0x1.ffc13cp-2F, 0x1.4b6f86p-5F};
};

}  // namespace

VmStatus own_zels_sSinCos_Q5HAynn(const Flt32* src, Flt32* dst1, Flt32* dst2, int count) {
  return by_blocks<HighAccuracy>(src, dst1, dst2, count);
}

VmStatus own_zels_sSinCos_Q5LAynn(const Flt32* src, Flt32* dst1, Flt32* dst2, int count) {
  return by_blocks<LowAccuracy>(src, dst1, dst2, count);
}

VmStatus own_zels_sSinCos_Q5EPnnn(const Flt32* src, Flt32* dst1, Flt32* dst2, int count) {
  return by_blocks<EnhancedPerformance>(src, dst1, dst2, count);
}

VmStatus own_zels_cCIS_Q5HAynn(const Flt32* src, Cplx32* dst, int count) {
  return by_blocks<Cis<Flt32, HighAccuracy>>(src, dst, count);
}

}  // namespace zelvm
