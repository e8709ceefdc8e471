// Sin and Cos by one odd polynomial for sin r on |r| <= pi/2:
//
//   sin(r + k pi) = (-1)^k sin r,   cos(r + (k - 1/2) pi) = (-1)^k sin r.
//
// High accuracy finds r and its sine in double precision.
#include "trig/periodic.h"

namespace zelvm {
namespace {

constexpr Flt32 inverse_pi = std::numbers::inv_pi_v<Flt32>;

// A scheme finds r = x - k pi, and its sine.
struct HighAccuracy {
  using Remainder = std::array<F64x2, 2>;

  // Doubling a binary floating-point number is exact, so the parts of pi/2 become parts of pi
  // without a new rounding.
  static constexpr auto pi_parts = doubled(half_pi_in_2);
  // The first coefficient exceeds 1 by about 2^-29, well under the 2^-24 that starts to matter
  // once the result is narrowed to single.
  static constexpr Flt64 series[] = {0x1.000000089705fp0, -0x1.55554ae8ba1bdp-3,
                                     0x1.110ee64cd0933p-7, -0x1.9f75e2c166f94p-13,
                                     0x1.5e0a329a17541p-19};

  static Remainder reduce(F32x4 x, F32x4 k) { return subtract_multiple_in_double(x, k, pi_parts); }

  static F32x4 sine(const Remainder& r) {
    const auto [low, high] = r;
    return narrow(horner(low * low, series) * low, horner(high * high, series) * high);
  }
};

template <auto& half_pi_parts>
struct InSingle {
  using Remainder = F32x4;

  static constexpr auto pi_parts = doubled(half_pi_parts);

  static F32x4 reduce(F32x4 x, F32x4 k) { return subtract_multiple(x, k, pi_parts); }
};

struct LowAccuracy : InSingle<half_pi_in_4_f32> {
  static constexpr Flt32 series[] = {-0x1.55554ap-3F, 0x1.110ee6p-7F, -0x1.9f75e2p-13F,
                                     0x1.5e0a32p-19F};

  // The series starts at r^3, and r itself is added last, so the rounding of the small correction
  // hardly counts. The sum would turn r = -0 into +0; Sin avoids that by reducing |x| and
  // restoring the sign afterwards.
  static F32x4 sine(F32x4 r) { return (horner(r * r, series) * (r * r)) * r + r; }
};

constexpr Flt32 short_series[] = {-0x1.55554cp-3F, 0x1.110ed4p-7F, -0x1.9f6ffep-13F};

// With only two parts of pi, nothing would be left of r near its larger multiples.
struct EnhancedSine : InSingle<half_pi_in_3_f32> {
  static F32x4 sine(F32x4 r) { return horner(r * r, short_series) * (r * (r * r)) + r; }
};

struct EnhancedCosine : InSingle<half_pi_in_3_f32> {
  // The polynomial of EnhancedSine, factored as (1 + e) r. Here 1 + e is rounded before the
  // product, so the two can differ in the last bits.
  static F32x4 sine(F32x4 r) { return (horner(r * r, short_series) * (r * r) + 1) * r; }
};

template <class Scheme>
struct SignedSine {
  static constexpr int block = 8;

  struct Reduced {
    typename Scheme::Remainder r;
    F32x4 sign;
  };

  static F32x4 fast(const Reduced& x) { return xor_sign(Scheme::sine(x.r), x.sign); }
};

template <class Scheme, Guard form = Guard::MaskAllExt53, int bound = 10000>
struct Sin : SignedSine<Scheme>, Periodic<Flt32, dSin> {
  static constexpr Guard guard = form | Guard::RoundToNearest;

  // A NaN compares false and an infinity is too large, so neither counts as in range.
  static Mask in_fast_range(F32x4 x) { return abs(x) <= Flt32{bound}; }

  static typename Sin::Reduced prepare(F32x4 x) {
    // For x = 4, 4/pi = 1.27 gives k = 1 and r = 0.858. Its sine, 0.757, is negated because k is
    // odd, and sin 4 = -0.757. A negative x flips the sign once more.
    const auto [k, bits] = round_by_shifter(abs(x) * inverse_pi);
    return {Scheme::reduce(abs(x), k), xor_sign(sign_from_bit<0>(bits), sign_of(x))};
  }
};

template <class Scheme>
struct Cos : SignedSine<Scheme>, Periodic<Flt32, dCos> {
  static constexpr Guard guard = Guard::MaskAllExt53 | Guard::RoundToNearest;

  static Mask in_fast_range(F32x4 x) { return abs(x) <= 10000; }

  static typename Cos::Reduced prepare(F32x4 x) {
    // For x = 1, (1 + pi/2)/pi = 0.82 gives k = 1 and r = 1 - pi/2 = -0.571. Its sine, -0.540, is
    // negated for the odd k, and cos 1 = 0.540.
    const auto [k, bits] = round_by_shifter(inverse_pi * (x + half_pi<Flt32>));
    return {Scheme::reduce(x, k - 0.5F), sign_from_bit<0>(bits)};
  }
};

}  // namespace

VmStatus own_zels_sSin_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_blocks<Named<Sin<HighAccuracy>, "sSin_HA">>(src, dst, count);
}

VmStatus own_zels_sSin_Q5LAynn(const Flt32* src, Flt32* dst, int count) {
  return by_blocks<Named<Sin<LowAccuracy, Guard::MaskAllExt64>, "sSin_LA">>(src, dst, count);
}

VmStatus own_zels_sSin_Q5EPnnn(const Flt32* src, Flt32* dst, int count) {
  // The bound of 4000 keeps k at or below 1273, against 3183 for the other two sines.
  return by_blocks<Named<Sin<EnhancedSine, Guard::MaskAllExt53, 4000>, "sSin_A11">>(src, dst,
                                                                                    count);
}

VmStatus own_zels_sCos_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_blocks<Named<Cos<HighAccuracy>, "sCos_HA">>(src, dst, count);
}

VmStatus own_zels_sCos_Q5LAynn(const Flt32* src, Flt32* dst, int count) {
  return by_blocks<Named<Cos<LowAccuracy>, "sCos_LA">>(src, dst, count);
}

VmStatus own_zels_sCos_Q5EPnnn(const Flt32* src, Flt32* dst, int count) {
  return by_blocks<Named<Cos<EnhancedCosine>, "sCos_A11">>(src, dst, count);
}

}  // namespace zelvm
