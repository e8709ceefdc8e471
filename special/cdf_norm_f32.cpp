// The standard normal distribution function by the grid of cdf_norm_grid.h, all in single
// precision. The series is d (1 - w/2 + w^2 A(w) + d^2 B(w)), with fitted polynomials; enhanced
// performance does without B.
#include "special/cdf_norm_grid.h"
#include "special/tables/kscdfnorm_data_ep.h"
#include "special/tables/kscdfnorm_data_ha.h"
#include "special/tables/kscdfnorm_data_la.h"

namespace zelvm {
namespace {

// Each scheme turns a table row and a step d into value - density * d * (1 + series), and they
// differ in the terms kept. This one has a third column, so its row type and its table must change
// together.
struct HighAccuracy {
  static constexpr Guard guard = Guard::MaskSimd;
  static constexpr Grid<Flt32> grid = {0x1p-6F, 0x1p64F, 0x1p-32F};
  static constexpr auto& table = kscdfnorm_data_ha;

  // Near 1/6, -1/24, 1/120 and -1/720, the terms of (1 - e^-w)/w after 1 - w/2.
  static constexpr Flt32 a[] = {0x1.55555p-3F, -0x1.55554ep-5F, 0x1.114528p-7F, -0x1.6c5faep-10F};
  static constexpr Flt32 b[] = {-0x1.555516p-3F, 0x1.0088cap-3F, -0x1.9a5d02p-5F};

  static F32x4 upper_tail(std::array<F32x4, 3> row, F32x4 d, F32x4 w) {
    const auto [value, density, correction] = row;
    // The largest term, w/2, joins last, after the small ones have been summed.
    const F32x4 in_w = (w * w) * horner(w, a) - 0.5F * w;
    const F32x4 cubic = ((horner(w, b) * d) * d) * d;
    // The leading d is passed by itself, and the last argument gathers only what is small beside
    // it.
    return compensated_step<9>(value, density, d, in_w * d + (cubic - correction));
  }
};

struct LowAccuracy {
  static constexpr Guard guard = Guard::MaskSimd;
  static constexpr Grid<Flt32> grid = {0x1p-6F, 0x1p48F, 0x1p-48F};
  static constexpr auto& table = kscdfnorm_data_la;

  static constexpr Flt32 linear = -0x1.fffff8p-2F;
  static constexpr Flt32 a[] = {0x1.55554cp-3F, -0x1.559e44p-5F, 0x1.114f94p-7F};
  static constexpr Flt32 b[] = {-0x1.569db6p-3F, 0x1.00b66cp-3F};

  static F32x4 upper_tail(std::array<F32x4, 2> row, F32x4 d, F32x4 w) {
    const auto [value, density] = row;
    // For w = 0.1 and a negligible d this is about -0.0484, which is (1 - e^-0.1)/0.1 - 1.
    const F32x4 series = w * (linear + w * horner(w, a)) + (d * d) * horner(w, b);
    // Adding density last keeps the rounding of the small series out of the leading term; d = 0
    // returns value unchanged.
    return value - d * (series * density + density);
  }
};

struct EnhancedPerformance {
  static constexpr Guard guard = Guard::MaskSimd;
  static constexpr Grid<Flt32> grid = {0x1p-5F, 0x1p48F, 0x1p-48F};
  static constexpr auto& table = kscdfnorm_data_ep;

  // Short of 1/2 by about 3.5e-6, against 1.2e-7 in LowAccuracy, as fitted together with the
  // shorter list below.
  static constexpr Flt32 linear = -0x1.ffff16p-2F;
  static constexpr Flt32 a[] = {0x1.569e06p-3F, -0x1.56c28ep-5F};

  static F32x4 upper_tail(std::array<F32x4, 2> row, F32x4 d, F32x4 w) {
    const auto [value, density] = row;
    // The d^2 term left out is near d^2/6, or 4e-5 of the step for d = 2^-6.
    const F32x4 series = w * (linear + w * horner(w, a));
    return value - d * (series * density + density);
  }
};

}  // namespace

VmStatus own_zels_sCdfNorm_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<CdfNorm<Flt32, HighAccuracy>>(src, dst, count);
}

VmStatus own_zels_sCdfNorm_Q5LAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<CdfNorm<Flt32, LowAccuracy>>(src, dst, count);
}

VmStatus own_zels_sCdfNorm_Q5EPnnn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<CdfNorm<Flt32, EnhancedPerformance>>(src, dst, count);
}

}  // namespace zelvm
