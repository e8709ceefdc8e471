/*
 * Pins reciprocals and quotients: signed zeros and infinities, poles, subnormals and behaviour
 * under flush-to-zero. Dividing by zero is reported as a pole, even for 0 / 0, while a result that
 * merely overflows gives inf silently. Variants disagree on inf / 0 and NaN / 0, so those rows are
 * split by suffix.
 */
#include "tests/support/cases.h"

namespace zelvm::test {
namespace {

TEST(real_power, Inv_SpecialValues) {
  expect_cases({"Inv_32f", "Inv_64f"}, {
                                           {0.0, inf, VmWarnPole},
                                           {-0.0, -inf, VmWarnPole},
                                           {inf, 0.0},
                                           {-inf, -0.0},
                                           {any_nan, any_nan},
                                           {bits(1), inf},
                                       });
  // 2^-127 is subnormal as a float; it must survive both as a result and as an argument.
  expect_cases({"Inv_32f"}, {{0x1p126, 0x1p-126}, {0x1p127, 0x1p-127}, {0x1p-127, 0x1p127}});
}

// Four of these have a product whose reciprocal is subnormal.
TEST(real_power, Inv_LargeNeighbours) {
  // Four factors of 1e77 make 1e308, which is finite, but its reciprocal 1e-308 is below the
  // smallest normal double, 2.2e-308, and becomes 0 when flushed.
  for (const Mode& mode : {to_nearest, flushing}) {
    expect_cases({"Inv_64f"}, {{1e77}, {0x1.fdp255}, {0x1.6a09dffffffffp255}}, mode);
  }
}

TEST(real_power, Div_SpecialValues) {
  // 3 * 2^-126 / 3 is exactly the smallest normal float, so an intermediate quotient slightly too
  // small would be flushed to 0.
  expect_cases({"Div_32f"}, {{{0x3p-126, 3}}, {{0x5p-126, 5}}}, flushing);
  expect_cases({"Div_32f", "Div_64f"}, {
                                           {{1, 0.0}, inf, VmWarnPole},
                                           {{1, -0.0}, -inf, VmWarnPole},
                                           {{0.0, 0.0}, any_nan, VmWarnPole},
                                           {{-0.0, 3}, -0.0},
                                           {{-1, inf}, -0.0},
                                           {{inf, -3}, -inf},
                                           {{inf, inf}, any_nan},
                                           {{1, any_nan}, any_nan},
                                           {{bits(6), bits(2)}, 3},
                                       });
  expect_cases({"Div_32f", "Div_64f_A50", "Div_64f_A26"}, {{{inf, 0.0}, inf, VmWarnPole}});
  // Here the high-accuracy variant returns inf / 0 without the pole warning that the others give.
  expect_cases({"Div_64f_A53"}, {{{inf, 0.0}, inf}});
  expect_cases({"Div_32f", "Div_64f_A53"}, {{{any_nan, 0.0}, any_nan}});
  expect_cases({"Div_64f_A50", "Div_64f_A26"}, {{{any_nan, 0.0}, any_nan, VmWarnPole}});
}

TEST(real_power, InvAndDiv_Reports) {
  const std::vector<Values> x = {1, 2, 0.0, -0.0, 4, 5, 6, 7, 0.0};
  std::vector<Values> pairs;
  // The same values serve as divisors of 1, so both functions must report the same poles.
  for (const Values& divisor : x) pairs.push_back({1, divisor.list[0]});
  const std::vector<Reported> poles = {{2, VmWarnPole}, {3, VmWarnPole}, {8, VmWarnPole}};
  expect_reports({"Inv_32f"}, x, poles, "ksInv");
  expect_reports({"Inv_64f"}, x, poles, "kdInv");
  expect_reports({"Div_32f"}, pairs, poles, "ksDiv");
  expect_reports({"Div_64f"}, pairs, poles, "kdDiv");
}

}  // namespace
}  // namespace zelvm::test
