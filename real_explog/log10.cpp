// log10 x = k log10(2) + log10 m for x = 2^k m, by the schemes of log_schemes.h. High accuracy
// folds the leading bits of log10 e into its reciprocals, so that no product with it has to round.
#include "real_explog/log_schemes.h"
#include "real_explog/tables/log10_rcp_head_tail_128_f32.h"
#include "real_explog/tables/log10_rcp_head_tail_512.h"
#include "real_explog/tables/log10_row_centre_256.h"
#include "real_explog/tables/log10_row_centre_64_f32.h"

namespace zelvm {
namespace {

template <Scalar T>
struct Log10 {
  static constexpr Guard guard = Guard::MaskAll;
  static constexpr const char* report_name = std::same_as<T, Flt32> ? "ksLog10" : "kdLog10";
  static constexpr Flt80 extended_log_2 = 0x9.A209A84FBCFF799p-5L;
};

// The series of these begin with the linear term, which makes up for the shortness of `unit`.
template <Scalar T>
struct HighAccuracy : Log10<T> {
  static constexpr Guard guard = Guard::MaskSimd;
  static constexpr bool quiets_nan = false;
  // This is 111/256 = 0.43359, while log10 e is about 0.43429. The linear term left over is
  // 0.43429 / 0.43359 - 1, or about 0.001616, times r, and that is the first coefficient of both
  // series. A change here changes the series and the tables too.
  static constexpr T unit = 0x1.bcp-2F;
};

struct SingleHighAccuracy : HighAccuracy<Flt32> {
  static constexpr int block = 8;

  static constexpr auto& table = log10_rcp_head_tail_128_f32;
  static constexpr int row_bits = 7, head_bits = 9;
  // Twice this is 1 + 63.5/128, where nearest_row passes from 63 to 64, so that k steps up between
  // two rows and not inside one.
  static constexpr Flt32 lowest = 0x1.7fp-1F;
  // The head is 5/16, a little above log10 2, hence the negative tail. It has three bits, so k
  // times it leaves ample room to add a row's head exactly.
  static constexpr HeadTail<Flt32> log_2 = {0x1.4p-2F, -0x1.77d95ep-7F};
  static constexpr Flt32 log_of_raising = 0x1.bb1dbcp2F;
  static constexpr Flt32 series[] = {0x1.a7a6ccp-10F, -0x1.27af2ep0F, 0x1.c6a13ep0F, -0x1.8931dp1F};

  // One factor of r stands outside the series, where ln has two, because this series starts at r
  // and not at r^2.
  static F32x4 higher_terms(F32x4 r) { return horner(r, series) * r; }
};

struct SingleLowAccuracy : Log10<Flt32> {
  static constexpr int block = 4;

  static constexpr auto& table = log10_row_centre_64_f32;
  static constexpr int row_bits = 6;
  static constexpr HeadTail<Flt32> log_2 = {0x1.344p-2F, 0x1.3509f8p-18F};
  static constexpr Flt32 log_e = 0x1.bcb7b2p-2F;
  static constexpr Flt32 series[] = {-0x1.bcba4cp-3F, 0x1.287d12p-3F};
};

struct SingleEnhancedPerformance : Log10<Flt32> {
  static constexpr int block = 8;

  static constexpr Flt32 log_2 = 0x1.344136p-2F;
  // This hides the closer value in Log10, so that what reads it here gets the same Flt32 rounding
  // of log10 2 as log_2.
  static constexpr Flt80 extended_log_2 = log_2;
  static constexpr Flt32 series[] = {0x1.bcb35ep-2F, -0x1.bc2774p-3F, 0x1.2b54f2p-3F,
                                     -0x1.e4e7dap-4F, 0x1.3c68b4p-4F};
};

struct DoubleHighAccuracy : HighAccuracy<Flt64> {
  static constexpr int block = 4;

  static constexpr auto& table = log10_rcp_head_tail_512;
  static constexpr int row_bits = 9, head_bits = 22;
  // With 1 here k is the plain exponent, so an x just below 1 has k = -1 and a significand near 2.
  // Row 512 then has to cancel log_2, tail included, for sum to find the small part zero and treat
  // x as next to 1.
  static constexpr Flt64 lowest = 1;
  static constexpr HeadTail<Flt64> log_2 = {0x1.34413509f78p-2, 0x1.fef311f12b358p-46};
  static constexpr Flt64 log_of_raising = 0x1.f4e9f6303263ep3;
  static constexpr Flt64 series[] = {0x1.a7a6cbf2e4108p-10, -0x1.27af2dc77af28p0,
                                     0x1.c6a02dc962e0fp0, -0x1.8930aac7d7c5p1, 0x1.6aba0f9751ec1p2};

  static F64x2 higher_terms(F64x2 r) { return horner(r, series) * r; }
};

struct DoubleEnhancedPerformance : Log10<Flt64> {
  static constexpr int block = 4;

  static constexpr auto& table = log10_row_centre_256;
  static constexpr int row_bits = 8;
  // With 38 bits, its product with an 11-bit k is exact. The zero tail leaves an error of about
  // 8.5e-14 for each unit of k.
  static constexpr HeadTail<Flt64> log_2 = {0x1.34413509f8p-2, 0};
  static constexpr Flt64 log_e = 0x1.bcb7b1526e50ep-2;
  // The cubic term matters next to 1, where r log10(e) is the whole result.
  static constexpr Flt64 series[] = {-0x1.bcb7b1526b6bbp-3, 0x1.287a7636f435fp-3};
};

}  // namespace

VmStatus own_zels_sLog10_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<ThreePart<Flt32, SingleHighAccuracy>>(src, dst, count);
}

VmStatus own_zels_sLog10_Q5LAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<RowCentre<Flt32, SingleLowAccuracy>>(src, dst, count);
}

VmStatus own_zels_sLog10_Q5EPnnn(const Flt32* src, Flt32* dst, int count) {
  return by_blocks<RootTwoSplit<SingleEnhancedPerformance>>(src, dst, count);
}

VmStatus own_zels_dLog10_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<ThreePart<Flt64, DoubleHighAccuracy>>(src, dst, count);
}

VmStatus own_zels_dLog10_Q5EPnnn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<RowCentre<Flt64, DoubleEnhancedPerformance>>(src, dst, count);
}

}  // namespace zelvm
