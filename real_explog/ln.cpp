// ln x = k ln2 + ln m for x = 2^k m, by the schemes of log_schemes.h.
#include "numeric/tables/ln_rcp_head_tail_64_f32.h"
#include "real_explog/log_schemes.h"
#include "real_explog/tables/ln_rcp_head_tail_512.h"
#include "real_explog/tables/ln_row_centre_256.h"
#include "real_explog/tables/ln_row_centre_64_f32.h"

namespace zelvm {
namespace {

template <Scalar T>
struct Ln {
  static constexpr Guard guard = Guard::MaskAll;
  static constexpr const char* report_name = std::same_as<T, Flt32> ? "ksLn" : "kdLn";
  static constexpr T unit = 1, log_e = 1;
  static constexpr Flt80 extended_log_2 = ln2_f80;
};

struct SingleHighAccuracy : Ln<Flt32> {
  static constexpr int block = 8;
  static constexpr bool quiets_nan = true;

  static constexpr auto& table = ln_rcp_head_tail_64_f32;
  // The 10 bits of m_head leave 14 of a Flt32's 24 for the reciprocal, if their product is to be
  // exact.
  static constexpr int row_bits = 6, head_bits = 10;
  static constexpr Flt32 lowest = 1;
  // The head is a multiple of 2^-12 and k times it stays below 2^7, so the product has at most 19
  // bits and leaves room to add a row's head exactly.
  static constexpr HeadTail<Flt32> log_2 = {0x1.62ep-1F, 0x1.0bfbe8p-15F};
  static constexpr Flt32 series[] = {-0.5F, 0x1.555556p-2F, -0.25F};

  static F32x4 higher_terms(F32x4 r) { return (horner(r, series) * r) * r; }

  // 1 - 2^-7 < x < 1 + 2^-6
  static Mask near_one(F32x4 x) {
    // The 1 added keeps the lower bound itself out. The range goes past the row of 1, which ends
    // at 1 + 2^-7: x = 1.01 falls in row 1, where the small part need not be zero, and the default
    // test in sum could then miss it.
    return in_range(high_words(x), high_word(0x1.fcp-1F) + 1, high_word(0x1.04p0F));
  }
};

struct SingleLowAccuracy : Ln<Flt32> {
  static constexpr int block = 4;

  static constexpr auto& table = ln_row_centre_64_f32;
  static constexpr int row_bits = 6;
  static constexpr HeadTail<Flt32> log_2 = {0x1.62e4p-1F, 0x1.7f7d1cp-20F};
  static constexpr Flt32 series[] = {-0x1.00018p-1F, 0x1.555808p-2F};
};

struct SingleEnhancedPerformance : Ln<Flt32> {
  static constexpr int block = 8;

  static constexpr Flt32 log_2 = ln2_f32;
  static constexpr auto& series = short_ln_series_f32;
};

struct DoubleHighAccuracy : Ln<Flt64> {
  static constexpr int block = 4;
  static constexpr bool quiets_nan = false;

  static constexpr auto& table = ln_rcp_head_tail_512;
  static constexpr int row_bits = 9, head_bits = 21;
  // Twice this is 1 + 255.5/512, just where nearest_row passes from 255 to 256, so k steps up
  // between two rows and no row needs its head both with and without ln 2. For x = 0.9, k is 0 and
  // no ln 2 has to cancel.
  static constexpr Flt64 lowest = 0x1.7fcp-1;
  static constexpr HeadTail<Flt64> log_2 = ln2_head_tail;
  // This is 52 ln 2, for the factor that lifts the least subnormal, 2^-1074, to the least normal
  // number, 2^-1022.
  static constexpr Flt64 log_of_raising = 0x1.205966f2b4f12p5;
  static constexpr Flt64 series[] = {-0x1.ffffffffffca9p-2, 0x1.555555555512ap-2,
                                     -0x1.00000d588d052p-2, 0x1.9999b39037e04p-3};

  static F64x2 higher_terms(F64x2 r) { return (horner(r, series) * r) * r; }
};

struct DoubleEnhancedPerformance : Ln<Flt64> {
  static constexpr int block = 4;

  static constexpr auto& table = ln_row_centre_256;
  static constexpr int row_bits = 8;
  // With 39 bits, its product with an 11-bit k is exact. It exceeds ln 2 by about 1.7e-13, an
  // error that grows with k and vanishes where k is 0.
  static constexpr HeadTail<Flt64> log_2 = {0x1.62e42fefa4p-1, 0};
  // The cubic term matters next to 1, where r is the whole result.
  static constexpr Flt64 series[] = {-0x1.fffffffffcaaep-2, 0x1.5555555555555p-2};
};

}  // namespace

VmStatus own_zels_sLn_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<ThreePart<Flt32, SingleHighAccuracy>>(src, dst, count);
}

VmStatus own_zels_sLn_Q5LAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<RowCentre<Flt32, SingleLowAccuracy>>(src, dst, count);
}

VmStatus own_zels_sLn_Q5EPnnn(const Flt32* src, Flt32* dst, int count) {
  return by_blocks<RootTwoSplit<SingleEnhancedPerformance>>(src, dst, count);
}

VmStatus own_zels_dLn_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<ThreePart<Flt64, DoubleHighAccuracy>>(src, dst, count);
}

VmStatus own_zels_dLn_Q5EPnnn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<RowCentre<Flt64, DoubleEnhancedPerformance>>(src, dst, count);
}

}  // namespace zelvm
