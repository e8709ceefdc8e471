/*
 * Checks CdfNorm in both precisions against tables of arguments and results, mostly through
 * expect_cases and expect_reports: special values, the arguments where results run out to zero,
 * and callers' rounding modes. The last two tests call the scalar routines directly, one for exact
 * bits and one over sampled arguments judged by the bounds of a matching export.
 */
#include <bit>

#include "special/cdf_norm_rare.h"
#include "tests/support/cases.h"
#include "tests/support/judge.h"
#include "tests/support/samples.h"

namespace zelvm::test {
namespace {

TEST(special, CdfNorm_SpecialValues) {
  const std::vector<Case> cases = {{0.0, 0.5}, {-0.0, 0.5}, {1e-40, 0.5},
                                   {10, 1},    {-inf, 0.0}, {any_nan, any_nan}};
  expect_cases({"CdfNorm_32f", "CdfNorm_64f"}, cases);
  for (const Mode& mode : {to_nearest, upward, downward}) {
    expect_cases({"CdfNorm_32f", "CdfNorm_64f"}, {{inf, 1}}, mode);
  }
}

TEST(special, CdfNorm_WarnsOnlyOfZero) {
  expect_cases({"CdfNorm_64f"}, {{bits(0xC0433E21DC3F3BD6), 0x1p-1074}});
  // The last two arguments are neighbouring floats: at the first the result is still the least
  // subnormal, without a warning, and at the next it is zero and warns.
  expect_cases({"CdfNorm_32f"}, {
                                    {-13},
                                    {-14.168, 0x1p-149},
                                    {-14.170185089111328, 0x1p-149},
                                    {-14.170186042785645, 0.0, VmWarnUnderflow},
                                });
  expect_cases({"CdfNorm_64f"}, {
                                    {-38},
                                    {-38.485, 0x1p-1074},
                                    {-38.485408335567335, 0x1p-1074},
                                    {-38.48540833556734, 0.0, VmWarnUnderflow},
                                });
  // Minus infinity gives an exact zero and so no report, unlike -40 and -1e30 at indices 0 and 3.
  expect_reports({"CdfNorm_32f", "CdfNorm_64f"}, {-40, -inf, 1, -1e30, any_nan},
                 {{0, VmWarnUnderflow}, {3, VmWarnUnderflow}}, "");
}

TEST(special, CdfNorm_CallersModes) {
  expect_cases({"CdfNorm_64f"}, {{-37.390618158914222}, {-37.358936480482271}}, downward);
}

// The routine's e^(-a^2/2) holds e^r - 1 = r + rest as their sum and the error r + (rest - sum).
TEST(special, CdfNorm_GaussianOfTheScalarRoutine) {
  const ScaledGaussian e = scaled_gaussian(0x1.89d0786158eb2p+4);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(e.head), std::bit_cast<std::uint64_t>(0x1.fdcbadp-1));
  EXPECT_EQ(std::bit_cast<std::uint64_t>(e.tail),
            std::bit_cast<std::uint64_t>(0x1.e7a46288819b2p-28));
}

// The kernels hand these routines too few arguments to show whether they are right.
TEST(special, CdfNorm_ScalarRoutinesCoverTheLine) {
  const auto expect_accurate = [](const std::string& name, auto routine) {
    // The export lends only its precision, samples and error bound; the values judged come from
    // `routine`.
    const Export& e = *exports_named(name).at(0);
    const Judge judge(e, to_nearest);
    Random random(1);
    Verdict worst;
    for (const Point& x : sample_points(entry_of(e), 500, random)) {
      worst.keep_worse(judge(x, {routine(x[0]).value}, exact_results(entry_of(e), x, to_nearest)));
    }
    EXPECT_TRUE(worst.passes()) << judge.describe(worst);
  };
  expect_accurate("CdfNorm_32f_A24", kscdfnorm_cout_rare);
  expect_accurate("CdfNorm_64f_A53", kdcdfnorm_cout_rare);
}

}  // namespace
}  // namespace zelvm::test
