// x^y = 2^F * 2^(j/128) 2^r, by the schemes of pow_schemes.h, over the whole range of F: near
// overflow the scale is applied in two steps, and near underflow the sum is taken in pieces.
#include "frame/loops.h"
#include "real_power/pow_schemes.h"

namespace zelvm {
namespace {

// Bounds on y log2 x: of the fast range, and of the results that may be finite and not zero.
constexpr Flt64 fast_above = -964;
constexpr Flt64 fast_below = 1023;
constexpr Flt64 zero_below = -1075;
constexpr Flt64 infinite_from = 1025;

// For F from -1075 to -964, in the same way for every scheme.
F64x2 tiny_power(const PowExponent& e) {
  // 2^F may be no number, so it is kept as two factors.
  constexpr Flt64 lower = 0x1p-111;
  const auto raised_scale = power_of_two<F64x2>(e.whole() + 111);
  const F64x2 scale = lower * raised_scale;
  const auto [head, tail] = e.head_and_tail();

  if (high_word(((head * raised_scale) * lower)[0]) > high_word(least_normal<Flt64>)) {
    // 2^r = 1 + bulk + rest, and the product of the bulk with the head is taken in exact pieces.
    const F64x2 slope = horner_slice<1, 5>(e.r, pow_exp2_series);
    const F64x2 rise = slope * e.r;
    const F64x2 bulk = leading_bits<29>(rise);
    const F64x2 rest = slope * (e.r_tail - (e.r - e.r_head)) + (rise - bulk);
    const auto [upper, lower_part] = split_by_cutting<21>(head);
    const F64x2 small = tail + ((rise * tail + lower_part * rest) + rest * upper);
    return (((small + lower_part * bulk) + bulk * upper) + head) * scale;
  }

  // Five leading bits of the head stay exact in all but the least subnormals: only the rest rounds.
  const auto [leading, trailing] = split_by_cutting<5>(head);
  const auto rise = split_by_cutting<21>(exp2_rise(e.r, head, tail));
  return ((rise.tail + trailing) + rise.head) * scale + (raised_scale * leading) * lower;
}

template <class Scheme>
struct Pow {
  // The least normal results have a subnormal term.
  static constexpr Guard guard = Guard::MaskAllExt53 | Guard::GradualUnderflow;
  static constexpr int block = 4;
  static constexpr Tail tail = Tail::Special;
  static constexpr char report_name[] = "kdPow";

  struct Factors {
    HeadTail<F64x2> log;
    F64x2 y;
  };

  static Mask in_fast_range(F64x2 x, F64x2 y) { return is_positive_normal(x) & (y != 0); }

  // A rough test of the product, so that this stage seldom runs on past a block that will fail.
  static Gated<Factors> prepare(F64x2 x, F64x2 y) {
    HeadTail<F64x2> log = Scheme::log2(x, 0);
    return {{log, y}, abs(log.head * y) < infinite_from};
  }

  static Gated<F64x2> fast(const Factors& f) {
    return scaled(Scheme::exponent(f.log, f.y), fast_above);
  }

  // A y that is not finite leaves the steps not finite.
  static Gated<F64x2> scaled(const PowExponent& e, Flt64 above) {
    return {Scheme::significand(e) * power_of_two<F64x2>(e.whole()),
            Mask(e.steps > above) & (e.steps < fast_below)};
  }

  static Gated<F64x2> fallback(F64x2 x, F64x2 y) {
    const PowExponent e = Scheme::exponent(Scheme::log2(abs(x), 0), y);
    return signed_power(x, y, scaled(e, Scheme::tiny_until));
  }

  static Flt64 magnitude(Flt64 x, Flt64 y) {
    const int lift = is_subnormal(x) ? 52 : 0;
    const F64x2 normal = broadcast(x * power_of_two<Flt64>(lift));
    const PowExponent e = Scheme::exponent(Scheme::log2(normal, lift), broadcast(y));
    const Flt64 steps = e.steps[0];
    if (steps >= infinite_from) return infinity<Flt64>;
    if (steps < zero_below) return 0;
    if (steps <= Scheme::tiny_until) return tiny_power(e)[0];
    if (steps < fast_below) return scaled(e, Scheme::tiny_until).value[0];
    return ((2 * Scheme::significand(e)) * power_of_two<F64x2>(e.whole() - 1))[0];
  }

  static Outcome<Flt64> special(Flt64 x, Flt64 y) { return pow_scalar(x, y, magnitude); }
};

// The error of the short table's logarithm grows with y, so large exponents take the long table.
struct LowAccuracy : Pow<LowAccuracyPow> {
  static constexpr Flt64 large_from = 0x1p13;

  static Mask in_fast_range(F64x2 x, F64x2 y) {
    return Pow::in_fast_range(x, y) & (abs(y) < large_from);
  }

  static Gated<F64x2> fallback(F64x2 x, F64x2 y) {
    const auto [power, valid] = Pow::fallback(x, y);
    return {power, valid & (abs(y) < large_from)};
  }

  static Outcome<Flt64> special(Flt64 x, Flt64 y) {
    return abs(y) < large_from ? Pow::special(x, y) : Pow<HighAccuracyPow>::special(x, y);
  }
};

template <class Scheme>
struct Powx : Pow<Scheme> {
  static constexpr char report_name[] = "kdPowx";
};

// Exponents among `small` are done by multiplications.
template <class Scheme, int n, int... small>
VmStatus powx(const Flt64* src, Flt64 value, Flt64* dst, int count) {
  if (SmallPower<Flt64, n>::serves(value)) return by_formula<SmallPower<Flt64, n>>(src, dst, count);
  if constexpr (sizeof...(small) > 0) {
    return powx<Scheme, small...>(src, value, dst, count);
  } else {
    return by_blocks<Powx<Scheme>>(src, value, dst, count);
  }
}

}  // namespace

VmStatus own_zels_dPow_Q5HAynn(const Flt64* src1, const Flt64* src2, Flt64* dst, int count) {
  return by_blocks<Pow<HighAccuracyPow>>(src1, src2, dst, count);
}

VmStatus own_zels_dPow_Q5LAynn(const Flt64* src1, const Flt64* src2, Flt64* dst, int count) {
  return by_blocks<LowAccuracy>(src1, src2, dst, count);
}

VmStatus own_zels_dPowx_Q5HAynn(const Flt64* src, Flt64 value, Flt64* dst, int count) {
  return powx<HighAccuracyPow, 2>(src, value, dst, count);
}

VmStatus own_zels_dPowx_Q5LAynn(const Flt64* src, Flt64 value, Flt64* dst, int count) {
  return powx<HighAccuracyPow, 2, 3, 4>(src, value, dst, count);
}

VmStatus own_zels_dPowx_Q5EPnnn(const Flt64* src, Flt64 value, Flt64* dst, int count) {
  return powx<QuickPow, 2, 3, 4>(src, value, dst, count);
}

}  // namespace zelvm
