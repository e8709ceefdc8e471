// atanh x = ln((1 + a) / (1 - a)) / 2 for a = |x|, with the sign of x. For small a the quotient is
// so near 1 that its rounding would spoil the logarithm, and an odd polynomial takes over.
#include "frame/loops.h"
#include "real_explog/inverse_hyperbolic_logs.h"

namespace zelvm {
namespace {

// What all but the extended-precision kernel share. A Scheme gives the series, the lanes that take
// it, and for the others the quotient and half its logarithm.
template <Scalar T, class Scheme>
struct Atanh {
  using V = Lanes<T>;

  static constexpr Guard guard = Guard::MaskAll;
  static constexpr int block = 2 * lane_count<V>;
  static constexpr const char* report_name = std::same_as<T, Flt32> ? "ksAtanh" : "kdAtanh";
  static constexpr VmStatus reported_last = VmWarnPole;

  static Mask in_fast_range(V x) { return abs(x) < 1; }

  static Begun<V> prepare(V x) { return {x, Scheme::quotient(abs(x))}; }

  static V fast(const Begun<V>& begun) {
    const auto [x, w] = begun;
    const V a = abs(x);
    const V y = select(Scheme::takes_series(a), Scheme::by_series(a), Scheme::half_log(w));
    return or_sign(y, sign_of(x));
  }

  static Outcome<T> special(T x) {
    if (is_nan(x)) return {x};
    if (abs(x) == 1) return {copy_sign(infinity<T>, x), VmWarnPole};
    return {default_nan<T>, VmWarnDomain};
  }
};

// Between the series and the logarithm lies a stretch that suits neither. There
// atanh a = atanh c + atanh((a - c) / (1 - a c)) brings the argument back to the series.
struct SingleHighAccuracy {
  static constexpr Flt32 shifted_above = 0x1.333334p-1F, log_from = 0.75F;
  static constexpr Flt32 shift = 0.6875F;
  static constexpr HeadTail<Flt32> atanh_of_shift = {0x1.afb7d8p-1F, -0x1.f9a104p-27F};
  static constexpr Flt32 series[] = {0x1.55558p-2F,  0x1.998354p-3F, 0x1.269014p-3F,
                                     0x1.9c7da6p-4F, 0x1.3134dap-3F, -0x1.7cc586p-4F,
                                     0x1.2c5a7cp-2F};

  static constexpr HeadTail<Flt32> half_ln2 = {0x1.62e4p-2F, 0x1.7f7d1cp-21F};
  static constexpr Flt32 half_log_series[] = {
      0x1p-1F,         -0x1.fffff6p-3F, 0x1.555548p-3F, -0x1.000518p-3F, 0x1.99a97cp-4F,
      -0x1.53fb58p-4F, 0x1.21e816p-4F,  -0x1.102bfp-4F, 0x1.0c3a2ap-4F,  -0x1.3d27e4p-5F};

  static F32x4 by_series(F32x4 a) {
    const Mask shifted = a > shifted_above;
    const auto if_shifted = [&](Flt32 x) { return only_where(shifted, broadcast(x)); };
    const F32x4 c = if_shifted(shift);
    const F32x4 atanh_t = odd_series((c - a) / (c * a - 1), series);
    return (atanh_t + if_shifted(atanh_of_shift.tail)) + if_shifted(atanh_of_shift.head);
  }

  static F32x4 quotient(F32x4 a) { return 1 + (a + a) / (1 - a); }

  static F32x4 half_log(F32x4 quotient) {
    const auto w = reduce_log(quotient, root_half);
    return log_by_polynomial(w, half_log_series, half_ln2.tail) + w.k * half_ln2.head;
  }

  static Mask takes_series(F32x4 a) { return a < log_from; }
};

// The lower classes use the series below 1/2, and the quotient as it stands.
template <Scalar T>
struct SeriesToOneHalf {
  static Mask takes_series(Lanes<T> a) { return a < T{0.5}; }
  static Lanes<T> quotient(Lanes<T> a) { return (1 + a) / (1 - a); }
};

struct SingleLowAccuracy : SeriesToOneHalf<Flt32> {
  static constexpr Flt32 series[] = {0x1.555666p-2F, 0x1.99252cp-3F, 0x1.2c8b14p-3F, 0x1.5063d6p-4F,
                                     0x1.755c02p-3F};

  static F32x4 by_series(F32x4 a) { return odd_series(a, series); }
  static F32x4 half_log(F32x4 w) { return 0.5F * la_log_poly_f32(reduce_log(w)); }
};

struct SingleEnhancedPerformance : SeriesToOneHalf<Flt32> {
  static constexpr Flt32 series[] = {0x1.4fd26ap-2F, 0x1.0e451ap-2F};
  static constexpr Flt32 half_log_series[] = {0x1.fff84ap-2F, -0x1.fcd246p-3F, 0x1.3927fap-3F,
                                              -0x1.4094a6p-4F, 0x1.4e9322p-6F};

