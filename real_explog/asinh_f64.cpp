// asinh x = ln(a + sqrt(a^2 + 1)) for a = |x|, with the sign of x. High accuracy works in extended
// precision, which leaves only the smallest a to the Taylor series. Low accuracy needs a rational
// function up to a = 9/16, because the sum is too near 1 for its logarithm.
#include "frame/loops.h"
#include "real_explog/inverse_hyperbolic_logs.h"
#include "real_explog/tables/ln_rcp_head_tail_64.h"

namespace zelvm {
namespace {

struct HighAccuracy : LogOfRootSum<1> {
  static constexpr Guard guard = Guard::MaskAllExt64;
  static constexpr int block = 2;

  static constexpr Flt64 series_below = 0x1p-9;
  static constexpr Flt64 series[] = {-0x1.5555555555555p-3, 0x1.3333333333333p-4};

  static Mask in_fast_range(F64x2 x) { return Mask(abs(x) >= series_below) & is_finite(x); }

  using Prepared = Begun<F64x2, ExtLogReduction>;

  static Prepared prepare(F64x2 x) { return {x, extended(abs(x))}; }
  static F64x2 fast(const Prepared& p) { return or_sign(ext_log(p.work), sign_of(p.x)); }

  static Flt64 special(Flt64 x) {
    if (!is_finite(x)) return is_nan(x) ? quieted(x) : x;
    return or_sign(static_cast<Flt64>(odd_series(Flt80{abs(x)}, series)), sign_of(x));
  }
};

// The Base of ThreePartLog.
struct Logarithm {
  static constexpr auto& table = ln_rcp_head_tail_64;
  static constexpr int row_bits = 6, head_bits = 32;
  static constexpr Flt64 unit = 1, lowest = 1;
  static constexpr HeadTail<Flt64> log_2 = ln2_head_tail;
  static constexpr Flt64 series[] = {-0x1.000000000001cp-1, 0x1.55555555555a7p-2,
                                     -0x1.fffffff201e13p-3, 0x1.9999998867a53p-3,
                                     -0x1.555c54dd57d75p-3, 0x1.24998090dc555p-3};

  static F64x2 higher_terms(F64x2 r) { return (r * r) * in_two_chains(r, series); }

  // The sum is at least 1.7.
  static Mask near_one(F64x2) { return ~all_lanes; }
};

struct LowAccuracy {
  static constexpr Guard guard = Guard::MaskAll;
  static constexpr int block = 4;

  static constexpr Flt64 rational_below = 0.5625;
  static constexpr Flt64 numerator[] = {0x1.cd7e29a3e40cfp-4, 0x1.b4582678959e9p-3,
                                        0x1.0a1391bde5bb6p-3, 0x1.ca46d660d7c6ap-6,
                                        0x1.8add257fc31f7p-10};
  static constexpr Flt64 denominator[] = {0x1.5a1e9f3aeb0cap-1, 0x1.95229a47b1877p0,
                                          0x1.4f834a35023a5p0,  0x1.d3e498446ac63p-2,
                                          0x1.f68b8b733c2abp-5, 0x1.10652f7833f08p-9};
  // 10^154. From here on the sum is 2a, and the square may overflow.
  static constexpr Flt64 huge_from = 0x1.7dddf6b095ff1p511;

  static F64x2 log(F64x2 w) { return ThreePartLog<Logarithm, F64x2>::of(w).sum(); }

  static Mask in_fast_range(F64x2 x) { return abs(x) < huge_from; }

  static Begun<F64x2> prepare(F64x2 x) { return {x, sqrt(x * x + 1) + abs(x)}; }

  static F64x2 fast(const Begun<F64x2>& begun) {
    const auto [x, w] = begun;
    const F64x2 a = abs(x), a2 = a * a;
    F64x2 y = log(w);
    if (const Mask small = a < rational_below; any(small)) {
      y = select(small, a - ((a2 * horner(a2, numerator)) / horner(a2, denominator)) * a, y);
    }
    return or_sign(y, sign_of(x));
  }

  static Flt64 special(Flt64 x) {
    if (!is_finite(x)) return is_nan(x) ? quieted(x) : x;
    return or_sign(log(broadcast(abs(x)))[0] + ln2_f64, sign_of(x));
  }
};

}  // namespace

VmStatus own_zels_dAsinh_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<HighAccuracy>(src, dst, count);
}

VmStatus own_zels_dAsinh_Q5LAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<LowAccuracy>(src, dst, count);
}

}  // namespace zelvm
