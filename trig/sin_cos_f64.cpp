// Sin, Cos, SinCos and CIS by the table of sine_table.h. Enhanced performance drops every tail:
// sin x = S cos r + C sin r. The low-accuracy SinCos needs no table, since it has a use for both of
// the long polynomials that a reduction by pi/2 calls for.
#include "trig/periodic.h"
#include "trig/sine_table.h"
#include "trig/tables/krodSinHATab.h"

namespace zelvm {
namespace {

// A scheme finds r = x - n pi/32, and from it both results. One that is not used costs nothing.
struct HighAccuracy {
  using Remainder = HeadTail<F64x2>;

  static constexpr Guard guard = Guard::MaskAllExt64 | Guard::RoundToNearest;
  static constexpr Flt64 fast_bound = 90112;

  static Remainder reduce(F64x2 x, F64x2 n) { return subtract_multiple_with_tail(x, n, pi_by_32); }

  static F64x2 sum(const SineTerms& t) {
    // Floating-point addition is not associative, so this order is part of the result: the small
    // terms are gathered first, and the leading one joins last, where the only large rounding
    // happens.
    return ((((t.first_error + t.tails) + t.second_error) + t.odd) + t.even) + t.leading;
  }

  static Pair<F64x2> sin_cos(Rows<2> n, Remainder r) {
    // The cosine reads 16 rows further on with the same r. No wrap is needed here, since sine_rows
    // takes the row modulo 64: n = 60 gives 76, which becomes row 12.
    return {sum(sine_terms(n, r)), sum(sine_terms({n[0] + quarter_turn, n[1] + quarter_turn}, r))};
  }
};

struct EnhancedPerformance {
  using Remainder = F64x2;

  static constexpr Guard guard = Guard::X87Ext53 | Guard::RoundToNearest;
  // The comparison with this bound is strict, so 90112 itself is in range here, but not under
  // HighAccuracy.
  static constexpr Flt64 fast_bound = 90112.0625;

  static Remainder reduce(F64x2 x, F64x2 n) { return subtract_multiple(x, n, pi_by_32); }

  static Pair<F64x2> sin_cos(Rows<2> n, Remainder r) {
    const auto [s, c] = gather(krodSinHATab, sine_rows(n));
    // These stop at r^5 and r^4. With |r| <= pi/64, the first cosine term left out, r^6/720, is
    // below 2e-11.
    const F64x2 sin_r = horner(r * r, 1.0, sine_taylor[0], sine_taylor[1]) * r;
    const F64x2 cos_r = horner(r * r, 1.0, cosine_taylor[0], cosine_taylor[1]);
    return {cos_r * s + sin_r * c, cos_r * c - sin_r * s};
  }
};

// These work on |x|, because the sums would lose the sign of a zero.
template <class Scheme>
struct ByTable {
  static constexpr Guard guard = Scheme::guard;
  static constexpr int block = 4;

  struct Reduced {
    // n as an integer, to pick the rows; its floating-point twin is needed only for the reduction.
    U64x2 n;
    typename Scheme::Remainder r;
    F64x2 sign;
  };

  static Mask in_fast_range(F64x2 x) { return abs(x) < Scheme::fast_bound; }

  static Reduced prepare(F64x2 x) {
    // For x = 1, 32/pi = 10.19 gives n = 10 and r = 1 - 10 pi/32 = 0.0183, so the sine comes from
    // row 10 and the cosine from row 26.
    const auto [n, bits] = round_by_shifter(abs(x) * inverse_pi_by_32);
    return {bits, Scheme::reduce(abs(x), n), sign_of(x)};
  }

