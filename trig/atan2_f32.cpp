// Atan2 and Arg, by the reduction of numeric/atan_reduction.h. High accuracy has five centres, and
// finds t in double precision without dividing. The other classes fold the plane so that |t| <= 1;
// low accuracy then divides, and enhanced performance refines an estimate.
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

struct HighAccuracy : Atan2<Flt32> {
  // The numerator of t is subnormal for the least operands.
  static constexpr Guard guard = Guard::MaskSimd | Guard::GradualUnderflow;
  static constexpr int block = 8;

  static Mask in_fast_range(F32x4 y, F32x4 x) { return slope_above<100>(y, x); }

  static Gated<ReducedPoint<F32x4>> prepare(F32x4 y, F32x4 x) {
    return {{by_five_centres(abs(y), abs(x)), y, x}, are_moderate(y, x)};
  }

  static F32x4 fast(const ReducedPoint<F32x4>& p) { return angle_of(p.y, p.x, p.angle); }

  // The last elements admit the lower bound itself.
  static Gated<F32x4> fast_last(F32x4 y, F32x4 x) {
    return {fast(prepare(y, x).value), are_moderate(y, x, lower_bound)};
  }
};

template <Coefficients List>
F32x4 by_folding(F32x4 y, F32x4 x, auto divide, const List& series) {
  return angle_of(y, x, by_octants(abs(x) <= abs(y), abs(y), abs(x), divide), series);
}

struct LowAccuracy : Atan2<Flt32> {
  static constexpr Guard guard = Guard::MaskAll;
  static constexpr int block = 8;

  // Any zero, infinity or NaN shows in a product of operands. Eight of them cannot overflow in
  // double precision, so only the last rounding loses magnitudes.
  static Gated<F32x4> unless_special(F32x4 y, F32x4 x, F32x4 product) {
    return {by_folding(y, x, true_quotient, long_atan_series_f32),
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

  static Mask in_fast_range(F32x4 y, F32x4 x) { return are_moderate(y, x); }

  static F32x4 fast(F32x4 y, F32x4 x) {
    return by_folding(y, x, estimated_quotient, short_atan_series_f32);
  }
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
