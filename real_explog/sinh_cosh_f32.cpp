// sinh and cosh by the identities of sinh_cosh.h, with a0 = (m + j/64) ln2 and a table of
// 2^(j/64) beside 2^(-j/64). The high-accuracy sinh works in double precision and needs no table.
#include "real_explog/sinh_cosh.h"
#include "real_explog/tables/exp2_both_signs_64_f32.h"
#include "real_explog/tables/exp2_both_signs_head_tail_64_f32.h"

namespace zelvm {
namespace {

constexpr ExpStep<Flt32> two_part_step = {6, 0x1.715476p6F, 0x1.62cp-7F, 0x1.217f7ep-18F};
constexpr ExpStep<Flt32> one_part_step = {6, two_part_step.inverse, 0x1.62e43p-7F};

template <class Function>
struct Single : Function {
  static constexpr Guard guard = Guard::MaskAll | Guard::RoundToNearest;
  static constexpr int block = 4;
  static constexpr const char* report_name = Function::odd ? "ksSinh" : "ksCosh";
  static constexpr Flt32 overflow_from = 0x1.65a9fap6F;

  static Flt32 nan_result(Flt32 x) { return quieted(x); }
};

// a = (m + j/64) ln2 + r. The multiple is taken negated, -n = S - t for the sum t of the shifter S,
// and each of its products with the parts of the step is added: in a directed rounding the
// product with the tail then rounds the other way from a subtracted one.
template <class V>
ExpReduction<V> reduce_by_negated_multiple(V a, const ExpStep<Flt32>& step) {
  constexpr Flt32 shifter = integer_shifter<Flt32>;
  const V t = a * step.inverse + shifter, minus_n = shifter - t;
  const auto bits = bits_of(t);
  return {(a + minus_n * step.head) + minus_n * step.tail, bits & ((1U << step.k) - 1),
          bits >> step.k};
}

// 2^(m-1) and 2^(-m-1). From a = 16 on, the second is below the result's last bit and is dropped.
Pair<F32x4> halved_scales(F32x4 a, U32x4 m) {
  return {power_of_two<F32x4>(m - 1), only_where(a < 16, power_of_two<F32x4>(~m))};
}

// With a log2(e) = n + f, 2^f and 2^-f are the sum and the difference of an even and an odd series.
struct HighAccuracySinh : Single<Sinh> {
  static constexpr Flt64 log2_e = 0x1.71547652b82fep0;
  static constexpr Flt64 exp2_series[] = {
      0x1.ffffffffabbcep-1, 0x1.62e42ff11628fp-1,  0x1.ebfbe0a4be8p-3,    0x1.c6b08aaf2e43bp-5,
      0x1.3b29dc40d78fbp-7, 0x1.5d8a7088ec31bp-10, 0x1.446a1fda04945p-13, 0x1.fe1783307976fp-17};

  using Reduced = Pair<Halves<F64x2>>;

  static Halves<F64x2> wide_halves(F64x2 a) {
    const F64x2 y = a * log2_e;
    const auto [n, bits] = round_by_shifter(y);
    return {y - n, power_of_two<F64x2>(bits - 1), power_of_two<F64x2>(~bits)};
  }

  static F64x2 wide_sinh(const Halves<F64x2>& halves) {
    const auto& [f, p, m] = halves;
    return even_terms(f * f, exp2_series) * (p - m) + (odd_terms(f * f, exp2_series) * f) * (p + m);
  }

  static Mask covers(F32x4 a) { return a < overflow_from; }
  static Reduced reduce(F32x4 a) { return {wide_halves(widen(a)[0]), wide_halves(widen(a)[1])}; }

  static F32x4 formula(F32x4, const Reduced& a) {
    return narrow(wide_sinh(a.first), wide_sinh(a.second));
  }
};

// P e^r + M e^-r with P and M as head and tail. The heads are added last.
struct HighAccuracyCosh : Single<Cosh> {
  static constexpr Guard guard = Guard::MaskAll;
  static constexpr Flt32 fast_bound = 0x1.6018dap6F;  // the last a with m < 127
  static constexpr Flt32 c2 = 0x1.000014p-1F, c3 = 0x1.555576p-3F;

  using Reduced = Halves<F32x4, HeadTail<F32x4>>;

  static Mask covers(F32x4 a) { return a <= fast_bound; }

  static Reduced reduce(F32x4 a) {
    const auto [r, j, m] = reduce_by_negated_multiple(a, two_part_step);
    const auto [up, down] = halved_scales(a, m);
    const auto row = gather(exp2_both_signs_head_tail_64_f32, j);
    return {r, {row[0] * up, row[1] * up}, {row[2] * down, row[3] * down}};
  }

