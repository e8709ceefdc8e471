/*
 * Pins square and cube roots, their reciprocals and the powers 3/2 and 2/3. The square-root family
 * rejects negative arguments with a domain warning, whereas the cube-root family accepts them;
 * reciprocals of zero are poles. One test rebuilds the result of a low-accuracy square root from
 * its seed and compares bits, and the last checks which elements are reported and in what order.
 */
#include <bit>

#include "tests/support/cases.h"
#include "tests/support/estimates.h"

namespace zelvm::test {
namespace {

// The smallest negative subnormal must count as negative, not as -0, which Sqrt returns unchanged.
// A NaN with the sign bit set is no domain error: it is quieted and keeps its payload.
TEST(real_power, SquareRoots_NansAndNegatives) {
  expect_cases({"Sqrt_32f", "InvSqrt_32f", "Pow3o2_32f"},
               {
                   {-1, bits(0xFFC00000), VmWarnDomain},
                   {-inf, bits(0xFFC00000), VmWarnDomain},
                   {-0x1p-149, bits(0xFFC00000), VmWarnDomain},
                   {bits(0xFF800123), bits(0xFFC00123)},
               });
  expect_cases({"Sqrt_64f", "InvSqrt_64f", "Pow3o2_64f"},
               {
                   {-1, bits(0xFFF8000000000000), VmWarnDomain},
                   {-inf, bits(0xFFF8000000000000), VmWarnDomain},
                   {-0x1p-1074, bits(0xFFF8000000000000), VmWarnDomain},
                   {bits(0xFFF0000000000123), bits(0xFFF8000000000123)},
               });
}

TEST(real_power, Sqrt_SpecialValues) {
  // Rounding downward makes x - x equal to -0, so a correction step that cancels could give the
  // root of +0 the wrong sign.
  for (const Mode& mode : {to_nearest, downward}) {
    expect_cases({"Sqrt_32f", "Sqrt_64f"}, {{0.0, 0.0}, {-0.0, -0.0}, {inf, inf}}, mode);
  }
  // An emulator's estimate for a subnormal is finite.
  expect_cases({"Sqrt_32f"}, {{1e-40}});
}

// The sign of zero carries over to the infinity. The smallest subnormal has a finite result,
// 2^74.5 for a float, and so is no pole.
TEST(real_power, InvSqrt_SpecialValues) {
  expect_cases({"InvSqrt_32f", "InvSqrt_64f"},
               {{0.0, inf, VmWarnPole}, {-0.0, -inf, VmWarnPole}, {inf, 0.0}, {bits(1)}});
}

TEST(real_power, Pow3o2_SpecialValues) {
  // bits(0x12345) is a subnormal near 1e-40 as a float; its power 3/2, near 1e-60, underflows to 0
  // without a warning.
  expect_cases({"Pow3o2_32f", "Pow3o2_64f"}, {{0.0, 0.0}, {inf, inf}, {bits(0x12345), 0.0}});
  expect_cases({"Pow3o2_32f_A11", "Pow3o2_64f_A26"}, {{-0.0, -0.0}});
  expect_cases({"Pow3o2_32f"}, {{3e38, inf}});
  expect_cases({"Pow3o2_64f"}, {{1e308, inf}});
}

// The square of the seed is subnormal.
TEST(real_power, SquareRoots_LargeArgumentsUnderFlushToZero) {
  // For 2e38 the seed is about 7.1e-20 and its square 5e-39, below the smallest normal float,
  // 1.2e-38. Flushed to 0, it would make the residual x r^2 - 1 equal to -1 and spoil the
  // correction.
  expect_cases({"Sqrt_32f", "InvSqrt_32f"}, {{2e38}}, flushing);
  expect_cases({"Sqrt_64f", "InvSqrt_64f"}, {{1e308}}, flushing);
  // The sum of squares is about 1e308, so its root meets the same trouble as the row above.
  expect_cases({"Hypot_64f"}, {{{1e154, 1}}}, flushing);
}

// The seed keeps all but the last three fraction bits of the estimate. The enhanced-performance
// root takes only two terms of its series, and so keeps the seed's bits in sight.
TEST(real_power, Sqrt_FromTheSeedOfTwentyOneBits) {
  for (const double x : {2.0, 3.0, 0.7, 12345.678, 0x1.6a09e667f3bcdp-1, 1e300, 1e-300}) {
    // e is the relative error of r^2 against 1/x, and q holds the first two terms of (1 +
    // e)^(-1/2) - 1. If r is 1% too large, e = 0.0201 and q = -0.0099, which leaves r (1 + q)
    // about 2.5e-6 too large. Results are compared bit for bit, so regrouping these operations can
    // break the test.
    const double r = short_root_seed(x), e = x * (r * r) - 1, q = e * (-0.5 + e * 0.375);
    double y;
    ASSERT_EQ(zelsSqrt_64f_A26(&x, &y, 1), VmOk);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(y), std::bit_cast<std::uint64_t>((q * r + r) * x)) << x;
  }
}

TEST(real_power, Cbrt_SpecialValues) {
  expect_cases({"Cbrt_32f", "Cbrt_64f"}, {{0.0, 0.0}, {-0.0, -0.0}, {inf, inf}, {-inf, -inf}});
  // Perfect cubes must give exact roots in the variants named here.
  expect_cases({"Cbrt_32f_A24", "Cbrt_32f_A21", "Cbrt_64f_A53"},
               {{8, 2}, {-27, -3}, {1000, 10}, {0.125, 0.5}});
}

TEST(real_power, InvCbrt_SpecialValues) {
  expect_cases({"InvCbrt_32f", "InvCbrt_64f"},
               {{0.0, inf, VmWarnPole}, {-0.0, -inf, VmWarnPole}, {inf, 0.0}, {-inf, -0.0}});
  expect_cases({"InvCbrt_32f_A24", "InvCbrt_32f_A21", "InvCbrt_64f"}, {{-8, -0.5}, {1, 1}});
  // Low accuracy works on |x| and puts the sign in last, so each sign rounds alike.
  expect_cases({"InvCbrt_32f_A21"}, {{8, 0.5}, {-8, -0.5}}, upward);
}

TEST(real_power, Pow2o3_SpecialValues) {
  // Squaring removes the sign, so -0 gives +0 and -inf gives +inf.
  expect_cases({"Pow2o3_32f", "Pow2o3_64f"}, {{0.0, 0.0}, {-0.0, 0.0}, {inf, inf}, {-inf, inf}});
  expect_cases({"Pow2o3_32f_A24", "Pow2o3_64f_A53", "Pow2o3_64f_A50"}, {{-8, 4}, {27, 9}});
  // -1074 * 2/3 = -716 exactly: a subnormal argument with a normal result that is a power of two.
  expect_cases({"Pow2o3_64f"}, {{0x1p-1074, 0x1p-716}});
}

TEST(real_power, CubeRoots_Nans) {
  expect_cases({"Cbrt_32f", "InvCbrt_32f_A24", "Pow2o3_32f"},
               {{bits(0xFF800123), bits(0xFFC00123)}});
  // These variants return a signalling NaN as it is, without setting the quiet bit.
  expect_cases({"InvCbrt_32f_A21", "InvCbrt_32f_A11"}, {{bits(0xFF800123), bits(0xFF800123)}});
  expect_cases({"Cbrt_64f", "InvCbrt_64f", "Pow2o3_64f"},
               {{bits(0xFFF0000000000123), bits(0xFFF8000000000123)}});
}

TEST(real_power, Roots_Reports) {
  // One array serves every function: -1 is an error just for the square-root family, and 0 just
  // for the reciprocals. InvSqrt must therefore report both, in the order of the elements unless a
  // variant sorts its blocks.
  const std::vector<Values> x = {4, -1, 0.0, 3, 4, 5, 6, 7, -1, 0.0};
  const Reported first_negative = {1, VmWarnDomain}, first_zero = {2, VmWarnPole};
  const Reported last_negative = {8, VmWarnDomain}, last_zero = {9, VmWarnPole};
  expect_reports({"Sqrt_32f"}, x, {first_negative, last_negative}, "ksSqrt");
  expect_reports({"Sqrt_64f"}, x, {first_negative, last_negative}, "kdSqrt");
  expect_reports({"Pow3o2_32f"}, x, {first_negative, last_negative}, "ksPow3o2");
  expect_reports({"Pow3o2_64f"}, x, {first_negative, last_negative}, "kdPow3o2");
  expect_reports({"InvCbrt_32f"}, x, {first_zero, last_zero}, "ksInvCbrt");
  expect_reports({"InvCbrt_64f"}, x, {first_zero, last_zero}, "kdInvCbrt");

  std::vector<Reported> all = {first_negative, first_zero, last_negative, last_zero};
  expect_reports({"InvSqrt_32f_A21", "InvSqrt_32f_A11"}, x, all, "ksInvSqrt");
  expect_reports({"InvSqrt_64f"}, x, all, "kdInvSqrt");
  // Only the first pair changes places; the reports for elements 8 and 9 keep the order of the
  // input. The swap must follow the calls above, which expect the unswapped list.
  std::swap(all[0], all[1]);  // within a block, poles come first
  expect_reports({"InvSqrt_32f_A24"}, x, all, "ksInvSqrt");
}

}  // namespace
}  // namespace zelvm::test
