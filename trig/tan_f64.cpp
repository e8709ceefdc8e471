// With |x| = r + k pi/2 and |r| <= pi/4, tan r = r P(r^2) / Q(r^2). That is tan |x| for an even k,
// and for an odd one its negated reciprocal is. High accuracy keeps r in double length, and finds
// the leading terms and the quotient in extended precision.
#include "numeric/x87.h"
#include "trig/periodic.h"
#include "trig/tangent.h"

namespace zelvm {
namespace {

struct CubicRatio {
  static constexpr auto& half_pi_parts = half_pi_in_4;
  static constexpr Flt64 p[] = {1, -0x1.06b97bf03648ap-3, 0x1.6fc6fe2982a7bp-9,
                                -0x1.f637dea7c0b2cp-18};
  static constexpr Flt64 q[] = {1, -0x1.d8b2134d70767p-2, 0x1.7e7b68d9a55f3p-6,
                                -0x1.b525b10d0a168p-13};
};

struct QuadraticRatio {
  static constexpr auto& half_pi_parts = half_pi_in_3;
  static constexpr Flt64 p[] = {0x1.27e949512aa02p0, -0x1.079ff5bf6a4dfp-3, 0x1.45c936ed9193ap-10};
  static constexpr Flt64 q[] = {0x1.27e949510e8dep0, -0x1.072e2e400ec37p-1, 0x1.2e825cc67d22p-6};
};

struct HighAccuracy : Periodic<Flt64, dTan>, CubicRatio {
  static constexpr Guard guard = Guard::MaskAllExt64 | Guard::RoundToNearest;
  static constexpr int block = 2;
  static constexpr char report_name[] = "dTan_HA";

  static constexpr Flt64 long_parts[] = {0x1.921fb544p0, 0x1.0b4611a6p-34, 0x1.3198a2e037073p-69};

  struct Reduced {
    U64x2 k;
    HeadTail<F64x2> r;     // with the result's sign
    F64x2 p_rest, q_rest;  // the terms after the second, divided by r^2
  };

  struct Fraction {
    Flt80 numerator, denominator;
  };

  static Mask in_fast_range(F64x2 x) { return abs(x) < 128000; }

  static Reduced prepare(F64x2 x) {
    const auto [k, bits] = nearest_quadrant(abs(x));
    const auto rough = subtract_multiple_with_tail(abs(x), k, long_parts);
    const auto [head, tail] = ordered_sum(rough.head, rough.tail);
    const F64x2 z = (head + tail) * (head + tail);
    return {bits,
            {with_tangent_sign(head, bits, x), with_tangent_sign(tail, bits, x)},
            horner_slice<2, 2>(z, p) * z,
            horner_slice<2, 2>(z, q) * z};
  }

  static Fraction fraction(const Reduced& x, int lane) {
    const Flt80 r = Flt80{x.r.head[lane]} + x.r.tail[lane];
    const Flt80 rise = r * (1 + (r * r) * (Flt80{x.p_rest[lane]} + p[1]));
    const Flt80 run = 1 + (r * r) * (Flt80{x.q_rest[lane]} + q[1]);
    const bool odd = x.k[lane] % 2 != 0;
    return {select(odd, run, rise), select(odd, rise, run)};
  }

  // One division serves both lanes. No denominator is below 2^-62, so their product is safe.
  static F64x2 fast(const Reduced& x) {
    const Fraction a = fraction(x, 0);
    const Fraction b = fraction(x, 1);
    const Flt80 inverse = 1 / (a.denominator * b.denominator);
    return F64x2{static_cast<Flt64>(a.numerator * b.denominator * inverse),
                 static_cast<Flt64>(b.numerator * a.denominator * inverse)};
  }
};

template <class Ratio>
struct InDouble : Periodic<Flt64, dTan> {
  static constexpr Guard guard = Guard::MaskAllExt53 | Guard::RoundToNearest;
  static constexpr int block = 2;
  static constexpr char report_name[] = "dTan_LA";

  static Mask in_fast_range(F64x2 x) { return abs(x) < 128000.0625; }

  static ReducedTangent<F64x2> prepare(F64x2 x) { return reduce_tangent(x, Ratio::half_pi_parts); }

  static F64x2 fast(const ReducedTangent<F64x2>& x) {
    const F64x2 z = x.r * x.r;
    return x.from_ratio(horner(z, Ratio::p) * x.r, horner(z, Ratio::q));
  }
};

using LowAccuracy = InDouble<CubicRatio>;
using EnhancedPerformance = InDouble<QuadraticRatio>;

}  // namespace

VmStatus own_zels_dTan_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_blocks<HighAccuracy>(src, dst, count);
}

VmStatus own_zels_dTan_Q5LAynn(const Flt64* src, Flt64* dst, int count) {
  return by_blocks<LowAccuracy>(src, dst, count);
}

VmStatus own_zels_dTan_Q5EPnnn(const Flt64* src, Flt64* dst, int count) {
  return by_blocks<EnhancedPerformance>(src, dst, count);
}

}  // namespace zelvm
