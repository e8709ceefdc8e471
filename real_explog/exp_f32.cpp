// e^x = 2^m * 2^(j/128) * e^r, by the reduction of numeric/exp_step.h, with a quadratic for e^r.
// Enhanced performance has no table: e^x = 2^m * e^r with a cubic. Subnormal results are computed
// in double precision and rounded once.
#include "frame/loops.h"
#include "numeric/exp_step.h"
#include "numeric/log_step.h"
#include "real_explog/tables/exp2_128_f32.h"

namespace zelvm {
namespace {

// The least number above 126 ln2: below this magnitude both 2^m and the result are normal.
constexpr Flt32 normal_bound = 0x1.5d58ap6F;
// The first arguments whose results overflow, and lie below the least subnormal.
constexpr Flt32 overflow_from = 0x1.62e43p6F;
constexpr Flt32 zero_from = -0x1.9d1da2p6F;

constexpr Flt64 log2_e = 0x1.71547652b82fep0;

struct Exp {
  static constexpr int block = 8;
  static constexpr char report_name[] = "ksExp";
};

// e^x = 2^n 2^f with |f| <= 1/2, in double precision.
Flt32 subnormal_exp(Flt32 x) {
  static constexpr Flt64 exp2_at_zero = 0x1.00000002614ffp0;
  static constexpr Flt64 exp2_slope[] = {0x1.62e430c7e922cp-1,  0x1.ebfbdadcb0ca8p-3,
                                         0x1.c6aed4b951d00p-5,  0x1.3b2dbbc0f45aep-7,
                                         0x1.5f456a8a729ecp-10, 0x1.41d33371366f6p-13};
  const Flt64 y = Flt64{x} * log2_e;
  const auto [n, bits] = round_by_shifter(y);
  const Flt64 f = y - n;
  const Flt64 f2 = f * f;
  const Flt64 p = (even_terms(f2, exp2_slope) * f + exp2_at_zero) + odd_terms(f2, exp2_slope) * f2;
  return static_cast<Flt32>(p * power_of_two<Flt64>(bits));
}

// The two classes with a table. `times` gives scale * 2^(j/128) * e^r for a power of two `scale`.
template <F32x4 times(F32x4 scale, const ExpReduction<F32x4>&)>
struct Tabled : Exp {
  static constexpr Guard guard = Guard::MaskAll | Guard::RoundToNearest;

  static Mask in_fast_range(F32x4 x) { return abs(x) < normal_bound; }

  static ExpReduction<F32x4> prepare(F32x4 x) { return reduce_exp(x, ln2_by_128_f32); }
  static F32x4 fast(const ExpReduction<F32x4>& x) { return times(power_of_two<F32x4>(x.m), x); }

  static Outcome<Flt32> special(Flt32 x) {
    if (is_nan(x)) return {quieted(x)};
    if (is_infinite(x)) return {is_negative(x) ? 0 : x};
    if (x >= overflow_from) return {infinity<Flt32>, VmWarnOverflow};
    if (x <= zero_from) return {0, VmWarnUnderflow};
    if (x <= -normal_bound) return {subnormal_exp(x), VmWarnUnderflow};

    const auto reduced = prepare(broadcast(x));
    if (x < normal_bound) return {fast(reduced)[0]};
    // m may be 128, and then 2^m is no number.
    return {times(power_of_two<F32x4>(reduced.m - 1), reduced)[0] * 2};
  }
};

F32x4 with_corrected_table(F32x4 scale, const ExpReduction<F32x4>& x) {
  return exp_significand(x) * scale;
}

F32x4 with_merged_table(F32x4 scale, const ExpReduction<F32x4>& x) {
  const U32x4 fraction = bits_of(gather(exp2_128_f32, x.j)[0]) & Format<Flt32>::fraction_mask;
  return horner(x.r, 1.0F, 1.0F, 0.5F) * from_bits(bits_of(scale) | fraction);
}

using HighAccuracy = Tabled<with_corrected_table>;
using LowAccuracy = Tabled<with_merged_table>;

struct EnhancedPerformance : Exp {
  static constexpr Guard guard = Guard::MaskSimd | Guard::RoundToNearest;

  static constexpr Flt32 fast_bound = 87.25F;
  static constexpr Flt32 series[] = {1, 0x1.0002f4p0F, 0x1.01ecaep-1F, 0x1.55551ap-3F};

  // Beyond this magnitude the result is zero or infinite in every rounding mode.
  static constexpr Flt32 wide_bound = 160;
  static constexpr ExpStep<Flt64> wide_step = {0, log2_e, ln2_f64};
  static constexpr Flt64 wide_series[] = {
      0x1.00000002662e5p0,  0x1.0000009cef2eep0,  0x1.fffffaa729c2fp-2, 0x1.5554092d1e188p-3,
      0x1.55589d9bc30d4p-5, 0x1.126dbd49cfe0bp-7, 0x1.6ab8cdd691a9dp-10};

  static Mask in_fast_range(F32x4 x) { return abs(x) < fast_bound; }

  static F32x4 fast(F32x4 x) {
    const auto [r, j, m] = reduce_exp(x, whole_ln2_f32);
    return horner(r, series) * power_of_two<F32x4>(m);
  }

  static Outcome<Flt32> special(Flt32 x) {
    if (is_nan(x)) return {x};
    if (is_infinite(x)) return {is_negative(x) ? 0 : x};
    if (x >= wide_bound) return {infinity<Flt32>, VmWarnOverflow};
    if (x < -wide_bound) return {0, VmWarnUnderflow};

    const auto [r, j, m] = reduce_exp(Flt64{x}, wide_step);
    const auto y = static_cast<Flt32>(horner(r, wide_series) * power_of_two<Flt64>(m));
    if (x >= overflow_from) return {y, VmWarnOverflow};
    return {y, x <= -normal_bound ? VmWarnUnderflow : VmOk};
  }
};

}  // namespace

VmStatus own_zels_sExp_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_blocks<HighAccuracy>(src, dst, count);
}

VmStatus own_zels_sExp_Q5LAynn(const Flt32* src, Flt32* dst, int count) {
  return by_blocks<LowAccuracy>(src, dst, count);
}

VmStatus own_zels_sExp_Q5EPnnn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<EnhancedPerformance>(src, dst, count);
}

}  // namespace zelvm