  static F32x4 by_series(F32x4 a) { return odd_series(a, series); }
  static F32x4 quotient(F32x4 a) { return (1 + a) * reciprocal_estimate(1 - a); }

  static F32x4 half_log(F32x4 w) {
    return log_by_polynomial(reduce_log(w), half_log_series, ln2_f32 / 2);
  }
};

// In extended precision, with the quotient as -2 / (a - 1) - 1. A pair shares one division.
struct DoubleHighAccuracy {
  static constexpr Guard guard = Guard::MaskAllExt64;
  static constexpr int block = 2;
  static constexpr Tail tail = Tail::Special;
  static constexpr char report_name[] = "kdAtanh";

  static constexpr Flt64 series_below = 0x1p-8;
  static constexpr Flt64 series[] = {0x1.5555555555555p-2, 0x1.999999999999ap-3,
                                     0x1.2492492492492p-3};

  using Prepared = Begun<F64x2, ExtLogReduction>;

  static Mask in_fast_range(F64x2 x) { return Mask(abs(x) >= series_below) & Mask(abs(x) < 1); }

  static Prepared prepare(F64x2 x) {
    const Flt80 d[] = {Flt80{abs(x)[0]} - 1, Flt80{abs(x)[1]} - 1}, shared = 1 / (d[0] * d[1]);
    return {x, reduce_ext_log([&](int lane) { return -2 * (shared * d[1 - lane]) - 1; })};
  }

  static F64x2 fast(const Prepared& p) { return or_sign(0.5 * ext_log(p.work), sign_of(p.x)); }

  // An element alone makes a pair with itself.
  static Flt64 of_magnitude(Flt64 a) {
    if (a >= series_below) return fast(prepare(broadcast(a)))[0];
    return static_cast<Flt64>(odd_series(Flt80{a}, series));
  }

  static Outcome<Flt64> special(Flt64 x) {
    if (abs(x) < 1) return {or_sign(of_magnitude(abs(x)), sign_of(x))};
    if (abs(x) == 1) return {copy_sign(infinity<Flt64>, x), VmWarnPole};
    return {from_bits(bits_of(x) | ~Format<Flt64>::sign_bit), is_nan(x) ? VmOk : VmWarnDomain};
  }
};

struct DoubleLowAccuracy : SeriesToOneHalf<Flt64> {
  static constexpr Flt64 series[] = {
      0x1.5555555554f04p-2, 0x1.9999999a6cc76p-3, 0x1.249248d7c174cp-3,  0x1.c71c8dbd0b23fp-4,
      0x1.745a1e4f6e389p-4, 0x1.3b46f72ecff01p-4, 0x1.0ec716a4e777dp-4,  0x1.029ef7a458d16p-4,
      0x1.edaa3f6ebe7ebp-6, 0x1.feb7dbeb0347ap-4, -0x1.e4242b0e6349dp-4, 0x1.b3fdb060ebdc9p-3};
  // ln(1 + f) / 2f for 0 <= f < 1.
  static constexpr Flt64 half_log_series[] = {
      0x1.ffffffffffffdp-2, -0x1.fffffffffec1ap-3,  0x1.55555554be332p-3, -0x1.ffffffc6e254dp-4,
      0x1.999993dfec865p-4, -0x1.5554fb42801edp-4,  0x1.248e95e7eb814p-4, -0x1.ffc8f12eceff5p-5,
      0x1.c5eef1a3bc1abp-5, -0x1.94b6c9d9f7efcp-5,  0x1.64aa5c6b14d6dp-5, -0x1.2d919d716c2fdp-5,
      0x1.d4bf56a4a40d1p-6, -0x1.3e2b38dc880d5p-6,  0x1.64f1322b1868ep-7, -0x1.374866a05b5a1p-8,
      0x1.865419764388p-10, -0x1.36370bc24ac08p-12, 0x1.d2ae4d0012b7ep-16};

  static F64x2 by_series(F64x2 a) { return in_two_chains_from_z(a * a, series) * a + a; }

  static F64x2 half_log(F64x2 w) {
    const auto [k, m] = reduce_log(w);
    return in_two_chains_from_z(m - 1, half_log_series) + k * (ln2_f64 / 2);
  }
};

}  // namespace

VmStatus own_zels_sAtanh_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<Atanh<Flt32, SingleHighAccuracy>>(src, dst, count);
}

VmStatus own_zels_sAtanh_Q5LAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<Atanh<Flt32, SingleLowAccuracy>>(src, dst, count);
}

VmStatus own_zels_sAtanh_Q5EPnnn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<Atanh<Flt32, SingleEnhancedPerformance>>(src, dst, count);
}

VmStatus own_zels_dAtanh_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_blocks<DoubleHighAccuracy>(src, dst, count);
}

VmStatus own_zels_dAtanh_Q5LAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<Atanh<Flt64, DoubleLowAccuracy>>(src, dst, count);
}

}  // namespace zelvm
