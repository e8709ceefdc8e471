#include "tests/support/cases.h"

namespace zelvm::test {
namespace {

const std::vector<std::string> single = {"Pow_32f", "Powx_32f"};
const std::vector<std::string> wide = {"Pow_64f", "Powx_64f"};
const std::vector<std::string> both = {"Pow_32f", "Powx_32f", "Pow_64f", "Powx_64f"};

TEST(real_power, Pow_SpecialValues) {
  expect_cases(both, {
                         {{any_nan, -0.0}, 1},
                         {{0.0, 0.0}, 1},
                         {{-5, 0.0}, 1},
                         {{1, any_nan}, 1},
                         {{1, inf}, 1},
                         {{-1, -inf}, 1},
                         {{-1, any_nan}, any_nan},
                         {{-2, inf}, inf},
                         {{-2, -inf}, 0.0},
                         {{0.5, inf}, 0.0},
                         {{0.5, -inf}, inf},
                         {{-0.0, inf}, 0.0},
                         {{-0.0, -inf}, inf, VmWarnDomain},
                         {{-0.0, 5}, -0.0},
                         {{-0.0, 2.5}, 0.0},
                         {{-0.0, -3}, -inf, VmWarnDomain},
                         {{-0.0, -2}, inf, VmWarnDomain},
                         {{inf, 0.5}, inf},
                         {{-inf, 0.5}, inf},
                         {{-inf, 5}, -inf},
                         {{-inf, -3}, -0.0},
                         {{-inf, -2}, 0.0},
                     });
}

TEST(real_power, Pow_NegativeBases) {
  expect_cases(both, {{{-2, 3}, -8}, {{-1, 1}, -1}, {{-2, 5001}, -inf}, {{-2, -5001}, -0.0}});
  expect_cases(single, {
                           {{-8, 1.0 / 3}, bits(0xFFC00000), VmWarnDomain},
                           {{-1, 0x1p22 + 0.5}, any_nan, VmWarnDomain},
                           {{-1, 0x1p23 + 1}, -1},
                           {{-1, 0x1p24 + 2}, 1},
                       });
  expect_cases(wide, {
                         {{-8, 1.0 / 3}, bits(0xFFF8000000000000), VmWarnDomain},
                         {{-1, 0x1p51 + 0.5}, any_nan, VmWarnDomain},
                         {{-1, 0x1p52 + 1}, -1},
                         {{-1, 0x1p53 + 2}, 1},
                     });
}

TEST(real_power, Pow_NansPassUnchanged) {
  expect_cases(single, {{{bits(0x7F800001), any_nan}, bits(0x7F800001)},
                        {{2, bits(0xFF800002)}, bits(0xFF800002)}});
  expect_cases(wide, {{{bits(0x7FF0000000000001), any_nan}, bits(0x7FF0000000000001)},
                      {{2, bits(0xFFF0000000000002)}, bits(0xFFF0000000000002)}});
}

TEST(real_power, Pow_OverflowsAndUnderflowsSilently) {
  expect_cases(single, {{{2, 128}, inf}, {{2, -149}, 0x1p-149}, {{2, -150}, 0.0}});
  expect_cases(
      wide, {{{2, 1023}, 0x1p1023}, {{2, 1024}, inf}, {{2, -1074}, 0x1p-1074}, {{2, -1075}, 0.0}});
}

// A large exponent magnifies the error of the logarithm, most where x is farthest from a table row.
// The last two have x just above the edge of the first row and the result near the largest number,
// where the error comes near the bound of the exception.
TEST(real_power, Pow_LargeExponents) {
  expect_cases(single, {{{0x1.008004p0, -0x1.555dfep15}}});
  expect_cases(wide, {{{1.0078, 80000}},
                      {{0x1.02054857f7e31p0, -0x1.4f211ed04808cp16}},
                      {{0x1.00200f737afd9p+0, 0x1.61f5b0789ef74p+20}},
                      {{0x1.0020000038ceep+0, 0x1.62a11c612d67p+20}}});
}

// x^y is the largest number less 0.263 of its ulp, and the error of the logarithm, magnified by
// y log2 x near 1024, carries the significand up to 2: the result is infinite, which the exceptions
// allow, as 2^1024 and 1.263 ulp off.
TEST(real_power, Pow_InfiniteJustBelowTheLargestNumber) {
  const Values near_largest = {0x1.002005d746ac8p+0, 0x1.62b9a2689b39cp+20};
  expect_cases(wide, {{near_largest, inf}, {near_largest}});
}

TEST(real_power, Pow_DirectedRounding) {
  expect_cases(both, {{{2, 10}}}, upward);
  expect_cases(single, {{{1 - 0x1p-24, 1.42024589e9}}}, downward);
}

TEST(real_power, Powx_SmallExponentsMultiply) {
  expect_cases({"Powx_32f"}, {{{bits(0x7F800001), 2}, bits(0x7FC00001)}});
  expect_cases({"Powx_64f"}, {{{bits(0x7FF0000000000001), 2}, bits(0x7FF8000000000001)}});
  expect_cases({"Powx_64f_A50", "Powx_64f_A26"}, {{{-7, 3}, -343}, {{-7, 4}, 2401}});
  expect_cases({"Powx_64f_A53"}, {{{bits(0x7FF0000000000001), 3}, bits(0x7FF0000000000001)}});
}

TEST(real_power, Pow_Reports) {
  std::vector<Values> operands;
  for (double x : {2, -3, 0, 4, 5, 6, 7, 8, -5}) operands.push_back({x, -0.5});
  const std::vector<Reported> reports = {{1, VmWarnDomain}, {2, VmWarnDomain}, {8, VmWarnDomain}};
  expect_reports({"Pow_32f"}, operands, reports, "ksPow");
  expect_reports({"Pow_64f"}, operands, reports, "kdPow");
  expect_reports({"Powx_32f"}, operands, reports, "ksPowx");
  expect_reports({"Powx_64f"}, operands, reports, "kdPowx");
}

}  // namespace
}  // namespace zelvm::test
