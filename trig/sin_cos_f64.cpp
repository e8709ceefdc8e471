// Sin, Cos, SinCos and CIS by the table of sine_table.h. Enhanced performance drops every tail:
// sin x = S cos r + C sin r. The low-accuracy SinCos needs no table, since it has a use for both of
// the long polynomials that a reduction by pi/2 calls for.
#include "trig/periodic.h"
#include "trig/sine_table.h"
#include "trig/tables/krodSinHATab.h"

namespace zelvm {
namespace {

// A scheme's `sine` is that of x + shift pi/32.
struct HighAccuracy {
  static constexpr Guard guard = Guard::MaskAllExt64 | Guard::RoundToNearest;

  static Mask in_fast_range(F64x2 x) { return abs(x) < 90112; }

  static F64x2 sine(F64x2 x, uint64_t shift) {
    const auto [n, bits] = round_by_shifter(x * inverse_pi_by_32);
    const SineTerms t = sine_terms(bits + shift, subtract_multiple_with_tail(x, n, pi_by_32));
    return ((((t.first_error + t.tails) + t.second_error) + t.odd) + t.even) + t.leading;
  }
};

struct EnhancedPerformance {
  static constexpr Guard guard = Guard::X87Ext53 | Guard::RoundToNearest;

  static Mask in_fast_range(F64x2 x) { return abs(x) < 90112.0625; }

  static F64x2 sine(F64x2 x, uint64_t shift) {
    const auto [n, bits] = round_by_shifter(x * inverse_pi_by_32);
    const auto [s, c] = gather(krodSinHATab, (bits + shift) % whole_turn);
    const F64x2 r = subtract_multiple(x, n, pi_by_32);
    const F64x2 sin_r = horner(r * r, 1.0, sine_taylor[0], sine_taylor[1]) * r;
    const F64x2 cos_r = horner(r * r, 1.0, cosine_taylor[0], cosine_taylor[1]);
    return cos_r * s + sin_r * c;
  }
};

template <class Scheme>
struct Sin : Scheme, Periodic<Flt64, dSin> {
  static constexpr int block = 4;

  static F64x2 fast(F64x2 x) { return xor_sign(Scheme::sine(abs(x), 0), sign_of(x)); }
};

template <class Scheme>
struct Cos : Scheme, Periodic<Flt64, dCos> {
  static constexpr int block = 4;

  static F64x2 fast(F64x2 x) { return Scheme::sine(x, quarter_turn); }
};

template <class Scheme>
struct SinCos : Scheme, Periodic<Flt64, dSinCos> {
  static constexpr int block = 4;

  // Both see |x|, so the reduction and the polynomials are computed only once.
  static Pair<F64x2> fast(F64x2 x) { return {Sin<Scheme>::fast(x), Cos<Scheme>::fast(abs(x))}; }
};

struct LowAccuracySinCos : Periodic<Flt64, dSinCos> {
  static constexpr Guard guard = Guard::MaskAllExt53 | Guard::RoundToNearest;
  static constexpr int block = 4;

  static constexpr auto& half_pi_parts = half_pi_in_4;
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

  static Pair<F64x2> fast(F64x2 x) { return sin_cos_by_quadrant<LowAccuracySinCos>(x); }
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
  return by_blocks<Cis<Flt64, SinCos<HighAccuracy>>>(src, dst, count);
}

}  // namespace zelvm
