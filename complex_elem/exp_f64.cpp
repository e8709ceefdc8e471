// e^(x + iy) = e^x (cos y + i sin y), from the factors of exp_factors.h. Each is split into a head
// of 26 bits and a tail, so that the product of the heads is exact and a part is rounded only once.
#include "complex_elem/exp_factors.h"
#include "complex_elem/scalar_step.h"
#include "frame/loops.h"

namespace zelvm {
namespace {

HeadTail<F64x2> factor(F64x2 large, F64x2 small) {
  return with_short_head<26>(ordered_sum(large, small));
}

HeadTail<F64x2> times(HeadTail<F64x2> a, HeadTail<F64x2> b) {
  return {a.head * b.head, a.head * b.tail + (b.head * a.tail + b.tail * a.tail)};
}

struct HighAccuracy {
  static constexpr Guard guard = Guard::X87Ext64 | Guard::RoundToNearest | Guard::GradualUnderflow;
  static constexpr int block = 4;
  static constexpr char report_name[] = "";

  // The sine is as small as y, which may be subnormal. Raised by this, it splits like any number.
  static constexpr Flt64 lift = 0x1p100;

  static Mask in_fast_range(Complex<F64x2> z) {
    return Mask{abs(z.re) < exp_factors_bound} & Mask{abs(z.im) < exp_factors_bound};
  }

  struct Factors {
    HeadTail<F64x2> e;
    F64x2 scale;
    ReducedAngle y;
  };

  static Factors prepare(Complex<F64x2> z) {
    const auto [head, tail, scale] = scaled_exp(z.re, fine_exp_series_64);
    return {factor(head, tail), scale, reduce_angle<4>(z.im)};
  }

  static Complex<F64x2> fast(const Factors& factors) {
    const auto& [e, scale, y] = factors;
    const auto cos = cosine(y), sin = sine(y);
    const auto re = times(e, factor(cos.head, cos.tail));

    // 21 bits stay exact when they are scaled far down among the subnormals. A zero has their sign.
    const auto im = with_short_head<21>(times(e, factor(sin.head * lift, sin.tail * lift)));
    const F64x2 lowered = scale * (1 / lift);
    return {(re.head + re.tail) * scale,
            or_sign(im.head * lowered + im.tail * lowered, sign_of(im.head))};
  }

  static Outcome<Cplx64> special(Cplx64 z) {
    return through_scalar_checked<own_zels_cexp_scalar>(z);
  }
};

}  // namespace

VmStatus own_zels_zExp_Q5HAynn(const Cplx64* src, Cplx64* dst, int count) {
  return by_lanes<HighAccuracy>(src, dst, count);
}

}  // namespace zelvm
