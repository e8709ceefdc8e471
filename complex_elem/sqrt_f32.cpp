// The square root by the formulas of principal_root.h. High accuracy works in double precision,
// where no square overflows. Low accuracy first divides z by a power of four.
#include "complex_elem/principal_root.h"
#include "complex_elem/scalar_step.h"
#include "frame/loops.h"
#include "numeric/exact.h"
#include "numeric/polynomial.h"

namespace zelvm {
namespace {

// least normal number < |x| < end
Mask is_within(F32x4 x, Flt32 end) {
  return in_range(high_words(abs(x)), high_word(least_normal<Flt32>) + 1, high_word(end));
}

struct Sqrt {
  static constexpr Guard guard = Guard::X87Ext64;

  static Cplx32 special(Cplx32 z) { return through_scalar<own_zels_csqrt_scalar>(z); }
};

struct HighAccuracy : Sqrt {
  static constexpr int block = 8;
  // ((1 + e)^(-1/2) - 1) / e
  static constexpr Flt64 series[] = {-0x1.000050002fb02p-1, 0x1.80011800e700dp-2};

  static Mask in_fast_range(Complex<F32x4> z) {
    return is_within(z.re, infinity<Flt32>) & is_within(z.im, infinity<Flt32>);
  }

  struct Halfway {
    Complex<F32x4> z;
    std::array<F64x2, 2> v;
  };

  static Halfway prepare(Complex<F32x4> z) {
    const auto x = widen(abs(z.re)), y = widen(z.im);
    return {z, generate<2>([&](int k) { return (sqrt(x[k] * x[k] + y[k] * y[k]) + x[k]) * 0.5; })};
  }

  static F64x2 inverse_root(F64x2 v) {
    const F64x2 r = root_seed<24>(v);
    const F64x2 e = (v * r) * r - 1;
    return r + (horner(e, series) * e) * r;
  }

  static Complex<F32x4> fast(const Halfway& h) {
    const auto y = widen(abs(h.z.im));
    const F64x2 r[] = {inverse_root(h.v[0]), inverse_root(h.v[1])};
    return principal_root(h.z, narrow(h.v[0] * r[0], h.v[1] * r[1]),
                          narrow(r[0] * (y[0] * 0.5), r[1] * (y[1] * 0.5)));
  }
};

struct LowAccuracy : Sqrt {
  static constexpr int block = 8;
  // ((1 - h)^(-1/2) - 1) / h
  static constexpr Flt32 series[] = {0.5F, 0.375F, 0.3125F};
  // A part that lies more binades than this below the other adds nothing to |z|.
  static constexpr int negligible = 30;
  static constexpr uint32_t one = Format<Flt32>::one;

  static Mask is_zero(F32x4 x) { return bits_of(abs(x)) == 0; }

  static Mask in_fast_range(Complex<F32x4> z) {
    return (is_within(z.re, 0x1p127F) | is_zero(z.re)) &
           (is_within(z.im, 0x1p127F) | is_zero(z.im));
  }

  // 1 / sqrt(v) as an estimate and its correction; zero where v is.
  static HeadTail<F32x4> inverse_root(F32x4 v) {
    const F32x4 r = zero_where(v == 0, reciprocal_root_estimate(v));
    const F32x4 h = 1 - (r * r) * v;
    return {r, (horner(h, series) * h) * r};
  }

  // z is 4^k times the number that `twice_v` belongs to.
  struct Halfway {
    Complex<F32x4> z;
    U32x4 shift;  // 2k in the place of the exponent field
    F32x4 twice_v;
  };

  static Halfway prepare(Complex<F32x4> z) {
    constexpr uint32_t even_exponent = 0xFF000000;
    const F32x4 abs_x = abs(z.re), abs_y = abs(z.im);
    const I32x4 lead = as<I32x4>(exponent_field(abs_x) - exponent_field(abs_y));
    const Mask only_x = lead > negligible;
    const Mask only_y = is_zero(abs_x) | (lead < -negligible);
    const Mask origin = is_zero(abs_x) & is_zero(abs_y);

    const U32x4 shift =
        zero_where(origin, (bits_of(select(only_y, abs_y, abs_x)) - one) & even_exponent);
    const F32x4 x = zero_where(only_y, abs_x) * from_bits(one - shift);
    const F32x4 y = zero_where(only_x, abs_y) * from_bits(one - shift);

    const F32x4 square = x * x + y * y;
    const auto [r, correction] = inverse_root(square);
    return {z, shift, (correction * square + r * square) + x};
  }

  static Complex<F32x4> fast(const Halfway& h) {
    const auto& [z, shift, twice_v] = h;
    const auto [r, correction] = inverse_root(twice_v);
    const F32x4 half_inverse_root =
        (correction + r) * from_bits(bits_of(root_half) - as<U32x4>(as<I32x4>(shift) >> 1));
    // 4^k comes last, for 2v itself may overflow.
    return principal_root(z, (twice_v * half_inverse_root) * from_bits(one + shift),
                          half_inverse_root * abs(z.im));
  }
};

}  // namespace

VmStatus own_zels_cSqrt_Q5HAynn(const Cplx32* src, Cplx32* dst, int count) {
  return by_lanes<HighAccuracy>(src, dst, count);
}

VmStatus own_zels_cSqrt_Q5LAynn(const Cplx32* src, Cplx32* dst, int count) {
  return by_lanes<LowAccuracy>(src, dst, count);
}

}  // namespace zelvm
