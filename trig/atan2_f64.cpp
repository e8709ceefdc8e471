// Atan2 and Arg, by the reduction of numeric/atan_reduction.h. High accuracy has five centres, and
// finds t in double length without dividing. Low accuracy folds the plane so that |t| <= 1, and
// shares one division among eight elements.
#include "trig/atan2.h"

namespace zelvm {
namespace {

struct HighAccuracy : Atan2<Flt64> {
  // The tails of the least operands are subnormal.
  static constexpr Guard guard = Guard::MaskAllExt64 | Guard::GradualUnderflow;
  static constexpr int block = 4;
  static constexpr int run = 16;

  // In this range the denominator's reciprocal is a normal number.
  static Mask is_moderate(F64x2 v) {
    return in_range(high_words(abs(v)), high_word(0x1p-1020), high_word(0x1p993));
  }

  static Mask in_fast_range(F64x2 y, F64x2 x) {
    return is_moderate(y) & is_moderate(x) & slope_above<960>(y, x);
  }

  static ReducedPoint<F64x2> prepare(F64x2 y, F64x2 x) {
    // The centres have two bits at most, so their products with these halves are exact.
    const auto [y_head, y_tail] = split_by_cutting<26>(abs(y));
    const auto [x_head, x_tail] = split_by_cutting<26>(abs(x));
    const auto centre = nearest_centre(abs(y), abs(x));
    const auto heads = centre.reduce(y_head, x_head);
    const auto tails = centre.reduce(y_tail, x_tail);
    const auto t = quotient(with_short_head<26>(ordered_sum(heads.rise, tails.rise)),
                            with_short_head<26>(ordered_sum(heads.run, tails.run)));
    return {{centre.angle, t}, y, x};
  }

  static F64x2 fast(const ReducedPoint<F64x2>& p) { return angle_of(p.y, p.x, p.angle); }
};

using Block = std::array<F64x2, 4>;

// One division serves all four. Its dividend is 4, since then any normal divisor gives a normal
// quotient.
Block reciprocals(const Block& d) {
  const F64x2 first_two = d[0] * d[1];
  const F64x2 last_two = d[2] * d[3];
  const F64x2 of_all = 4 / (first_two * last_two);
  const F64x2 of_first_two = (last_two * of_all) * 0.25;
  const F64x2 of_last_two = (first_two * of_all) * 0.25;
  return {of_first_two * d[1], of_first_two * d[0], of_last_two * d[3], of_last_two * d[2]};
}

struct LowAccuracy : Atan2<Flt64> {
  static constexpr Guard guard = Guard::MaskAllExt64;
  static constexpr int block = 8;

  static constexpr Flt64 series[] = {1,
                                     -0x1.5555555555544p-2,
                                     0x1.99999999983a5p-3,
                                     -0x1.2492492439d2p-3,
                                     0x1.c71c71af6e0eap-4,
                                     -0x1.745d1552c494fp-4,
                                     0x1.3b1395a5f2e27p-4,
                                     -0x1.110ffb64df596p-4,
                                     0x1.e1d1b2d92fe4dp-5,
                                     -0x1.aecc3d206c0fep-5,
                                     0x1.847e55255f2a8p-5,
                                     -0x1.5e82c323dac77p-5,
                                     0x1.3789339b37893p-5,
                                     -0x1.09d5ce4441758p-5,
                                     0x1.a477637b489e4p-6,
                                     -0x1.27d6a3e012d8ap-6,
                                     0x1.62ba3681dfbbdp-7,
                                     -0x1.5a415d6f36c3bp-8,
                                     0x1.04efb91fb5959p-9,
                                     -0x1.1a6d1c4a099adp-11,
                                     0x1.8472e14e48a9cp-14,
                                     -0x1.fbf0a01116e8ep-18};

  // Between these, the product of four numbers is a normal number.
  static constexpr Flt64 lower_bound = 0x1.6a09e667f3bcdp-256;
  static constexpr Flt64 upper_bound = 0x1.fffffffffffffp255;

  static Mask is_moderate(F64x2 v) { return Mask(abs(v) > lower_bound) & (abs(v) < upper_bound); }

  static Mask in_fast_range(F64x2 y, F64x2 x) { return is_moderate(y) & is_moderate(x); }

  static Block fast_block(const Block& y, const Block& x) {
    const auto steep = generate<4>([&](int v) { return Mask(abs(y[v]) > abs(x[v])); });
    const auto t = generate<4>([&](int v) { return folded(steep[v], abs(y[v]), abs(x[v])); });
    const Block inverse = reciprocals({t[0].run, t[1].run, t[2].run, t[3].run});
    return generate<4>([&](int v) {
      return in_quadrant(unfolded(steep[v], t[v].rise * inverse[v], series), y[v], x[v]);
    });
  }
};

}  // namespace

VmStatus own_zels_dAtan2_Q5HAynn(const Flt64* src1, const Flt64* src2, Flt64* dst, int count) {
  return by_blocks<HighAccuracy>(src1, src2, dst, count);
}

VmStatus own_zels_dAtan2_Q5LAynn(const Flt64* src1, const Flt64* src2, Flt64* dst, int count) {
  return by_blocks<LowAccuracy>(src1, src2, dst, count);
}

VmStatus own_zels_zArg_Q5HAynn(const Cplx64* src, Flt64* dst, int count) {
  return arg_by_blocks<HighAccuracy>(src, dst, count);
}

VmStatus own_zels_zArg_Q5LAynn(const Cplx64* src, Flt64* dst, int count) {
  return arg_by_blocks<LowAccuracy>(src, dst, count);
}

}  // namespace zelvm
