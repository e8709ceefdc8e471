// Atan2 and Arg, by the reduction of atan_reduction.h. High accuracy has five centres, and finds t
// in double precision without dividing. The other classes fold the plane so that |t| <= 1; low
// accuracy then divides, and enhanced performance refines an estimate.
#include "trig/atan2.h"

namespace zelvm {
namespace {

// Between these, the denominator of t and its reciprocal are normal numbers.
constexpr uint32_t lower_bound = bits_of(0x1p-125F);
constexpr uint32_t upper_bound = bits_of(0x1p123F);

Mask are_moderate(F32x4 y, F32x4 x, uint32_t first = lower_bound + 1) {
  return in_range(high_words(abs(y)), first, upper_bound) &
         in_range(high_words(abs(x)), first, upper_bound);
}

// With d R = 1 - e, 1/d = R (1 + e) (1 + e^2) nearly.
HeadTail<F32x4> quotient(F32x4 n, F32x4 d) {
  const auto rough = widen(reciprocal_estimate(d));
  const auto [low, high] = generate<2>([&](int half) {
    const F64x2 product = rough[half] * widen(d)[half];
    const F64x2 one_plus_e = 2 - product;
    const F64x2 one_plus_e2 = product * product + (one_plus_e - product);
    return split_by_cutting<24>(((one_plus_e2 * one_plus_e) * rough[half]) * widen(n)[half]);
  });
  return {narrow(low.head, high.head), narrow(low.tail, high.tail)};
}

struct HighAccuracy : Atan2<Flt32> {
  // The numerator of t is subnormal for the least operands.
  static constexpr Guard guard = Guard::MaskSimd | Guard::GradualUnderflow;
  static constexpr int block = 8;

  static constexpr Flt32 bounds[] = {0.375F, 0x1.70a3d8p-1F, 1.75F, 2.6875F};
  static constexpr Flt32 centres[][3] = {{0, 0, 0},
                                         {0.5F, 0x1.dac67p-2F, 0x1.586edp-28F},
                                         {1, 0x1.921fbp-1F, 0x1.5110bp-23F},
                                         {2, 0x1.1b6e2p0F, -0x1.b451p-22F},
                                         {1, 0x1.921fbp0F, 0x1.5110bp-22F}};
  static constexpr HeadTail<Flt32> half_turn = {0x1.921fcp1F, -0x1.5777a6p-20F};
  // (atan t - t) / t^3
  static constexpr Flt32 series[] = {-0x1.5554d8p-2F, 0x1.995476p-3F, -0x1.1e9c9cp-3F,
                                     0x1.5c2652p-4F};

  static Mask in_fast_range(F32x4 y, F32x4 x) { return slope_above<100>(y, x); }

  static Gated<ReducedPoint<F32x4>> prepare(F32x4 y, F32x4 x) {
    const F32x4 ay = abs(y);
    const F32x4 ax = abs(x);
    const auto centre = centre_among(centres, {ay >= ax * bounds[0], ay >= ax * bounds[1],
                                               ay >= ax * bounds[2], ay > ax * bounds[3]});
    const auto [rise, run] = centre.reduce(ay, ax);
    return {{quotient(rise, run), centre.angle, y, x}, are_moderate(y, x)};
  }

  static F32x4 fast(const ReducedPoint<F32x4>& p) {
    const F32x4 t = p.t.head;
    const F32x4 rest = in_two_chains_from_z(t * t, series) * t;
    const F32x4 small =
        (p.t.tail + p.angle.tail) + only_where(is_negative(p.x), broadcast(-half_turn.tail));
    return in_quadrant(((rest + small) + t) + p.angle.head, p.y, p.x, half_turn.head);
  }

