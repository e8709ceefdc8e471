// acosh x = ln(x + sqrt(x^2 - 1)). Near 1, where the difference cancels, it is sqrt(t) p(t) with
// t = x - 1. High accuracy works in extended precision and needs that only next to 1.
#include "frame/loops.h"
#include "real_explog/inverse_hyperbolic_logs.h"

namespace zelvm {
namespace {

struct HighAccuracy : LogOfRootSum<-1> {
  static constexpr Guard guard = Guard::MaskAllExt64;
  static constexpr int block = 2;
  static constexpr char report_name[] = "kdAcosh";

  static constexpr Flt64 series_below = 0x1.002p0;
  static constexpr Flt64 series[] = {1, -0x1.555555554cfd2p-4, 0x1.333330a736759p-6,
                                     -0x1.6d772cca47234p-8};
  static constexpr Flt64 nan = from_bits(~Format<Flt64>::sign_bit);

  static Mask in_fast_range(F64x2 x) { return Mask(x >= series_below) & is_finite(x); }

  static ExtLogReduction prepare(F64x2 x) { return extended(x); }
  static F64x2 fast(const ExtLogReduction& w) { return ext_log(w); }

  static Outcome<Flt64> special(Flt64 x) {
    if (is_nan(x)) return {is_negative(x) ? nan : quieted(x)};
    if (x < 1) return {nan, VmWarnDomain};
    if (is_infinite(x)) return {x};
    const Flt80 t = Flt80{x} - 1;
    return {static_cast<Flt64>(sqrt(2 * t) * horner(t, series))};
  }
};

struct LowAccuracy {
  static constexpr Guard guard = Guard::MaskAll;
  static constexpr int block = 4;
  static constexpr char report_name[] = "kdAcosh";

  static constexpr Flt64 series_below = 0x1.214855da27286p0;
  static constexpr Flt64 series[] = {
      0x1.6a09e667f3bccp0,  -0x1.e2b7dddfed593p-4,  0x1.b27247aa24663p-6,  -0x1.029958a51df0fp-7,
      0x1.5ffa156cdb465p-9, -0x1.03043f3a2aee4p-10, 0x1.8bca1a454c0acp-12, -0x1.05dc692b3eb5p-13};
  static constexpr Flt64 square_overflows_from = 0x1p512;

  // k ln2 + ln c + ln(m/c), where c is where the row of m begins.
  static F64x2 log(const LogReduction<F64x2>& w) {
    static constexpr Flt64 log_series[] = {1,
                                           -0x1.fffffffffffaap-2,
                                           0x1.55555555178bp-2,
                                           -0x1.fffffdf59c703p-3,
                                           0x1.9995b309bee6fp-3,
                                           -0x1.51e49a83c3738p-3};
    const auto [rcp, head, tail] = gather(ext_log_table_256, row_below<8>(w.m));
    const F64x2 r = w.m * rcp - 1;
    return ((horner(r, log_series) * r + tail) + head) + w.k * ln2_f64;
  }

  static Mask in_fast_range(F64x2 x) {
    return in_range(high_words(x), high_word(1.0), high_word(square_overflows_from));
  }

  static Begun<F64x2> prepare(F64x2 x) { return {x, sqrt(select(x < series_below, x, x * x) - 1)}; }

  static F64x2 fast(const Begun<F64x2>& begun) {
    const auto [x, root] = begun;
    const F64x2 y = log(reduce_log(root + x));
    const Mask near_one = x < series_below;
    if (!any(near_one)) return y;
    const F64x2 t = x - 1;
    return select(near_one, in_two_chains(t, series) * root, y);
  }

  static Outcome<Flt64> special(Flt64 x) {
    if (is_nan(x)) return {quieted(x)};
    if (x < 1) return {default_nan<Flt64>, VmWarnDomain};
    return {is_infinite(x) ? x : log(reduce_doubled(x))[0]};
  }
};

}  // namespace

VmStatus own_zels_dAcosh_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<HighAccuracy>(src, dst, count);
}

VmStatus own_zels_dAcosh_Q5LAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<LowAccuracy>(src, dst, count);
}

}  // namespace zelvm
