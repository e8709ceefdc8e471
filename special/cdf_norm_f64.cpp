// The standard normal distribution function by the grid of cdf_norm_grid.h. The series is
//
//   d (1 - w/2 + w^2 A(w) + d^2 B(w) + d^4 C(w) + d^6 E(w)),
//
// with fitted polynomials, of which the lower classes have fewer.
#include "special/cdf_norm_grid.h"
#include "special/tables/kdcdfnorm_data_ep.h"
#include "special/tables/kdcdfnorm_data_ha.h"
#include "special/tables/kdcdfnorm_data_la.h"

namespace zelvm {
namespace {

// Directed rounding would double the range of d, which the series of the upper classes cannot bear.
struct HighAccuracy {
  // Rounding to nearest keeps |d| within half a spacing, 2^-8. With z0 up to about 38, |w| then
  // stays near 0.15 at most, and the series is only fitted for such small arguments.
  static constexpr Guard guard = Guard::MaskSimd | Guard::RoundToNearest;
  // At z = 38 the tail is near 2^-1048, which is subnormal, but scaled by 2^128 it is near 2^-920
  // and keeps full precision until the last product.
  static constexpr Grid<Flt64> grid = {0x1p-7, 0x1p128, 0x1p-128};
  static constexpr auto& table = kdcdfnorm_data_ha;

  // The terms without a factor d^2 are those of (1 - e^-w)/w. These start at its w^2 term, so they
  // lie near 1/6, -1/24, 1/120 and so on.
  static constexpr Flt64 a[] = {
      0x1.5555555555555p-3,   -0x1.55555555554d9p-5,  0x1.111111111108fp-7,
      -0x1.6c16c16cc1d1dp-10, 0x1.a01a01a0f4f8cp-13,  -0x1.a019f74e3697p-16,
      0x1.71de30b781626p-19,  -0x1.282607c399dbfp-22, 0x1.aec468d02a083p-26};
  // B(w) is b_at_zero + w b_slope(w). The constant, near -1/6, is kept apart to join C and E in
  // the polynomial in d^2.
  static constexpr Flt64 b_at_zero = -0x1.5555555555019p-3;
  static constexpr Flt64 b_slope[] = {
      0x1.ffffffffff778p-4,  -0x1.9999999d359a6p-5,  0x1.c71c71cb27ab6p-7, -0x1.861848a3ac063p-9,
      0x1.1110ffd4fa97fp-11, -0x1.44103d0fa9378p-14, 0x1.4d516d3db4588p-17};
  static constexpr Flt64 c[] = {0x1.999999b2e0d33p-6, -0x1.55550d7299c73p-6, 0x1.24921081babfp-7,
                                -0x1.561b8921c8bc7p-9, 0x1.30107685fc1efp-11};
  static constexpr Flt64 e[] = {-0x1.898a47706cfa8p-9, 0x1.5766603986421p-9};

  // The leading 1 of the series is left to compensated_step, which takes d itself and the rest
  // separately. The row's correction ends up added as density * correction, so it is held in units
  // of the density, not of the value.
  static F64x2 upper_tail(std::array<F64x2, 3> row, F64x2 d, F64x2 w) {
    const auto [value, density, correction] = row;
    const F64x2 d2 = d * d;
    const F64x2 in_w = (w * w) * horner(w, a) - 0.5 * w;
    const F64x2 in_d2 = w * horner(w, b_slope) + horner(d2, b_at_zero, horner(w, c), horner(w, e));
    // From z = 2 on, d is a multiple of 2^-51 no larger than 2^-8 and so needs 43 bits. With the
    // 10 of the density's head that makes 53, and their product is exact.
    return compensated_step<10>(value, density, d, in_w * d + (in_d2 * (d2 * d) - correction));
  }
};

// Without a correction in the row or a split density, the last subtraction rounds in plain double
// precision. That allows shorter polynomials and no E at all.
struct LowAccuracy {
  static constexpr Guard guard = HighAccuracy::guard;
  static constexpr Grid<Flt64> grid = HighAccuracy::grid;
  static constexpr auto& table = kdcdfnorm_data_la;

