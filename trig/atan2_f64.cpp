// Atan2 and Arg, by the reduction of atan_reduction.h. High accuracy has five centres, and finds t
// in double length without dividing. Low accuracy folds the plane so that |t| <= 1, and shares one
// division among eight elements.
#include "trig/atan2.h"

namespace zelvm {
namespace {

// The single-precision estimate for the significand of d, under the negated exponent of d.
F64x2 rough_reciprocal(F64x2 d) {
  using Wide = Format<Flt64>;
  using Narrow = Format<Flt32>;
  constexpr int shift = Wide::fraction_bits - Narrow::fraction_bits;
  constexpr uint64_t biases = uint64_t{2 * Wide::bias - Narrow::bias} << Wide::fraction_bits;

  const U64x2 significand = (bits_of(d) & Wide::fraction_mask) >> shift | Narrow::one;
  const U64x2 estimate = as<U64x2>(reciprocal_estimate(as<F32x4>(significand))) & UINT32_MAX;
  return from_bits((estimate << shift) + (biases - (bits_of(d) & Wide::exponent_mask)));
}

// With d R = 1 + e, 1/d = R (1 - e + e^2 - ...). The products of the heads with R are exact.
HeadTail<F64x2> quotient(HeadTail<F64x2> n, HeadTail<F64x2> d) {
  static constexpr Flt64 geometric[] = {-1, 1, -1, 1, -1, 1};
  const F64x2 rough = rough_reciprocal(d.head);
  const F64x2 e = (d.head * rough - 1) + d.tail * rough;
  const F64x2 correction = (horner(e, geometric) * e) * rough;
  return {rough * n.head, (correction * n.head + correction * n.tail) + rough * n.tail};
}

struct HighAccuracy : Atan2<Flt64> {
  // The tails of the least operands are subnormal.
  static constexpr Guard guard = Guard::MaskAllExt64 | Guard::GradualUnderflow;
  static constexpr int block = 4;
  static constexpr int run = 16;

  static constexpr Flt64 pi_tail = 0x1.1a64p-53;
  // (atan t - t) / t^3
  static constexpr Flt64 series[] = {
      -0x1.5555555555552p-2, 0x1.9999999998f43p-3, -0x1.2492492441a21p-3, 0x1.c71c719f99f96p-4,
      -0x1.745d119677a4fp-4, 0x1.3b132b731e73ap-4, -0x1.1108d326c68edp-4, 0x1.e12f1edf7c393p-5,
      -0x1.a9e755ca13d23p-5, 0x1.6ad5558fe19c9p-5, -0x1.04cd71f92185ep-5, 0x1.be4fbe6733718p-7};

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
    return {t, centre.angle, y, x};
  }

  static F64x2 fast(const ReducedPoint<F64x2>& p) {
    const F64x2 t = p.t.tail + p.t.head;
    const F64x2 rest = in_two_chains_from_z(t * t, series) * t;
    const F64x2 small =
        (p.t.tail + p.angle.tail) + only_where(is_negative(p.x), broadcast(-pi_tail));
    return in_quadrant(((small + rest) + p.t.head) + p.angle.head, p.y, p.x);
  }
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
