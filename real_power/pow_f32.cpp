// x^y = e^z with z = y ln x in double precision. For x = 2^k m and c = 1 + j/256 nearest to m,
//
//   ln x = k ln2 + ln c + ln(1 + s),   s = (m - c)/c,
//   e^z = 2^(n/128) e^r,               r = z - n ln2/128.
//
// The exponential is taken in single precision where the result is normal, else in double.
#include "frame/loops.h"
#include "numeric/exp_step.h"
#include "numeric/gather.h"
#include "numeric/polynomial.h"
#include "numeric/tables/ln_and_reciprocal_256.h"
#include "real_power/pow_rules.h"
#include "real_power/tables/pow_exp2_128.h"

namespace zelvm {
namespace {

constexpr auto step = rounded_ln2_by_128;

// ln x = ln_1_s + k_ln2 + ln_c
struct LogTerms {
  F64x2 ln_1_s, k_ln2, ln_c;
};

LogTerms log_terms(F64x2 x) {
  // (ln(1 + s) - s)/s^2
  static constexpr Flt64 series[] = {-0x1.fffffffffcaaep-2, 0x1.55555555512c8p-2, -0.25};
  const U64x2 j = nearest_row<8>(x);
  const auto [ln_c, reciprocal] = gather(ln_and_reciprocal_256, j);
  const F64x2 c = from_bits((j << (52 - 8)) + bits_of(1.0));
  const auto [k, m] = reduce_log(x);
  const F64x2 s = (m - c) * reciprocal;
  return {(horner(s, series) * s) * s + s, k * ln2_f64, ln_c};
}

// (x / e^lift)^y in double precision, for a positive finite x and a finite y.
F64x2 wide_power(F64x2 x, F64x2 y, Flt64 lift) {
  // Beyond this the power is far outside the single-precision range.
  constexpr F64x2 bound = broadcast(700.0);
  const auto [ln_1_s, k_ln2, ln_c] = log_terms(x);
  const F64x2 z = y * (((ln_1_s - lift) + k_ln2) + ln_c);
  const auto [r, j, m] = reduce_exp(min(max(z, -bound), bound), step);
  const F64x2 base = gather(pow_exp2_128, j)[0] * power_of_two<F64x2>(m);
  return base + ((horner(r, 0.5, 1.0 / 6) * r) * r + r) * base;
}

Flt32 magnitude(Flt32 x, Flt32 y) {
  constexpr Flt64 e_to_23 = 0x1.226af33b1fdc1p33;
  const F64x2 wide_x = broadcast(Flt64{x});
  const F64x2 wide_y = broadcast(Flt64{y});
  return static_cast<Flt32>(is_subnormal(x) ? wide_power(wide_x * e_to_23, wide_y, 23)[0]
                                            : wide_power(wide_x, wide_y, 0)[0]);
}

struct Pow {
  // Just below x = 1, directed rounding would cost `wide_power` a last place of ln2, times y.
  static constexpr Guard guard = Guard::MaskAllExt53 | Guard::RoundToNearest;
  static constexpr int block = 8;
  static constexpr char report_name[] = "ksPow";

  // Just under 126 ln2: below this magnitude of z both 2^(n/128) and the result are normal.
  static constexpr Flt64 normal_bound = 0x1.5d55dp6;

  static Mask in_fast_range(F32x4 x, F32x4 /*y*/) { return is_positive_normal(x); }

  // A y that is not finite makes z not finite.
  static Gated<std::array<F64x2, 2>> prepare(F32x4 x, F32x4 y) {
    auto z = generate<2>([&](int half) {
      const auto [ln_1_s, k_ln2, ln_c] = log_terms(widen(x)[half]);
      return widen(y)[half] * (ln_1_s + (k_ln2 + ln_c));
    });
    return {z, as<I32x4>(high_words(abs(z[0]), abs(z[1]))) < as<int32_t>(high_word(normal_bound))};
  }

  static F32x4 fast(const std::array<F64x2, 2>& z) {
    const auto low = reduce_exp(z[0], step);
    const auto high = reduce_exp(z[1], step);
    const ExpReduction<F32x4> reduced = {narrow(low.r, high.r), low_words(low.j, high.j),
                                         low_words(low.m, high.m)};
    return exp_significand(reduced) * power_of_two<F32x4>(reduced.m);
  }

  static Gated<F32x4> fallback(F32x4 x, F32x4 y) {
    const auto power = [](F64x2 base, F64x2 exponent) { return wide_power(base, exponent, 0); };
    return signed_power(x, y, {in_double(power, abs(x), y), is_finite(y)});
  }

  static Outcome<Flt32> special(Flt32 x, Flt32 y) { return pow_scalar(x, y, magnitude); }
};

struct Powx : Pow {
  static constexpr char report_name[] = "ksPowx";
};

}  // namespace

VmStatus own_zels_sPow_Q5HAynn(const Flt32* src1, const Flt32* src2, Flt32* dst, int count) {
  return by_blocks<Pow>(src1, src2, dst, count);
}

VmStatus own_zels_sPowx_Q5HAynn(const Flt32* src, Flt32 value, Flt32* dst, int count) {
  using Square = SmallPower<Flt32, 2>;
  if (Square::serves(value)) return by_formula<Square>(src, dst, count);
  return by_blocks<Powx>(src, value, dst, count);
}

}  // namespace zelvm