  static constexpr Flt64 a[] = {
      0x1.55555555554cfp-3,  -0x1.555555555548ap-5,  0x1.11111111ab082p-7, -0x1.6c16c16d0642p-10,
      0x1.a019f5aeed25fp-13, -0x1.a019f4f234617p-16, 0x1.72360bac04e7p-19, -0x1.282c89a04c65fp-22};
  static constexpr Flt64 b_at_zero = -0x1.5555555554addp-3;
  static constexpr Flt64 b_slope[] = {0x1.000000037973p-3,   -0x1.9999999f3d838p-5,
                                      0x1.c71c4b73b20b6p-7,  -0x1.8618412bc79ecp-9,
                                      0x1.117abf1fea28cp-11, -0x1.441df86900a46p-14};
  static constexpr Flt64 c[] = {0x1.9998f9d0729dap-6, -0x1.5554e249ff4a7p-6, 0x1.256e8e6045cdfp-7,
                                -0x1.56433674ba5c2p-9};

  static F64x2 upper_tail(std::array<F64x2, 2> row, F64x2 d, F64x2 w) {
    const auto [value, density] = row;
    const F64x2 d2 = d * d;
    const F64x2 in_d2 = w * horner(w, b_slope) + horner(d2, b_at_zero, horner(w, c));
    const F64x2 series = (w * w) * horner(w, a) + (d2 * in_d2 - 0.5 * w);
    // The small part of the product is added to density * d before the value is touched, so that
    // it is not lost against the larger value.
    return value - ((density * d) * series + density * d);
  }
};

struct EnhancedPerformance {
  // The least normal result may come out just below that number.
  static constexpr Guard guard = Guard::MaskSimd | Guard::GradualUnderflow;
  // Twice the spacing halves the rows for the same range, but |d| reaches 2^-7 under rounding to
  // nearest, and the series must cover twice the w.
  static constexpr Grid<Flt64> grid = {0x1p-6, 0x1p128, 0x1p-128};
  static constexpr auto& table = kdcdfnorm_data_ep;

  static constexpr Flt64 linear = -0x1.ffffffffeb794p-2;
  static constexpr Flt64 a[] = {0x1.555555933bc54p-3,  -0x1.555555adc4eap-5,
                                0x1.111066671a484p-7,  -0x1.6c15c3da087d4p-10,
                                0x1.a1f05f5094fb6p-13, -0x1.a1fdd30652ea1p-16};
  // Here the constant is part of B, and nothing stands for C. The d^4/40 left out is about 9e-11
  // of the leading term at d = 2^-7.
  static constexpr Flt64 b[] = {-0x1.554ee2f28f34dp-3, 0x1.fff6f976a22c5p-4, -0x1.9e0a0fbe743d2p-5,
                                0x1.cbc5887df9127p-7};

  static F64x2 upper_tail(std::array<F64x2, 2> row, F64x2 d, F64x2 w) {
    const auto [value, density] = row;
    const F64x2 series = (w * w) * horner(w, a) + (linear * w + (d * d) * horner(w, b));
    return value - ((density * d) * series + density * d);
  }
};

}  // namespace

// Arguments up to the fast bound, and NaNs, belong to kdcdfnorm_cout_rare: -40 gives 0 with an
// underflow warning. +infinity stays in the fast range, where the row of zeros makes it exactly 1.
VmStatus own_zels_dCdfNorm_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<CdfNorm<Flt64, HighAccuracy>>(src, dst, count);
}

VmStatus own_zels_dCdfNorm_Q5LAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<CdfNorm<Flt64, LowAccuracy>>(src, dst, count);
}

VmStatus own_zels_dCdfNorm_Q5EPnnn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<CdfNorm<Flt64, EnhancedPerformance>>(src, dst, count);
}

}  // namespace zelvm
