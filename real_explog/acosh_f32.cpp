// acosh x = ln(x + sqrt(x^2 - 1)). Near 1 the difference cancels: high accuracy then works in
// double precision, where it is exact, in the x87 unit, whose rounding the kernel sets, and the
// other classes use sqrt(t) p(t) with t = x - 1.
#include "frame/loops.h"
#include "real_explog/inverse_hyperbolic_logs.h"

namespace zelvm {
namespace {

struct HighAccuracy : LogOfRootSum<-1> {
  static constexpr Guard guard = Guard::MaskAllExt53;
  static constexpr int block = 8;
  static constexpr char report_name[] = "ksAcosh";

  static Mask in_fast_range(F32x4 x) { return is_large(x); }

  static F32x4 fast(F32x4 x) { return of_large(x); }

  static Gated<F32x4> fallback(F32x4 x) { return {in_x87(x), Mask(x >= 1) & is_finite(x)}; }

  static Outcome<Flt32> special(Flt32 x) {
    if (is_nan(x)) return {quieted(x)};
    if (x < 1) return {from_bits(~Format<Flt32>::sign_bit), VmWarnDomain};
    return {x};
  }
};

// What the other two classes share. A Scheme gives the series, the logarithm, and the root with the
// least x for which it works.
template <class Scheme>
struct Acosh {
  static constexpr Guard guard = Guard::MaskAll;
  static constexpr int block = 8;
  static constexpr char report_name[] = "ksAcosh";

  static constexpr Flt32 series_below = 1.5F;
  static constexpr Flt32 square_overflows_from = 0x1p64F;

  static Mask in_fast_range(F32x4 x) {
    return in_range(high_words(x), high_word(Scheme::fast_from), high_word(square_overflows_from));
  }

  static Begun<F32x4> prepare(F32x4 x) {
    return {x, Scheme::root(select(x < series_below, x, x * x) - 1)};
  }

  static F32x4 fast(const Begun<F32x4>& begun) {
    const auto [x, root] = begun;
    return select(x < series_below, horner(x - 1, Scheme::series) * root,
                  Scheme::log(reduce_log(root + x)));
  }

  static Outcome<Flt32> special(Flt32 x) {
    if (is_nan(x)) return {is_negative(x) ? quieted(x) : x};
    if (x < 1) return {default_nan<Flt32>, VmWarnDomain};
    if (x == 1) return {0};
    return {is_infinite(x) ? x : Scheme::log(reduce_doubled(x))[0]};
  }
};

struct LowAccuracy {
  static constexpr Flt32 fast_from = 1;
  static constexpr Flt32 series[] = {0x1.6a09e6p0F, -0x1.e2b3f2p-4F, 0x1.b16e94p-6F,
                                     -0x1.ed3ae2p-8F, 0x1.cceeb6p-10F};

  static F32x4 root(F32x4 t) { return sqrt(t); }
  static F32x4 log(const LogReduction<F32x4>& w) { return la_log_poly_f32(w); }
};

struct EnhancedPerformance {
  static constexpr Flt32 fast_from = 0x1.000002p0F;  // the estimate for t = 0 is infinite
  static constexpr Flt32 series[] = {0x1.6a0862p0F, -0x1.df2bd8p-4F, 0x1.61a53ap-6F};
  static constexpr Flt32 log_series[] = {0x1.ffcaf8p-1F, -0x1.f1cf8p-2F, 0x1.033644p-2F,
                                         -0x1.2da294p-4F};

  // One Newton step from the estimate.
  static F32x4 root(F32x4 t) {
    const F32x4 estimate = reciprocal_root_estimate(t), rough = t * estimate;
    return ((estimate * rough - 3) * rough) * -0.5F;
  }

  static F32x4 log(const LogReduction<F32x4>& w) {
    return log_by_polynomial(w, log_series, ln2_f32);
  }
};

}  // namespace

VmStatus own_zels_sAcosh_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_blocks<HighAccuracy>(src, dst, count);
}

VmStatus own_zels_sAcosh_Q5LAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<Acosh<LowAccuracy>>(src, dst, count);
}

VmStatus own_zels_sAcosh_Q5EPnnn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<Acosh<EnhancedPerformance>>(src, dst, count);
}

}  // namespace zelvm
