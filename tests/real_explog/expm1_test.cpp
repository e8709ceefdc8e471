/*
 * Pins e^x - 1 where it differs from the plain exponential: tiny arguments come back unchanged and
 * large negative ones give -1 without an underflow warning. Further tests cover the overflow
 * threshold, the elements reported from an array, and the MXCSR flags that the high-accuracy
 * double routine leaves behind.
 */
#include "tests/support/cases.h"

namespace zelvm::test {
namespace {

TEST(real_explog, Expm1_SpecialValues) {
  expect_cases({"Expm1_32f", "Expm1_64f"},
               {{0.0, 0.0}, {-0.0, -0.0}, {bits(1), bits(1)}, {inf, inf}, {-inf, -1}, {-100, -1}});
  expect_cases({"Expm1_32f"}, {{bits(0xFF800123), bits(0xFFC00123)}});
  expect_cases({"Expm1_64f_A53"}, {{bits(0x7FF0000000000123), bits(0x7FF0000000000123)}});
  expect_cases({"Expm1_64f_A50", "Expm1_64f_A26"},
               {{bits(0x7FF0000000000123), bits(0x7FF8000000000123)}});
}

TEST(real_explog, Expm1_Thresholds) {
  expect_cases({"Expm1_32f"}, {
                                  {88.7228317, accurate},
                                  {88.7228394, inf, VmWarnOverflow},
                                  {100, inf, VmWarnOverflow},  // finite in double precision
                              });
  // For 709.5, x / ln 2 is about 1023.6, so the nearest m is 1024 and 2^1024 overflows a double
  // although the result is finite.
  expect_cases({"Expm1_64f"}, {
                                  {709.5, accurate},  // 2^m is no number
                                  {-709.5, -1},
                                  {709.78271289338397, accurate},
                                  {709.78271289338409, inf, VmWarnOverflow},
                                  {0.32760446369573226, accurate},  // needs all of the table's tail
                              });
}

TEST(real_explog, Expm1_Reports) {
  // The -1000 at index 2 must stay unreported, since its result is simply -1.
  const std::vector<Values> x = {1, 1000, -1000, 1, 2, 3, 4, 5, 1000};
  const std::vector<Reported> reports = {{1, VmWarnOverflow}, {8, VmWarnOverflow}};
  expect_reports({"Expm1_32f"}, x, reports, "ksExpm1");
  expect_reports({"Expm1_64f"}, x, reports, "kdExpm1");
}

TEST(real_explog, Expm1_HighAccuracyLeavesTheFlagsOfItsResult) {
  constexpr std::uint32_t overflow = 0x08, underflow = 0x10;
  const std::pair<double, std::uint32_t> cases[] = {
      {0.5, 0}, {0.0, 0}, {NAN, 0}, {inf, 0}, {-1e300, 0}, {1000, overflow}, {1e-30, underflow}};
  for (const auto& [x, raised] : cases) {
    // The tested value stands at index 1 and again at index 4, past the first four elements, and
    // the call works in place. The fillers 0.001 and 1 have inexact results, which is why inexact
    // is expected even when x is 0 or NaN.
    double data[] = {1, x, 0.001, 1, x};
    const InMode in(to_nearest);
    zelsExpm1_64f_A53(data, data, 5);
    // Equality also rejects surplus flags, such as an invalid left by a NaN or by -1e300 in an
    // intermediate step.
    EXPECT_EQ(mxcsr::read() & mxcsr::flags, raised | mxcsr::inexact) << x;
  }
}

}  // namespace
}  // namespace zelvm::test