  // The last elements admit the lower bound itself.
  static Gated<F32x4> fast_last(F32x4 y, F32x4 x) {
    return {fast(prepare(y, x).value), are_moderate(y, x, lower_bound)};
  }
};

template <Coefficients List>
F32x4 by_folding(F32x4 y, F32x4 x, auto divide, const List& series) {
  const Mask steep = abs(x) <= abs(y);
  const auto [rise, run] = folded(steep, abs(y), abs(x));
  return in_quadrant(unfolded(steep, divide(rise, run), series), y, x);
}

struct LowAccuracy : Atan2<Flt32> {
  static constexpr Guard guard = Guard::MaskAll;
  static constexpr int block = 8;

  static constexpr Flt32 series[] = {1,
                                     -0x1.555492p-2F,
                                     0x1.996f3ep-3F,
                                     -0x1.22c3fp-3F,
                                     0x1.b2c8e8p-4F,
                                     -0x1.30ec52p-4F,
                                     0x1.578708p-5F,
                                     -0x1.fe4c62p-7F,
                                     0x1.64598p-9F};

  // Any zero, infinity or NaN shows in a product of operands. Eight of them cannot overflow in
  // double precision, so only the last rounding loses magnitudes.
  static Gated<F32x4> unless_special(F32x4 y, F32x4 x, F32x4 product) {
    return {by_folding(
                y, x, [](F32x4 n, F32x4 d) { return n / d; }, series),
            in_range(high_words(abs(product)), 1, bits_of(infinity<Flt32>))};
  }

  static Gated<F32x4> fast(F32x4 y, F32x4 x) {
    const F64x2 of_four = (widen(x)[0] * widen(x)[1]) * (widen(y)[0] * widen(y)[1]);
    const F64x2 of_eight = of_four * shuffle<1, 0>(of_four);
    return unless_special(y, x, narrow(of_eight, of_eight));
  }

  // An element on its own stands for all four.
  static Gated<F32x4> fast_last(F32x4 y, F32x4 x) {
    const auto fourth_power = [](F64x2 a, F64x2 b) {
      const F64x2 square = (a * b) * (a * b);
      return square * square;
    };
    return unless_special(y, x, in_double(fourth_power, y, x));
  }
};

struct EnhancedPerformance : Atan2<Flt32> {
  static constexpr Guard guard = Guard::MaskAll;
  static constexpr int block = 8;

  static constexpr Flt32 series[] = {0x1.ffe28ap-1F, -0x1.4d5146p-2F, 0x1.3c9036p-3F,
                                     -0x1.64904p-5F};

  static F32x4 by_newton(F32x4 n, F32x4 d) {
    const F32x4 estimate = reciprocal_estimate(d);
    return n * (estimate * (2 - d * estimate));
  }

  static Mask in_fast_range(F32x4 y, F32x4 x) { return are_moderate(y, x); }

  static F32x4 fast(F32x4 y, F32x4 x) { return by_folding(y, x, by_newton, series); }
};

}  // namespace

VmStatus own_zels_sAtan2_Q5HAynn(const Flt32* src1, const Flt32* src2, Flt32* dst, int count) {
  return by_blocks<HighAccuracy>(src1, src2, dst, count);
}

VmStatus own_zels_sAtan2_Q5LAynn(const Flt32* src1, const Flt32* src2, Flt32* dst, int count) {
  return by_blocks<LowAccuracy>(src1, src2, dst, count);
}

VmStatus own_zels_sAtan2_Q5EPnnn(const Flt32* src1, const Flt32* src2, Flt32* dst, int count) {
  return by_blocks<EnhancedPerformance>(src1, src2, dst, count);
}

VmStatus own_zels_cArg_Q5HAynn(const Cplx32* src, Flt32* dst, int count) {
  return arg_by_blocks<HighAccuracy>(src, dst, count);
}

VmStatus own_zels_cArg_Q5LAynn(const Cplx32* src, Flt32* dst, int count) {
  return arg_by_blocks<LowAccuracy>(src, dst, count);
}

VmStatus own_zels_cArg_Q5EPnnn(const Cplx32* src, Flt32* dst, int count) {
  return arg_by_blocks<EnhancedPerformance>(src, dst, count);
}

}  // namespace zelvm
