// With |x| = r + k pi/2 and |r| <= pi/4, tan r is a ratio p/q of degrees 3 and 4, and tan |x| is
// p/q for an even k and -q/p for an odd one. High accuracy works in double precision.
#include "trig/periodic.h"
#include "trig/tangent.h"

namespace zelvm {
namespace {

struct Tan : Periodic<Flt32, dTan> {
  static constexpr Guard guard = Guard::MaskAllExt53 | Guard::RoundToNearest;
  static constexpr int block = 4;

  static Mask in_fast_range(F32x4 x) { return abs(x) <= 10000; }
};

struct HighAccuracy : Tan {
  static constexpr char report_name[] = "sTan_HA";

  static constexpr Flt64 p3 = -0x1.8867706ed6612p-4;
  static constexpr Flt64 q[] = {1, -0x1.b76f5e7f08c11p-2, 0x1.3e66ea6aa37f2p-7};

  static F64x2 quotient(F64x2 a, F64x2 k) {
    const F64x2 r = subtract_multiple(a, k, half_pi_in_2);
    const F64x2 r2 = r * r;
    const auto [numerator, denominator] =
        exchanged_if_odd(round_by_shifter(k).bits, (p3 * r) * r2 + r, horner(r2, q));
    return numerator / denominator;
  }

  static F32x4 fast(F32x4 x) {
    const auto [k, bits] = nearest_quadrant(abs(x));
    return with_tangent_sign(in_double(quotient, abs(x), k), bits, x);
  }
};

struct LowAccuracy : Tan {
  static constexpr char report_name[] = "sTan_LA";

  static constexpr Flt32 p3 = -0x1.88677p-4F;
  static constexpr Flt32 q[] = {1, -0x1.b76f5ep-2F, 0x1.3e66eap-7F};

  static ReducedTangent<F32x4> prepare(F32x4 x) { return reduce_tangent(x, half_pi_in_4_f32); }

  static F32x4 fast(const ReducedTangent<F32x4>& x) {
    const F32x4 z = x.r * x.r;
    return x.from_ratio((p3 * z) * x.r + x.r, horner(z, q));
  }
};

}  // namespace

VmStatus own_zels_sTan_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_blocks<HighAccuracy>(src, dst, count);
}

VmStatus own_zels_sTan_Q5LAynn(const Flt32* src, Flt32* dst, int count) {
  return by_blocks<LowAccuracy>(src, dst, count);
}

}  // namespace zelvm