  static F32x4 formula(F32x4, const Reduced& reduced) {
    const auto& [r, p, m] = reduced;
    const F32x4 odd_part = (c3 * r) * (r * r) + r, even_part = (r * r) * c2;
    const F32x4 small = ((m.tail + p.tail) - (odd_part - even_part) * (m.head + m.tail)) +
                        (odd_part + even_part) * (p.head + p.tail);
    return (small + m.head) + p.head;
  }

  // P e^r alone, scaled in two steps because 2^(m-1) may be no number.
  static Flt32 elsewhere(Flt32 a) {
    const auto [r, j, m] = reduce_by_negated_multiple(a, two_part_step);
    const auto& row = exp2_both_signs_head_tail_64_f32[j];
    const Flt32 head = row[0], tail = row[1];
    const Flt32 expm1_r = (horner(r, c2, c3) * r) * r + r;
    return (((expm1_r * (head + tail) + tail) + head) * power_of_two<Flt32>(m - 5)) * 16;
  }
};

// The classes that round P and M to one number each. `expansion` goes from a0 to a0 + r.
template <class Function, const ExpStep<Flt32>& step,
          F32x4 expansion(F32x4 value, F32x4 slope, F32x4 r)>
struct Tabled : Single<Function> {
  static constexpr Flt32 fast_bound = 0x1.65a46ap6F;  // the last a for which 2^(m-1) is a number

  using Reduced = Halves<F32x4>;

  static Mask covers(F32x4 a) { return a <= fast_bound; }

  // P is divided by 2^lowered, which is for arguments that have no M.
  static Reduced reduce(F32x4 a, uint32_t lowered = 0) {
    const auto [r, j, m] = reduce_exp(a, step);
    const auto [up, down] = halved_scales(a, m - lowered);
    const auto [power, inverse] = gather(exp2_both_signs_64_f32, j);
    return {r, power * up, inverse * down};
  }

  static F32x4 formula(F32x4, const Reduced& reduced) {
    const auto& [r, p, m] = reduced;
    return expansion(Function::value(p, m), Function::slope(p, m), r);
  }

  // The result is finite, whatever the scheme's error says.
  static Flt32 elsewhere(Flt32 a) {
    const F32x4 lanes = broadcast(a);
    return min(formula(lanes, reduce(lanes, 4)) * 16, broadcast(largest<Flt32>))[0];
  }
};

F32x4 quadratic(F32x4 value, F32x4 slope, F32x4 r) {
  constexpr Flt32 c2 = 0x1.00002ap-1F;
  return r * slope + (value + ((c2 * r) * r) * value);
}

F32x4 linear(F32x4 value, F32x4 slope, F32x4 r) { return r * slope + value; }

// P - M cancels for small a, which take the Taylor series instead.
struct LowAccuracySinh : Tabled<Sinh, two_part_step, quadratic> {
  static constexpr Flt32 series_below = 0x1.ba5e36p-3F;
  static constexpr Flt32 series[] = {0x1.555556p-3F, 0x1.111112p-7F};

  static F32x4 formula(F32x4 a, const Reduced& reduced) {
    const F32x4 a2 = a * a;
    return select(a < series_below, a + (a2 * a) * horner(a2, series), Tabled::formula(a, reduced));
  }
};

using LowAccuracyCosh = Tabled<Cosh, two_part_step, quadratic>;

struct EnhancedPerformanceSinh : Tabled<Sinh, one_part_step, linear> {
  static constexpr int block = 8;
};

using EnhancedPerformanceCosh = Tabled<Cosh, one_part_step, linear>;

}  // namespace

VmStatus own_zels_sSinh_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<StagedHyperbolic<Flt32, HighAccuracySinh>>(src, dst, count);
}

VmStatus own_zels_sSinh_Q5LAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<StagedHyperbolic<Flt32, LowAccuracySinh>>(src, dst, count);
}

VmStatus own_zels_sSinh_Q5EPnnn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<Hyperbolic<Flt32, EnhancedPerformanceSinh>>(src, dst, count);
}

VmStatus own_zels_sCosh_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<StagedHyperbolic<Flt32, HighAccuracyCosh>>(src, dst, count);
}

VmStatus own_zels_sCosh_Q5LAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<StagedHyperbolic<Flt32, LowAccuracyCosh>>(src, dst, count);
}

VmStatus own_zels_sCosh_Q5EPnnn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<Hyperbolic<Flt32, EnhancedPerformanceCosh>>(src, dst, count);
}

}  // namespace zelvm
