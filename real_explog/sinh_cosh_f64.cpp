// sinh and cosh by the identities of sinh_cosh.h. P and M both come from the exponential's own
// table, M by reflecting the reduction. Near zero, where P - M cancels, sinh uses series instead.
#include "numeric/x87.h"
#include "real_explog/sinh_cosh.h"
#include "real_explog/tables/cosh_sinh_32nds.h"
#include "real_explog/tables/exp2_fraction_128.h"

namespace zelvm {
namespace {

template <class Function>
struct Double : Function {
  static constexpr Guard guard = Guard::MaskAll | Guard::RoundToNearest;
  static constexpr const char* report_name = Function::odd ? "kdSinh" : "kdCosh";
  static constexpr Flt64 overflow_from = 0x1.633ce8fb9f87ep9;
};

// The reduction of -a, given that of a.
ExpReduction<F64x2> reflected(const ExpReduction<F64x2>& a, const ExpStep<Flt64>& step) {
  const U64x2 n = -((a.m << step.k) | a.j);
  return {-a.r, n & ((1U << step.k) - 1), n >> step.k};
}

template <class Function>
struct HighAccuracy : Double<Function> {
  static constexpr int block = 4;
  // From here on the scale of M would be below the least normal number.
  static constexpr Flt64 fast_bound = 0x1.62336f49c3c5p9;

  struct Terms {
    F64x2 small, p_head, m_head;
  };

  // 2^(m-1) 2^(j/64)
  static HeadTail<F64x2> half_power(const ExpReduction<F64x2>& x) {
    const auto [head, tail] = gather(exp2_head_tail_64, x.j);
    const F64x2 scale = power_of_two<F64x2>(x.m - 1);
    return {head * scale, tail * scale};
  }

  // The heads of P and M, and the sum of everything else.
  static Terms terms(F64x2 a) {
    const auto reduced = reduce_exp(a, ln2_by_64);
    const auto [p_head, p_tail] = half_power(reduced);
    const auto [m_head, m_tail] = half_power(reflected(reduced, ln2_by_64));
    const F64x2 p = p_head + p_tail, m = m_head + m_tail;
    const F64x2 r = reduced.r, r2 = r * r;
    const F64x2 even_part = even_terms(r2, exp_series_64) * r2;
    const F64x2 odd_part = (odd_terms(r2, exp_series_64) * r2) * r;
    const F64x2 slope = Function::slope(p, m);
    const F64x2 change = (even_part * Function::value(p, m) + odd_part * slope) + r * slope;
    return {Function::value(change, m_tail) + p_tail, p_head, m_head};
  }

  // P e^r alone, for a beyond the fast range. In the last binade 2^(m-1) is no number.
  static Flt64 far_out(Flt64 a) {
    const auto reduced = reduce_exp(broadcast(a), ln2_by_64);
    return (exp_significand(reduced) * power_of_two<F64x2>(reduced.m - 2))[0] * 2;
  }

  static Flt64 nan_result(Flt64) { return from_bits(~uint64_t{0}); }
};

struct HighAccuracySinh : HighAccuracy<Sinh> {
  static constexpr Guard guard = Guard::MaskAllExt64 | Guard::RoundToNearest;

  static constexpr Flt64 series_below = 0x1.1eb85p-5;
  static constexpr Flt80 series[] = {0xA.AAAAAAAAAAAAAABp-6L, 0x8.888888888888889p-10L,
                                     0xD.00D00D00D00D00Dp-16L};
  // Below this the heads nearly cancel, and their difference, which is exact, is taken first.
  static constexpr Flt64 difference_first_below = 0x1.facfcp-3;

  static Mask covers(F64x2 a) { return Mask(a >= series_below) & Mask(a < fast_bound); }

  static F64x2 formula(F64x2 a) {
    const auto [small, p_head, m_head] = terms(a);
    const Mask first = a < difference_first_below;
    return (small - zero_where(first, m_head)) + (p_head - only_where(first, m_head));
  }

  static Flt64 elsewhere(Flt64 a) {
    if (a >= series_below) return far_out(a);
    const Flt80 x = a;
    return static_cast<Flt64>(x + (horner(x * x, series) * (x * x)) * x);
  }
};

struct HighAccuracyCosh : HighAccuracy<Cosh> {
  static Mask covers(F64x2 a) { return a < fast_bound; }

  static F64x2 formula(F64x2 a) {
    const auto [small, p_head, m_head] = terms(a);
    return (small + m_head) + p_head;
  }

