/*
 * Pins the exponential's results and warnings at the edges of its domain, in single and double
 * precision. Rows pair an argument with the expected result and, where one is due, a warning; a
 * suffix such as A24 limits a row to variants that share an answer. The last test passes one array
 * through and lists the elements that must be reported.
 */
#include "tests/support/cases.h"

namespace zelvm::test {
namespace {

TEST(real_explog, Exp_SpecialValues) {
  expect_cases({"Exp_32f", "Exp_64f"}, {
                                           {0.0, 1},
                                           {-0.0, 1},
                                           {inf, inf},
                                           {-inf, 0.0},
                                           {1000, inf, VmWarnOverflow},
                                           {-1000, 0.0, VmWarnUnderflow},
                                       });
  // 0xFF800123 is a signalling NaN, its quiet bit 0x00400000 being clear. These variants set that
  // bit and keep sign and payload; A11 below returns the argument unchanged.
  expect_cases({"Exp_32f_A24", "Exp_32f_A21"}, {{bits(0xFF800123), bits(0xFFC00123)}});
  expect_cases({"Exp_32f_A11"}, {{bits(0xFF800123), bits(0xFF800123)}});
  expect_cases({"Exp_64f_A53"}, {{any_nan, bits(0xFFFFFFFFFFFFFFFF)}});
  expect_cases({"Exp_64f_A50", "Exp_64f_A26"},
               {{bits(0x7FF0000000000123), bits(0x7FF8000000000123)}});
}

TEST(real_explog, Exp_Thresholds) {
  // Neighbouring floats straddle ln 2^128 = 88.72284, then ln 2^-126 = -87.33654. Past the second
  // the result is subnormal, so it warns although it is still accurate.
  expect_cases({"Exp_32f"}, {
                                {88.7228317, accurate},
                                {88.7228394, inf, VmWarnOverflow},
                                {-87.3365402, accurate},
                                {-87.3365479, accurate, VmWarnUnderflow},
                                {-103.278931, 0x1p-149, VmWarnUnderflow},
                            });
  // One float below the last row above, e^x is still close to 2^-149, but these variants already
  // return 0.
  expect_cases({"Exp_32f_A24", "Exp_32f_A21"}, {{-103.278938, 0.0, VmWarnUnderflow}});
  expect_cases({"Exp_64f"},
               {
                   {709.78271289338397, accurate},  // the shortest scheme errs upward here
                   {709.78271289338409, inf, VmWarnOverflow},
                   {-708.39641853226408, accurate},
                   {-708.39641853226419, accurate, VmWarnUnderflow},
                   {-745.13321910194122, 0.0, VmWarnUnderflow},
               });
  expect_cases({"Exp_64f"}, {{709.775, accurate}}, upward);
}

TEST(real_explog, Exp_Reports) {
  const std::vector<Values> x = {-1000, 1000, 0.0, 1, 2, 3, 4, 5, -1000};
  const std::vector<Reported> reports = {
      {0, VmWarnUnderflow}, {1, VmWarnOverflow}, {8, VmWarnUnderflow}};
  expect_reports({"Exp_32f"}, x, reports, "ksExp");
  expect_reports({"Exp_64f"}, x, reports, "kdExp");
}

}  // namespace
}  // namespace zelvm::test
