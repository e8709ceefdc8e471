// e^(x + iy) = e^x (cos y + i sin y). High accuracy multiplies the double-precision factors of
// exp_factors.h. Low accuracy stays in single precision: e^x from 128 table rows and a quadratic,
// cos y and sin y from two polynomials in y - k pi/2, which the quadrant k exchanges and negates.
#include "complex_elem/exp_factors.h"
#include "complex_elem/scalar_step.h"
#include "frame/loops.h"
#include "numeric/tables/exp2_head_ratio_128_f32.h"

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
  static constexpr Flt32 two_by_pi = 0x1.45f306p-1F;
  static constexpr Flt32 half_pi[] = {0x1.92p0F, 0x1.fb4p-12F, 0x1.444p-24F, 0x1.68c234p-39F};
  static constexpr Flt32 sin_series[] = {1, -0x1.555546p-3F, 0x1.11073ap-7F, -0x1.9943ep-13F};
  static constexpr Flt32 cos_series[] = {1, -0.5F, 0x1.55554ap-5F, -0x1.6c0c34p-10F,
                                         0x1.99eb9cp-16F};
  static constexpr ExpStep<Flt32> step = {7, 0x1.715476p7F, 0x1.63p-8F, -0x1.bd0106p-20F};

  static Mask in_fast_range(Complex<F32x4> z) {
    return (abs(z.re) <= real_bound) & (abs(z.im) <= imaginary_bound);
  }

  static F32x4 exp(F32x4 x) {
    const auto [r, j, m] = reduce_exp(x, step);
    const auto [head, ratio] = gather(exp2_head_ratio_128_f32, j);
    return (((r * r) * 0.5F + (ratio + r)) * head + head) * power_of_two<F32x4>(m);
  }

  static Complex<F32x4> cis(F32x4 y) {
    const auto [k, quadrant] = round_by_shifter(y * two_by_pi);
    const F32x4 r = ((y - k * half_pi[0]) - k * half_pi[1]) - k * half_pi[2];
    const F32x4 sin_r = horner(r * r, sin_series) * (r - k * half_pi[3]);
    const F32x4 cos_r = horner(r * r, cos_series);

    const Mask even = (quadrant & 1) == 0;
    const auto sign_in = [](U32x4 q) { return sign_of(from_bits(q << 30)); };
    return {xor_sign(select(even, cos_r, sin_r), sign_in(quadrant + 1)),
            xor_sign(select(even, sin_r, cos_r), sign_in(quadrant))};
  }

  static Complex<F32x4> fast(Complex<F32x4> z) {
    const F32x4 e = exp(z.re);
    const auto [cos, sin] = cis(z.im);
    return {cos * e, sin * e};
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
