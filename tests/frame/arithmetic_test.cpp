/*
 * Checks element-by-element arithmetic, the rounding functions and the version record. Tables
 * passed to expect_cases cover special values and the caller's modes. Other tests call the
 * functions directly on buffers that overlap or start off a 16-byte boundary, where the outcome
 * shows the order in which elements and operands are taken.
 */
#include <bit>
#include <cstring>

#include "tests/support/cases.h"

namespace zelvm::test {
namespace {

TEST(frame, Arithmetic_SpecialValues) {
  expect_cases({"Abs_32f", "Abs_64f"}, {{-0.0, 0.0}, {-inf, inf}});
  // A NaN keeps its sign and payload through Abs and is only made quiet.
  expect_cases({"Abs_32f"}, {{bits(0xFF800123), bits(0xFFC00123)}});
  expect_cases({"Abs_64f"}, {{bits(0xFFF0000000000123), bits(0xFFF8000000000123)}});
  expect_cases({"Sub_32f", "Sub_64f"}, {{{inf, inf}, any_nan}});
  expect_cases({"Add_32f", "Sub_32f", "Mul_32f"},
               {{{bits(0x7FC00002), bits(0x7FC00001)}, bits(0x7FC00002)}});
  expect_cases({"Sqr_32f"}, {{0x1p64, inf}});
}

TEST(frame, Arithmetic_FollowsTheCallersModes) {
  // The exact sum lies halfway between 1 and the next single, so rounding to nearest would give 1
  // and only upward rounding gives 1 + 2^-23.
  expect_cases({"Add_32f"}, {{{1, 0x1p-24}, 1 + 0x1p-23}}, upward);
  expect_cases({"Abs_32f"}, {{-1e-40, 0.0}}, flushing);
}

TEST(frame, Arithmetic_OverlapGivesTheResultsOfAnAscendingLoop) {
  constexpr int count = 40;
  const std::vector<Flt64> ones(count, 1);
  std::vector<Flt64> sums(count + 1, 0);
  // The destination is one element past the second source, so each sum reads the one before and
  // the last reaches 40. Loading several elements before storing would pick up old zeros.
  zelsAdd_64f_A53(ones.data(), sums.data(), sums.data() + 1, count);
  EXPECT_EQ(sums[count], count);

  std::vector<Flt32> squares(count + 1, 3);
  // The 1 from squaring -1 must travel through every later element; a stale 3 would show up as 9.
  squares[0] = -1;
  zelsSqr_32f_A24(squares.data(), squares.data() + 1, count);
  EXPECT_EQ(squares[count], 1);
}

// In place over the first source, the vector passes take the second operand first where it is not
// aligned, and single precision's groups of four always do: which of two NaNs survives shows it.
template <class T>
void expect_surviving_nans(const std::string& name, int dst_offset, int src2_offset, int count,
                           std::pair<int, int> second) {
  using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
  const Bits quiet = sizeof(T) == 4 ? 0x7FC00000 : 0x7FF8000000000000;
  alignas(16) T a[64], b[64];
  for (int i = 0; i < count; ++i) {
    // Copying bytes keeps the NaN's bits out of floating-point loads. Payload 1 marks the first
    // source, which is also the destination, and payload 2 the second.
    std::memcpy(&a[dst_offset + i], &(const Bits&)(quiet | 1), sizeof(T));
    std::memcpy(&b[src2_offset + i], &(const Bits&)(quiet | 2), sizeof(T));
  }
  const Export& e = *exports_named(name).at(0);
  e.call(a + dst_offset, b + src2_offset, a + dst_offset, nullptr, count);
  for (int i = 0; i < count; ++i) {
    Bits y;
    std::memcpy(&y, &a[dst_offset + i], sizeof(T));
    // The range is half open, so {0, 0} means that the first source's NaN survives everywhere.
    const bool from_second = i >= second.first && i < second.second;
    EXPECT_EQ(y, quiet | (from_second ? 2 : 1))
        << name << " at " << i << " of " << count << ", offsets " << dst_offset << " and "
        << src2_offset;
  }
}

TEST(frame, Arithmetic_InPlaceNaNsFollowTheVectorPasses) {
  const Flt32 x = std::bit_cast<Flt32>(0x7FC00001U), y = std::bit_cast<Flt32>(0x7FC00002U);
  Flt32 z;
  zelsAdd_32f_A24(&x, &y, &z, 1);
  // Where the first operand's NaN wins, the probe returns payload 1. A processor that takes the
  // larger payload returns 2, and the survivor then says nothing about operand order.
  if (std::bit_cast<std::uint32_t>(z) != 0x7FC00001) GTEST_SKIP() << "NaNs chosen by payload";

  for (const std::string f : {"Add", "Mul"}) {
    // (destination offset, second source offset, count, the elements that get the second's NaN)
    expect_surviving_nans<Flt32>(f + "_32f", 0, 0, 37, {32, 36});
    expect_surviving_nans<Flt32>(f + "_32f", 0, 1, 37, {0, 36});
    // Three single elements bring the destination to a 16-byte boundary, which leaves the second
    // source off it. The vector passes cover 3 to 38 and element 39 is single again.
    expect_surviving_nans<Flt32>(f + "_32f", 1, 0, 40, {3, 39});
    expect_surviving_nans<Flt32>(f + "_32f", 1, 1, 40, {35, 39});
    // At 31 elements no operands are swapped, despite the unaligned second source; 7 is such a
    // count for doubles below.
    expect_surviving_nans<Flt32>(f + "_32f", 0, 1, 31, {0, 0});
    expect_surviving_nans<Flt64>(f + "_64f", 0, 0, 11, {0, 0});
    expect_surviving_nans<Flt64>(f + "_64f", 0, 1, 11, {0, 8});
    expect_surviving_nans<Flt64>(f + "_64f", 1, 0, 11, {1, 9});
    expect_surviving_nans<Flt64>(f + "_64f", 0, 1, 7, {0, 0});
  }
  // Subtraction does not commute, so its operands keep their order whatever the alignment.
  expect_surviving_nans<Flt32>("Sub_32f", 0, 1, 37, {0, 0});
  expect_surviving_nans<Flt64>("Sub_64f", 0, 1, 11, {0, 0});
}

TEST(frame, Rounding_SpecialValues) {
  for (const std::string name : {"Ceil", "Floor", "Trunc", "Round", "Rint", "NearbyInt"}) {
    expect_cases({name}, {{inf, inf}, {-inf, -inf}});
    expect_cases({name + "_32f"}, {{bits(0x7F800123), bits(0x7FC00123)}});
  }
  expect_cases({"Modf"}, {{inf, {inf, 0.0}}, {-inf, {-inf, -0.0}}, {any_nan, any_nan}});
}

TEST(frame, Rounding_ZerosKeepTheirSignInEveryMode) {
  for (const Mode& mode : {upward, downward}) {
    // Rounding by adding and subtracting a large constant would give -0 for 0.3 in downward mode,
    // since x - x is -0 there.
    expect_cases({"Floor", "Trunc", "Round"}, {{0.3, 0.0}, {-0.0, -0.0}}, mode);
    expect_cases({"Ceil", "Trunc", "Round"}, {{-0.3, -0.0}, {0.0, 0.0}}, mode);
    expect_cases({"Rint", "NearbyInt"}, {{0.0, 0.0}, {-0.0, -0.0}}, mode);
    // The integer part comes first and the fraction second. The fraction of 2 must be +0 even
    // downward, where 2 - 2 gives -0.
    expect_cases({"Modf"}, {{2, {2, 0.0}}, {-0.25, {-0.0, -0.25}}}, mode);
  }
}

TEST(frame, Rounding_OfALargeIntegerIsNotInexact) {
  const InMode in(to_nearest);
  // The first value is 2^23 + 1, already an integer. Adding 2^23 to it would need 25 bits and
  // raise inexact, which the comparison of the whole register would catch.
  Flt32 x[] = {0x1.000002p23F, 1e38F};
  zelsRint_32f(x, x, 2);
  EXPECT_EQ(mxcsr::read(), to_nearest.sse);
}

TEST(frame, VersionRecord) {
  const LibVersionRecord* v = zelvmGetLibVersion();
  EXPECT_EQ(v, zelvmGetLibVersion());
  EXPECT_EQ(std::tie(v->majorVersion, v->minorVersion, v->updateVersion, v->buildNumber),
            std::tuple(7, 1, 1, 37466));
  // Compared as four bytes, because a C string comparison would stop at the first null.
  EXPECT_EQ(std::string(v->cpuTag, 4), std::string("q5\0\0", 4));
  EXPECT_STREQ(v->libraryName, "zelVM SSE2 (q5)");
  EXPECT_STREQ(v->versionText, "7.1.1 (r37466)");
  EXPECT_STREQ(v->buildDateText, "Sep 25 2012");
}

}  // namespace
}  // namespace zelvm::test
