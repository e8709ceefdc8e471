#include <numbers>

#include "tests/support/cases.h"

namespace zelvm::test {
namespace {

constexpr Value nan = any_nan;
constexpr double pi = std::numbers::pi;

TEST(complex_elem, Exp_SpecialValues) {
  expect_cases({"Exp_64fc"}, {{{1, bits(0x7FF0000000000023)}, bits(0x7FF8000000000023)}});
  expect_cases({"Exp_32fc", "Exp_64fc"}, {
                                             {{0.0, 0.0}, {1, 0.0}},
                                             {{0.0, -0.0}, {1, -0.0}},
                                             {{-1e-20, -0.0}, {1, -0.0}},
                                             {{std::numbers::ln2, -0.0}, {accurate, -0.0}},
                                             {{-1000, 2}, {-0.0, 0.0}},
                                             {{1000, 2}, {-inf, inf}, VmWarnOverflow},
                                             {{1000, 0.0}, {inf, 0.0}},
                                             {{inf, 1}, inf},
                                             {{1, inf}, nan},
                                             {{nan, 1}, nan},
                                         });
  expect_cases({"Exp_64fc"},
               {{{-500, 1e-100}}, {{1, -1e-310}}, {{-500, -1e-300}, {accurate, -0.0}}});
}

TEST(complex_elem, Exp_WorstKnownError) { expect_cases({"Exp_32fc"}, {{{83.852005, 2288.58667}}}); }

TEST(complex_elem, Exp_DirectedRounding) {
  expect_cases({"Exp_32fc", "Exp_64fc"}, {{{0.0, 1e-30}}}, upward);
  expect_cases({"Exp_32fc"}, {{{-87.3365478515625, 0.5}}}, downward);
}

TEST(complex_elem, Exp_Reports) {
  const Values plain = {1, 2}, huge = {1000, 1}, silent = {1000, 0.0};
  expect_reports({"Exp_32fc", "Exp_64fc"},
                 {plain, huge, silent, huge, plain, plain, plain, plain, huge},
                 {{1, VmWarnOverflow}, {3, VmWarnOverflow}, {8, VmWarnOverflow}}, "");
}

TEST(complex_elem, Ln_SpecialValues) {
  expect_cases({"Ln_32fc", "Ln_64fc"}, {
                                           {{0.0, 0.0}, {-inf, 0.0}},
                                           {{-0.0, 0.0}, {-inf, pi}},
                                           {{1, 0.0}, {0.0, 0.0}},
                                           {{-1, -0.0}, {0.0, -pi}},
                                           {{-1, -0x1p-100}, {accurate, -pi}},
                                           {{inf, nan}, {inf, nan}},
                                           {{1, nan}, nan},
                                       });
  expect_cases({"Ln_32fc"}, {{{0x1p100, -0x1p-100}, {accurate, -0.0}}});
}

TEST(complex_elem, Ln_NextToTheUnitCircle) {
  expect_cases({"Ln_64fc"}, {
                                {{0.6, 0.8}, {2.2204460492503132e-17, accurate}},
                                {{-1, 0x1p-500}, {0x1p-1001, pi}},
                                {{1 - 0x1p-51, 0x1p-25 * (1 - 0x1p-53)}},
                            });
}

TEST(complex_elem, Sqrt_SpecialValues) {
  expect_cases({"Sqrt_32fc", "Sqrt_64fc"}, {
                                               {{0.0, 0.0}, 0.0},
                                               {{-0.0, -0.0}, {0.0, -0.0}},
                                               {{4, -0.0}, {accurate, -0.0}},
                                               {{-4, -0.0}, {0.0, accurate}},
                                               {{-0.0, 2}},
                                               {{nan, -inf}, {inf, -inf}},
                                               {{-inf, -1}, {0.0, -inf}},
                                               {{inf, -1}, {inf, -0.0}},
                                               {{-inf, nan}, {nan, inf}},
                                               {{inf, nan}, {inf, nan}},
                                               {{nan, 1}, nan},
                                               {{1, nan}, nan},
                                           });
}

TEST(complex_elem, Sqrt_ExtremeParts) {
  expect_cases({"Sqrt_32fc"}, {{{1.5e38, 1.5e38}}, {{3.4e38, 3.4e38}}});
  expect_cases({"Sqrt_64fc"}, {
                                  {{0x1.fffffffffffffp1023, 0x1.fffffffffffffp1023}},
                                  {{0x1p-1074, 0.0}, {0x1p-537, 0.0}},
                                  {{4, 1e-310}, {2, 1e-310 / 4}},
                                  {{-1, 0x1p-60}, {0x1p-61, 1}},
                                  {{4.3231279748993363e120, 1.7323837935804964e-247}},
                              });
  expect_cases({"Sqrt_64fc"}, {{{1e308, 1}}}, flushing);
}

}  // namespace
}  // namespace zelvm::test
