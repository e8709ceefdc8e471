// asinh x = ln(a + sqrt(a^2 + 1)) for a = |x|, with the sign of x. For small a the sum is so near 1
// that its rounding would spoil the logarithm: high accuracy then works in double precision, in
// the x87 unit, whose rounding the kernel sets, and the other classes use an odd polynomial.
#include "frame/loops.h"
#include "real_explog/inverse_hyperbolic_logs.h"

namespace zelvm {
namespace {

struct HighAccuracy : LogOfRootSum<1> {
  static constexpr Guard guard = Guard::MaskAllExt53;
  static constexpr int block = 8;
  static constexpr Flt32 identity_below = 0x1p-27F;

  static Mask in_fast_range(F32x4 x) { return is_large(abs(x)); }

  static F32x4 fast(F32x4 x) { return or_sign(of_large(abs(x)), sign_of(x)); }

  static Gated<F32x4> fallback(F32x4 x) {
    const F32x4 y = or_sign(in_x87(abs(x)), sign_of(x));
    return {select(abs(x) < identity_below, x, y), is_finite(x)};
  }

  static Flt32 special(Flt32 x) { return is_nan(x) ? quieted(x) : x; }
};

// What the other two classes share. A Scheme gives the series and where it applies, the root and
// the logarithm.
template <class Scheme>
struct Asinh {
  static constexpr Guard guard = Guard::MaskAll;
  static constexpr int block = 8;
  static constexpr Flt32 square_bound = 0x1.fffffep63F;  // the last number with a finite square

  static Gated<Begun<F32x4>> prepare(F32x4 x) {
    return {{x, Scheme::root(1 + x * x) + abs(x)}, abs(x) < square_bound};
  }

  static F32x4 fast(const Begun<F32x4>& begun) {
    const auto [x, w] = begun;
    const F32x4 a = abs(x), near_zero = odd_series(a, Scheme::series);
    const F32x4 y = select(a <= Scheme::series_bound, near_zero, Scheme::log(reduce_log(w)));
    return or_sign(y, sign_of(x));
  }

  static Flt32 special(Flt32 x) {
    if (!is_finite(x)) return x;
    return or_sign(Scheme::log(reduce_doubled(abs(x)))[0], sign_of(x));
  }
};

struct LowAccuracy {
  static constexpr Flt32 series_bound = 1;
  static constexpr Flt32 series[] = {-0x1.554eeap-3F, 0x1.3227dep-4F,  -0x1.5ed4aap-5F,
                                     0x1.8ab7fp-6F,   -0x1.493288p-7F, 0x1.0e7816p-9F};

  static F32x4 root(F32x4 t) { return sqrt(t); }
  static F32x4 log(const LogReduction<F32x4>& w) { return la_log_poly_f32(w); }
};

struct RoughScheme {
  static constexpr Flt32 series_bound = 0x1.333334p0F;
  static constexpr Flt32 series[] = {-0x1.4de13ep-3F, 0x1.cdc92ep-5F, -0x1.86a53ap-7F};
  static constexpr Flt32 log_of_m[] = {-0x1.d07bdp0F, 0x1.8414bcp1F, -0x1.b1cde2p0F, 0x1.1a50c2p-1F,
                                       -0x1.308264p-4F};

  static F32x4 root(F32x4 t) { return t * reciprocal_root_estimate(t); }
  static F32x4 log(const LogReduction<F32x4>& w) { return horner(w.m, log_of_m) + w.k * ln2_f32; }
};

struct EnhancedPerformance : Asinh<RoughScheme> {
  // Rounded upward, 1 + a^2 would be infinite at the bound.
  static constexpr Guard guard = Guard::MaskAll | Guard::RoundToNearest;

  // The last elements take the formula at the bound itself too.
  static Gated<F32x4> fast_last(F32x4 x) {
    return {fast(prepare(x).value), abs(x) <= square_bound};
  }
};

}  // namespace

VmStatus own_zels_sAsinh_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_blocks<HighAccuracy>(src, dst, count);
}

VmStatus own_zels_sAsinh_Q5LAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<Asinh<LowAccuracy>>(src, dst, count);
}

VmStatus own_zels_sAsinh_Q5EPnnn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<EnhancedPerformance>(src, dst, count);
}

}  // namespace zelvm
