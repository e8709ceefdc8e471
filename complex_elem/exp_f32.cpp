// e^(x + iy) = e^x (cos y + i sin y). High accuracy multiplies the double-precision factors of
// exp_factors.h. Low accuracy stays in single precision: e^x from 128 table rows and a quadratic,
// cos y and sin y from two polynomials in y - k pi/2, which the quadrant k exchanges and negates.
#include "complex_elem/exp_factors.h"
#include "complex_elem/scalar_step.h"
#include "frame/loops.h"
#include "numeric/quadrant.h"

namespace zelvm {
namespace {

// 126 ln2, rounded up: within this magnitude the power of two in e^x is a normal number.
constexpr Flt32 real_bound = 0x1.5d58ap6F;

struct Exp {
  static constexpr Guard guard = Guard::X87Ext64 | Guard::RoundToNearest;
  static constexpr char report_name[] = "";

  static Outcome<Cplx32> special(Cplx32 z) {
    return through_scalar_checked<own_zels_cexp_scalar>(z);
  }
};

struct HighAccuracy : Exp {
  static constexpr int block = 4;
  static constexpr Flt64 exp_series[] = {0.5, 0x1.5555555555555p-3};

  static Mask in_fast_range(Complex<F32x4> z) {
    return (abs(z.re) <= real_bound) & (abs(z.im) < Flt32{exp_factors_bound});
  }

  struct Factors {
    F64x2 exp_x;
    ReducedAngle y;
  };

  static std::array<Factors, 2> prepare(Complex<F32x4> z) {
    return generate<2>([&](int half) {
      const auto [head, tail, scale] = scaled_exp(widen(z.re)[half], exp_series);
      return Factors{(head + tail) * scale, reduce_angle<3>(widen(z.im)[half])};
    });
  }

  static Complex<F32x4> fast(const std::array<Factors, 2>& halves) {
    auto [low, high] = generate<2>([&](int half) {
      const auto& [exp_x, y] = halves[half];
      const auto cos = cosine(y), sin = sine(y);
      return Complex<F64x2>{(cos.head + cos.tail) * exp_x, (sin.head + sin.tail) * exp_x};
    });
    return {narrow(low.re, high.re), narrow(low.im, high.im)};
  }
};

struct LowAccuracy : Exp {
  static constexpr int block = 8;

  // Up to here the multiples of the first three parts of pi/2 are exact.
  static constexpr Flt32 imaginary_bound = 10000;

  static Mask in_fast_range(Complex<F32x4> z) {
    return (abs(z.re) <= real_bound) & (abs(z.im) <= imaginary_bound);
  }

  // The last part of pi/2 counts only in the sine's leading term.
  static Complex<F32x4> fast(Complex<F32x4> z) {
    const auto x = reduce_exp(z.re, ln2_by_128_f32);
    const F32x4 exp_x = exp_significand(x) * power_of_two<F32x4>(x.m);

    constexpr auto& parts = half_pi_in_4_f32;
    const auto [k, quadrant] = nearest_quadrant(z.im);
    const F32x4 r = subtract_multiple(z.im, k, std::array{parts[0], parts[1], parts[2]});
    const auto [sin, cos] = turned(quadrant, horner(r * r, sine_series_f32) * (r - k * parts[3]),
                                   horner(r * r, cosine_series_f32));
    return {cos * exp_x, sin * exp_x};
  }
};

}  // namespace

VmStatus own_zels_cExp_Q5HAynn(const Cplx32* src, Cplx32* dst, int count) {
  return by_lanes<HighAccuracy>(src, dst, count);
}

VmStatus own_zels_cExp_Q5LAynn(const Cplx32* src, Cplx32* dst, int count) {
  return by_lanes<LowAccuracy>(src, dst, count);
}

}  // namespace zelvm