  static Flt64 elsewhere(Flt64 a) { return far_out(a); }
};

// P and M are one number each. `expansion` goes from a0 to a0 + r.
template <class Function, F64x2 expansion(F64x2 value, F64x2 slope, F64x2 r)>
struct LowAccuracy : Double<Function> {
  static constexpr int block = 2;
  static constexpr Flt64 fast_bound = 0x1.62331p9;

  // 2^(m - lowered) 2^(j/128), put together from its two fields.
  static F64x2 power(const ExpReduction<F64x2>& x, uint64_t lowered) {
    return from_bits(bits_of(power_of_two<F64x2>(x.m - lowered)) | gather(exp2_fraction_128, x.j));
  }

  static Mask covers(F64x2 a) { return a < fast_bound; }

  static F64x2 formula(F64x2 a) {
    const auto reduced = reduce_exp(a, ln2_by_128);
    const F64x2 p = power(reduced, 1), m = power(reflected(reduced, ln2_by_128), 1);
    return expansion(Function::value(p, m), Function::slope(p, m), reduced.r);
  }

  // M is negligible, and P may be too large to form.
  static Flt64 elsewhere(Flt64 a) {
    const auto reduced = reduce_exp(broadcast(a), ln2_by_128);
    const F64x2 eighth = power(reduced, 4);
    return expansion(eighth, eighth, reduced.r)[0] * 8;
  }
};

// 1/2!, 1/3!, ..., 1/7!
constexpr Flt64 taylor[] = {0x1p-1,
                            0x1.5555555555555p-3,
                            0x1.5555555555555p-5,
                            0x1.1111111111111p-7,
                            0x1.6c16c16c16c17p-10,
                            0x1.a01a01a01a01ap-13};

F64x2 sinh_expansion(F64x2 value, F64x2 slope, F64x2 r) {
  const F64x2 r2 = r * r;
  const F64x2 sinh_r = (horner(r2, taylor[1], taylor[3]) * r2) * r + r;
  return (sinh_r * slope + (horner(r2, taylor[0], taylor[2]) * r2) * value) + value;
}

F64x2 cosh_expansion(F64x2 value, F64x2 slope, F64x2 r) {
  const F64x2 r2 = r * r, linear = r * slope;
  return ((even_terms(r2, exp_series_128) * r2) * value + value) +
         ((odd_terms(r2, exp_series_128) * r2) * linear + linear);
}

struct LowAccuracySinh : LowAccuracy<Sinh, sinh_expansion> {
  static constexpr Flt64 near_zero_below = 0.125;

  // sinh(k/32 + d) with 0 <= d < 1/32, in which nothing cancels. The last of the sum's leading bits
  // stands for 1/32, and a is shortened so that the sum cannot round up into it.
  static F64x2 near_zero(F64x2 a) {
    constexpr Flt64 shifter = 0x1p11;
    const F64x2 shifted = leading_bits<17>(leading_bits<21>(a) + shifter);
    const auto [cosh_k, sinh_k] = gather(cosh_sinh_32nds, (bits_of(shifted) >> 36) & 3);
    const F64x2 d = a - (shifted - shifter), d2 = d * d;
    const F64x2 sinh_d = odd_terms(d2, taylor) * (d2 * d) + d;
    const F64x2 cosh_d = even_terms(d2, taylor) * d2 + 1;
    return cosh_d * sinh_k + sinh_d * cosh_k;
  }

  static F64x2 formula(F64x2 a) {
    const F64x2 y = LowAccuracy::formula(a);
    const Mask small = a < near_zero_below;
    return any(small) ? select(small, near_zero(a), y) : y;
  }

  static Flt64 nan_result(Flt64 x) { return x; }
};

struct LowAccuracyCosh : LowAccuracy<Cosh, cosh_expansion> {
  static Flt64 nan_result(Flt64 x) { return quieted(abs(x)); }
};

}  // namespace

VmStatus own_zels_dSinh_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<Hyperbolic<Flt64, HighAccuracySinh>>(src, dst, count);
}

VmStatus own_zels_dSinh_Q5LAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<Hyperbolic<Flt64, LowAccuracySinh>>(src, dst, count);
}

VmStatus own_zels_dCosh_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<Hyperbolic<Flt64, HighAccuracyCosh>>(src, dst, count);
}

VmStatus own_zels_dCosh_Q5LAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<Hyperbolic<Flt64, LowAccuracyCosh>>(src, dst, count);
}

}  // namespace zelvm
