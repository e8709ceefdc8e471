// e^x = 2^m * 2^(j/2^k) * e^r, by the reduction of numeric/exp_step.h. High accuracy has 64 table
// rows of head and tail. The other classes have 128 rows of one number, whose fraction field is
// merged with the exponent field of 2^m.
#include "frame/loops.h"
#include "real_explog/exp_reduction.h"
#include "real_explog/tables/exp2_fraction_128.h"

namespace zelvm {
namespace {

// Below this magnitude both 2^m and the result are normal numbers.
constexpr Flt64 fast_bound = 0x1.6232bp9;
// The first arguments whose results are subnormal, round to zero, and overflow.
constexpr Flt64 subnormal_from = -0x1.6232bdd7abcd3p9;
constexpr Flt64 zero_from = -0x1.74910d52d3052p9;
constexpr Flt64 overflow_from = 0x1.62e42fefa39fp9;

// What the classes share. A Scheme supplies guard and step, the value 2^(j/2^k) e^r and its scaled
// form.
template <class Scheme>
struct Exp {
  static constexpr Guard guard = Scheme::guard;
  static constexpr int block = 4;
  static constexpr char report_name[] = "kdExp";

  static Mask in_fast_range(F64x2 x) { return abs(x) < fast_bound; }

  static ExpReduction<F64x2> prepare(F64x2 x) { return reduce_exp(x, Scheme::step); }
  static F64x2 fast(const ExpReduction<F64x2>& x) { return Scheme::scaled(x); }

  static Outcome<Flt64> special(Flt64 x) {
    if (is_nan(x)) return {Scheme::nan_result(x)};
    if (is_infinite(x)) return {is_negative(x) ? 0 : x};
    if (x <= zero_from) return {0, VmWarnUnderflow};
    if (x >= overflow_from) return {infinity<Flt64>, VmWarnOverflow};

    const auto reduced = prepare(broadcast(x));
    const Flt64 unscaled = Scheme::unscaled(reduced)[0];
    if (x <= subnormal_from) {
      // The first product is exact, so the result is rounded once.
      const Flt64 raised = unscaled * power_of_two<Flt64>(reduced.m[0] + 1022);
      return {raised * 0x1p-1022, VmWarnUnderflow};
    }
    if (x >= Scheme::top_binade_from) {
      // Here m = 1024, and 2^m is no number. The result is finite, whatever the scheme's error
      // says.
      const Flt64 y = (unscaled * 0x1p1023) * 2;
      return {is_finite(y) ? y : largest<Flt64>};
    }
    return {fast(reduced)[0]};
  }
};

struct HighAccuracy {
  static constexpr Guard guard = Guard::MaskAll | Guard::RoundToNearest;
  static constexpr auto step = ln2_by_64;
  static constexpr Flt64 top_binade_from = 0x1.62e37e7d8ba72p9;

  static F64x2 unscaled(const ExpReduction<F64x2>& x) { return exp_significand(x); }
  static F64x2 scaled(const ExpReduction<F64x2>& x) {
    return unscaled(x) * power_of_two<F64x2>(x.m);
  }
  static Flt64 nan_result(Flt64) { return from_bits(~uint64_t{0}); }
};

// E + E (e^r - 1), where E = 2^m 2^(j/128) is put together from its two fields.
template <F64x2 expm1(F64x2 r)>
struct MergedScale {
  // E (e^r - 1) is subnormal for the least normal results.
  static constexpr Guard guard = Guard::MaskAll | Guard::RoundToNearest | Guard::GradualUnderflow;
  static constexpr Flt64 top_binade_from = 0x1.62e3d73697a31p9;

  static F64x2 times(F64x2 scale, const ExpReduction<F64x2>& x) {
    const F64x2 e = from_bits(bits_of(scale) | gather(exp2_fraction_128, x.j));
    return e * expm1(x.r) + e;
  }

  static F64x2 unscaled(const ExpReduction<F64x2>& x) { return times(broadcast(1.0), x); }
  static F64x2 scaled(const ExpReduction<F64x2>& x) { return times(power_of_two<F64x2>(x.m), x); }
  static Flt64 nan_result(Flt64 x) { return quieted(x); }
};

F64x2 quartic(F64x2 r) { return (horner(r, exp_series_128) * r) * r + r; }
F64x2 quadratic(F64x2 r) { return (0.5 * r) * r + r; }

struct LowAccuracy : MergedScale<quartic> {
  static constexpr auto step = ln2_by_128;
};

struct EnhancedPerformance : MergedScale<quadratic> {
  static constexpr auto step = rounded_ln2_by_128;
};

}  // namespace

VmStatus own_zels_dExp_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_blocks<Exp<HighAccuracy>>(src, dst, count);
}

VmStatus own_zels_dExp_Q5LAynn(const Flt64* src, Flt64* dst, int count) {
  return by_blocks<Exp<LowAccuracy>>(src, dst, count);
}

VmStatus own_zels_dExp_Q5EPnnn(const Flt64* src, Flt64* dst, int count) {
  return by_blocks<Exp<EnhancedPerformance>>(src, dst, count);
}

}  // namespace zelvm