  static Pair<F64x2> fast(const Reduced& x) {
    const auto [sin, cos] = Scheme::sin_cos(rows_of<2>(x.n), x.r);
    // Sine is odd, so it takes back the sign that abs removed, and -0 gives -0. Cosine is even and
    // needs none.
    return {xor_sign(sin, x.sign), cos};
  }
};

template <class Scheme>
struct SinCos : ByTable<Scheme>, Periodic<Flt64, dSinCos> {};

template <class Scheme>
struct Sin : ByTable<Scheme>, Periodic<Flt64, dSin> {
  // Hides the fast of ByTable, which returns the pair, and keeps only the sine.
  static F64x2 fast(const auto& x) { return ByTable<Scheme>::fast(x).first; }
};

template <class Scheme>
struct Cos : ByTable<Scheme>, Periodic<Flt64, dCos> {
  static F64x2 fast(const auto& x) { return ByTable<Scheme>::fast(x).second; }
};

// The struct hands itself to SinCosByQuadrant as a template argument, which lets that base use the
// parts and coefficients declared here by name.
struct LowAccuracySinCos : SinCosByQuadrant<F64x2, LowAccuracySinCos>, Periodic<Flt64, dSinCos> {
  static constexpr Guard guard = Guard::MaskAllExt53 | Guard::RoundToNearest;
  static constexpr int block = 4;

  static constexpr auto& half_pi_parts = half_pi_in_4;
  // Here |r| goes up to pi/4, sixteen times the table's pi/64, so the sine runs to r^13 and the
  // cosine to r^14.
  static constexpr Flt64 sine[] = {1,
                                   -0x1.5555555555549p-3,
                                   0x1.111111110f8a6p-7,
                                   -0x1.a01a019c161d5p-13,
                                   0x1.71de357b1fe7dp-19,
                                   -0x1.ae5e68a2b9cebp-26,
                                   0x1.5d93a5acfd57cp-33};
  static constexpr Flt64 cosine[] = {1,
                                     -0.5,
                                     0x1.555555555554cp-5,
                                     -0x1.6c16c16c15177p-10,
                                     0x1.a01a019cb159p-16,
                                     -0x1.27e4f809c52adp-22,
                                     0x1.1ee9ebdb4b1c4p-29,
                                     -0x1.8fae9be8838d4p-37};

  static Mask in_fast_range(F64x2 x) { return abs(x) < 128000.0625; }
};

}  // namespace

VmStatus own_zels_dSin_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_blocks<Named<Sin<HighAccuracy>, "kdSin">>(src, dst, count);
}

VmStatus own_zels_dSin_Q5EPnnn(const Flt64* src, Flt64* dst, int count) {
  return by_blocks<Named<Sin<EnhancedPerformance>, "dSin_LA">>(src, dst, count);
}

VmStatus own_zels_dCos_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_blocks<Named<Cos<HighAccuracy>, "kdCos">>(src, dst, count);
}

VmStatus own_zels_dCos_Q5EPnnn(const Flt64* src, Flt64* dst, int count) {
  return by_blocks<Named<Cos<EnhancedPerformance>, "dCos_LA">>(src, dst, count);
}

VmStatus own_zels_dSinCos_Q5HAynn(const Flt64* src, Flt64* dst1, Flt64* dst2, int count) {
  return by_blocks<Named<SinCos<HighAccuracy>, "kdSinCos">>(src, dst1, dst2, count);
}

VmStatus own_zels_dSinCos_Q5LAynn(const Flt64* src, Flt64* dst1, Flt64* dst2, int count) {
  return by_blocks<Named<LowAccuracySinCos, "dSinCos_LA">>(src, dst1, dst2, count);
}

VmStatus own_zels_dSinCos_Q5EPnnn(const Flt64* src, Flt64* dst1, Flt64* dst2, int count) {
  return by_blocks<Named<SinCos<EnhancedPerformance>, "dSinCos_LA">>(src, dst1, dst2, count);
}

VmStatus own_zels_zCIS_Q5HAynn(const Flt64* src, Cplx64* dst, int count) {
  // This wraps the same kernel as the high-accuracy SinCos above, so a change to HighAccuracy
  // reaches this result as well as the sine, the cosine and the pair.
  return by_blocks<Cis<Flt64, SinCos<HighAccuracy>>>(src, dst, count);
}

}  // namespace zelvm
