#include "tests/support/cases.h"

namespace zelvm::test {
namespace {

constexpr Value signalling32 = bits(0xFF800123), signalling64 = bits(0xFFF0000000000123);
constexpr Value quiet32 = bits(0xFFC00123), quiet64 = bits(0xFFF8000000000123);
constexpr Value all_ones = bits(0xFFFFFFFFFFFFFFFF), positive_ones = bits(0x7FFFFFFFFFFFFFFF);

TEST(real_explog, Sinh_Cosh_SpecialValues) {
  expect_cases({"Sinh_32f", "Sinh_64f"},
               {{0.0, 0.0}, {-0.0, -0.0}, {inf, inf}, {-inf, -inf}, {-1000, -inf, VmWarnOverflow}});
  expect_cases({"Cosh_32f", "Cosh_64f"},
               {{0.0, 1}, {-0.0, 1}, {inf, inf}, {-inf, inf}, {-1000, inf, VmWarnOverflow}});
  expect_cases({"Sinh_32f", "Cosh_32f"}, {{signalling32, quiet32}});
  expect_cases({"Sinh_64f_A53", "Cosh_64f_A53"}, {{any_nan, all_ones}});
  expect_cases({"Sinh_64f_A50"}, {{signalling64, signalling64}});
  expect_cases({"Cosh_64f_A50"}, {{signalling64, bits(0x7FF8000000000123)}});
}

TEST(real_explog, Sinh_Cosh_Thresholds) {
  expect_cases({"Sinh_32f", "Cosh_32f"},
               {
                   {-89.4159851, accurate},  // the shortest scheme errs upward here
                   {89.4159927, inf, VmWarnOverflow},
               });
  expect_cases({"Sinh_64f", "Cosh_64f"},
               {{-710.47586007394386, accurate}, {710.47586007394398, inf, VmWarnOverflow}});
  expect_cases({"Sinh_32f"}, {{1e-20, accurate}}, upward);
  expect_cases({"Sinh_64f", "Cosh_64f"}, {{708.395, accurate}, {710.468, accurate}}, upward);
}

// The high-accuracy cosh adds the products of the negated multiple with the two parts of ln2/64: in
// a directed rounding the tail's product rounds the other way from a subtracted one. The second
// argument of each mode lies beyond the bound where only e^a is left.
TEST(real_explog, Cosh_DirectedRounding) {
  expect_cases({"Cosh_32f_A24"}, {{0x1.b526fap+0, 0x1.6c9e1p+1}, {0x1.648c44p+6, 0x1.835866p+127}},
               upward);
  expect_cases({"Cosh_32f_A24"}, {{0x1.5ffc3cp+0, 0x1.0d4b02p+1}, {0x1.648c44p+6, 0x1.835862p+127}},
               downward);
}

TEST(real_explog, Sinh_Cosh_Reports) {
  const std::vector<Values> x = {0.5, 1000, inf, -1000, 2, 3, 4, 5, 1000};
  const std::vector<Reported> reports = {
      {1, VmWarnOverflow}, {3, VmWarnOverflow}, {8, VmWarnOverflow}};
  for (const std::string name : {"Sinh", "Cosh"}) {
    expect_reports({name + "_32f"}, x, reports, "ks" + name);
    expect_reports({name + "_64f"}, x, reports, "kd" + name);
  }
}

TEST(real_explog, Tanh_SpecialValues) {
  expect_cases({"Tanh_32f", "Tanh_64f"},
               {{0.0, 0.0}, {-0.0, -0.0}, {bits(1), bits(1)}, {19.5, 1}, {-20, -1}, {-inf, -1}});
  expect_cases({"Tanh_32f"}, {{9.99, 1}, {signalling32, quiet32}});
  expect_cases({"Tanh_64f"}, {{signalling64, signalling64}});
}

TEST(real_explog, Asinh_SpecialValues) {
  expect_cases({"Asinh_32f", "Asinh_64f"},
               {{0.0, 0.0}, {-0.0, -0.0}, {bits(1), bits(1)}, {inf, inf}, {-inf, -inf}});
  expect_cases({"Asinh_32f_A24"}, {{signalling32, quiet32}});
  expect_cases({"Asinh_32f_A21", "Asinh_32f_A11"}, {{signalling32, signalling32}});
  expect_cases({"Asinh_64f"}, {{signalling64, quiet64}});
}

TEST(real_explog, Acosh_SpecialValues) {
  expect_cases({"Acosh_32f", "Acosh_64f"}, {{1, 0.0}, {inf, inf}});
  for (const double x : {1 - 0x1p-24, -0.0, -5.0, -inf}) {
    expect_cases({"Acosh_32f_A24"}, {{x, bits(0x7FFFFFFF), VmWarnDomain}});
    expect_cases({"Acosh_32f_A21", "Acosh_32f_A11"}, {{x, bits(0xFFC00000), VmWarnDomain}});
    expect_cases({"Acosh_64f_A53"}, {{x, positive_ones, VmWarnDomain}});
    expect_cases({"Acosh_64f_A50"}, {{x, bits(0xFFF8000000000000), VmWarnDomain}});
  }
  expect_cases({"Acosh_32f"}, {{signalling32, quiet32}});
  expect_cases({"Acosh_32f_A21", "Acosh_32f_A11"}, {{bits(0x7F800123), bits(0x7F800123)}});
  expect_cases({"Acosh_64f"}, {{bits(0x7FF0000000000123), bits(0x7FF8000000000123)}});
  expect_cases({"Acosh_64f_A53"}, {{signalling64, positive_ones}});
}

TEST(real_explog, Acosh_Reports) {
  const std::vector<Values> x = {2, -1, any_nan, 5, 5, 0.0, 5, 5, 0.5};
  const std::vector<Reported> reports = {{1, VmWarnDomain}, {5, VmWarnDomain}, {8, VmWarnDomain}};
  expect_reports({"Acosh_32f"}, x, reports, "ksAcosh");
  expect_reports({"Acosh_64f"}, x, reports, "kdAcosh");
}

TEST(real_explog, Atanh_SpecialValues) {
  expect_cases({"Atanh_32f", "Atanh_64f"}, {
                                               {0.0, 0.0},
                                               {-0.0, -0.0},
                                               {bits(1), bits(1)},
                                               {1, inf, VmWarnPole},
                                               {-1, -inf, VmWarnPole},
                                               {-inf, any_nan, VmWarnDomain},
                                           });
  expect_cases({"Atanh_32f"},
               {{1 + 0x1p-23, bits(0xFFC00000), VmWarnDomain}, {signalling32, signalling32}});
  expect_cases({"Atanh_64f_A53"},
               {{1 + 0x1p-52, positive_ones, VmWarnDomain}, {signalling64, all_ones}});
  expect_cases({"Atanh_64f_A50"}, {{1 + 0x1p-52, bits(0xFFF8000000000000), VmWarnDomain},
                                   {signalling64, signalling64}});
}

// Within a block the poles come last, except in high-accuracy double precision.
TEST(real_explog, Atanh_Reports) {
  const std::vector<Values> x = {0.5, 0.5, 1, -3, 0.5, 0.5, 0.5, 0.5, 1, 2};
  const std::vector<Reported> poles_last = {
      {3, VmWarnDomain}, {2, VmWarnPole}, {8, VmWarnPole}, {9, VmWarnDomain}};
  expect_reports({"Atanh_32f"}, x, poles_last, "ksAtanh");
  expect_reports({"Atanh_64f_A50", "Atanh_64f_A26"}, x, poles_last, "kdAtanh");
  expect_reports({"Atanh_64f_A53"}, x,
                 {{2, VmWarnPole}, {3, VmWarnDomain}, {8, VmWarnPole}, {9, VmWarnDomain}},
                 "kdAtanh");
}

}  // namespace
}  // namespace zelvm::test
