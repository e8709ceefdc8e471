/*
 * Pins the natural and decimal logarithms and ln(1 + x): poles, negative arguments, NaNs, the
 * neighbourhood of 1 and subnormal input. A zero argument of the logarithm gives -inf with a pole
 * warning, anything below it a default NaN with a domain warning, and a NaN passes through without
 * either. The last test runs the three functions over arrays that differ just in where the pole
 * lies.
 */
#include "tests/support/cases.h"

namespace zelvm::test {
namespace {

// The default NaNs have the sign and quiet bits set and no payload, as SSE produces for an invalid
// operation. The quiet constants are the signalling ones with the quiet bit added.
constexpr Value default_nan32 = bits(0xFFC00000), default_nan64 = bits(0xFFF8000000000000);
constexpr Value signalling32 = bits(0xFF800123), signalling64 = bits(0xFFF0000000000123);
constexpr Value quiet32 = bits(0xFFC00123), quiet64 = bits(0xFFF8000000000123);

TEST(real_explog, Ln_Log10_SpecialValues) {
  expect_cases({"Ln_32f", "Ln_64f", "Log10_32f", "Log10_64f"}, {
                                                                   {1, 0.0},
                                                                   {0.0, -inf, VmWarnPole},
                                                                   {-0.0, -inf, VmWarnPole},
                                                                   {inf, inf},
                                                                   {bits(1), accurate},
                                                               });
  // -1e-40 is subnormal as a float. Were it taken for zero, the answer would be -inf with a pole
  // warning instead of a NaN with a domain warning.
  expect_cases({"Ln_32f", "Log10_32f"},
               {{-1e-40, default_nan32, VmWarnDomain}, {-inf, default_nan32, VmWarnDomain}});
  expect_cases({"Ln_64f", "Log10_64f"},
               {{-1e-310, default_nan64, VmWarnDomain}, {-inf, default_nan64, VmWarnDomain}});

  expect_cases({"Ln_32f", "Log10_32f_A21", "Log10_32f_A11"}, {{signalling32, quiet32}});
  expect_cases({"Log10_32f_A24"}, {{signalling32, signalling32}});
  expect_cases({"Ln_64f_A26", "Log10_64f_A26"}, {{signalling64, quiet64}});
  expect_cases({"Ln_64f_A53", "Log10_64f_A53"}, {{signalling64, signalling64}});
}

TEST(real_explog, Ln_Log10_NextToOne) {
  // Close to 1, ln x is about x - 1, so a small absolute error becomes a large relative one: for 1
  // + 2^-52 the result is only about 2.2e-16.
  expect_cases({"Ln_64f", "Log10_64f"}, {{1.00195}, {0.999025}, {1 - 0x1p-53}, {1 + 0x1p-52}});
  // ln 1 must stay exactly 0; rounding upward would turn any inexact leftover into a tiny positive
  // number.
  expect_cases({"Ln_32f", "Ln_64f", "Log10_32f", "Log10_64f"}, {{1, 0.0}}, upward);
}

TEST(real_explog, Ln_Log10_SubnormalsAreNotFlushed) {
  // 1e-310 lies below the smallest normal double, about 2.2e-308, so flushing it to zero would
  // give -inf.
  expect_cases({"Ln_64f_A53"}, {{1e-310, -713.8013788281542}}, flushing);
  expect_cases({"Log10_64f_A53"}, {{1e-310, -310}}, flushing);
}

TEST(real_explog, Log1p_SpecialValues) {
  expect_cases({"Log1p_32f", "Log1p_64f"},
               {{0.0, 0.0}, {-0.0, -0.0}, {bits(1), bits(1)}, {inf, inf}, {-1, -inf, VmWarnPole}});
  // The first row is the float next below -1, where 1 + x = -2^-23 is already negative.
  expect_cases({"Log1p_32f"}, {
                                  {-1 - 0x1p-23, default_nan32, VmWarnDomain},
                                  {-inf, default_nan32, VmWarnDomain},
                                  {signalling32, quiet32},
                              });
  expect_cases({"Log1p_64f"}, {
                                  {-1 - 0x1p-52, default_nan64, VmWarnDomain},
                                  {-inf, default_nan64, VmWarnDomain},
                                  {signalling64, quiet64},
                              });
}

TEST(real_explog, Ln_Log10_Log1p_Reports) {
  const std::vector<Reported> reports = {{1, VmWarnPole}, {2, VmWarnDomain}, {8, VmWarnPole}};
  for (const auto& [name, pole] :
       {std::pair<std::string, double>{"Ln", 0}, {"Log10", 0}, {"Log1p", -1}}) {
    // -2 is outside the domain of all three functions, as 1 + -2 = -1 for Log1p. The closing NaN
    // must cause no report.
    const std::vector<Values> x = {3, pole, -2, 3, 3, 3, 3, 3, pole, any_nan};
    expect_reports({name + "_32f"}, x, reports, "ks" + name);
    expect_reports({name + "_64f"}, x, reports, "kd" + name);
  }
}

}  // namespace
}  // namespace zelvm::test
