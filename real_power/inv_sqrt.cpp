// 1/sqrt(x) = r + r q, from the core of reciprocal_root.h. The lower single-precision classes take
// the processor's estimate with one Newton step, or as it is.
#include "frame/loops.h"
#include "real_power/reciprocal_root.h"

namespace zelvm {
namespace {

// Computes reciprocal square roots, with positive normal arguments on a vector formula and the
// rest on a scalar path. The method types derive from one base that holds the range test and the
// rules for NaN, zero, negative and infinite arguments. Each derived type adds its formula and a
// special that works out a value for positive finite x and lets invsqrt_scalar choose between that
// value and the exceptional results.
template <class T>
struct InvSqrt {
  // For the largest x the square of the seed is subnormal.
  static constexpr Guard guard = Guard::MaskAll | Guard::GradualUnderflow;
  static constexpr int block = 2 * lane_count<Lanes<T>>;
  static constexpr const char* report_name = std::same_as<T, Flt32> ? "ksInvSqrt" : "kdInvSqrt";

  static Mask in_fast_range(Lanes<T> x) { return is_positive_normal(x); }

  // `otherwise` is the result for a positive finite x.
  static Outcome<T> invsqrt_scalar(T x, T otherwise) {
    // NaN and zero are settled before the sign test. So -0 gives -infinity with a pole warning,
    // while -infinity counts as negative and gives a NaN with a domain warning.
    if (is_nan(x)) return {quieted(x)};
    if (x == 0) return {copy_sign(infinity<T>, x), VmWarnPole};
    if (is_negative(x)) return {default_nan<T>, VmWarnDomain};
    return {is_infinite(x) ? 0 : otherwise};
  }
};

struct HighAccuracySingle : InvSqrt<Flt32> {
  static constexpr VmStatus reported_last = VmWarnDomain;

  static F32x4 fast(F32x4 x) { return refine<3>(root_seed(x), x).value(); }

  // A single-precision subnormal is normal in double, so no scaling is needed: 2^-140 gives 2^-70
  // / 2^-140 = 2^70.
  static Outcome<Flt32> special(Flt32 x) {
    return invsqrt_scalar(x, static_cast<Flt32>(sqrt(Flt64{x}) / Flt64{x}));
  }
};

template <F32x4 formula(F32x4)>
struct EstimatedSingle : InvSqrt<Flt32> {
  static constexpr Guard guard = Guard::MaskAllExt53;

  static F32x4 fast(F32x4 x) { return formula(x); }

  // The scale has an even exponent, so its root is an exact power of two. The least subnormal,
  // 2^-149, becomes 2^-23; its result 2^11.5 times 2^63 is 2^74.5.
  static Outcome<Flt32> special(Flt32 x) {
    return invsqrt_scalar(x, fast(broadcast(x * 0x1p126F))[0] * 0x1p63F);
  }
};

F32x4 with_newton_step(F32x4 x) {
  const F32x4 r = reciprocal_root_estimate(x);
  return newton_step(r, x, r);
}

template <F64x2 formula(F64x2)>
struct Double : InvSqrt<Flt64> {
  static F64x2 fast(F64x2 x) { return formula(x); }

  // The same scaling for double: 2^-1074 becomes 2^-1020, which is normal, and 2^510 * 2^27
  // restores 2^537.
  static Outcome<Flt64> special(Flt64 x) {
    return invsqrt_scalar(x, fast(broadcast(x * 0x1p54))[0] * 0x1p27);
  }
};

F64x2 with_split(F64x2 x) { return refine(root_seed(x), split_for_root(x)).value(); }
F64x2 without_split(F64x2 x) { return refine<4>(root_seed(x), x).value(); }

}  // namespace

VmStatus own_zels_sInvSqrt_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_blocks<HighAccuracySingle>(src, dst, count);
}

VmStatus own_zels_sInvSqrt_Q5LAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<EstimatedSingle<with_newton_step>>(src, dst, count);
}

VmStatus own_zels_sInvSqrt_Q5EPnnn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<EstimatedSingle<reciprocal_root_estimate>>(src, dst, count);
}

VmStatus own_zels_dInvSqrt_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<Double<with_split>>(src, dst, count);
}

VmStatus own_zels_dInvSqrt_Q5LAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<Double<without_split>>(src, dst, count);
}

}  // namespace zelvm
