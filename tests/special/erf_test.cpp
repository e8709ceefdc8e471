#include <algorithm>

#include "tests/support/cases.h"

namespace zelvm::test {
namespace {

const Value signalling32 = bits(0xFF800123);
const Value quiet32 = bits(0xFFC00123);
const Value signalling64 = bits(0xFFF0000000000123);
const Value quiet64 = bits(0xFFF8000000000123);

TEST(special, Erf_SpecialValues) {
  const std::vector<Case> cases = {{0.0, 0.0},  {-0.0, -0.0}, {6, 1},
                                   {-1e30, -1}, {inf, 1},     {-inf, -1}};
  expect_cases({"Erf_32f", "Erf_64f"}, cases);
  expect_cases({"Erf_32f"}, {{4, 1}, {signalling32, quiet32}});
  expect_cases({"Erf_64f"}, {{signalling64, signalling64}});
}

TEST(special, Erf_NeverExceedsOne) {
  expect_cases({"Erf_32f_A11"}, {{2.9, 1}, {-2.95, -1}, {3, 0.99987566}, {3.00000024, 1}});
  std::vector<Flt64> y;
  for (int k = 0; k < 2048; ++k) y.push_back(4 + k / 1024.0);
  zelsErf_64f_A26(y.data(), y.data(), std::ssize(y));
  EXPECT_LE(std::ranges::max(y), 1);
}

TEST(special, Erf_HardArguments) {
  // The compensated sums change their binade here.
  expect_cases({"Erf_64f_A53"}, {{0.49054809194516036}, {4.6083426761354067}});
  // The constant and the linear term sum to just above 1/2, and the correction of that sum is
  // formed from both sides.
  expect_cases({"Erf_64f_A53"}, {{0x1.f0511c34a0c8fp-2, 0x1.038d69d9eac9dp-1},
                                 {-0x1.f0511c34a0c8fp-2, -0x1.038d69d9eac9dp-1}});
  // Where both estimates of that sum's rounding error return 2^-54, the result is off by a unit and
  // more: 1.000503 ulp at the first, and at the second 1.000506, the worst that a dense search found.
  expect_cases({"Erf_64f_A53"}, {{0x1.ff0795b747177p-2, 0x1.0a11c1bf00be0p-1},
                                 {0x1.ff0795b747177p-2},
                                 {0x1.ff92299a68191p-2},
                                 {-0x1.ff92299a68191p-2}});
  // The reduced argument's scale halves at 2 and at 4, and the last piece ends below 6.
  expect_cases({"Erf_64f"}, {{0x1.fffffffffffffp0},
                             {2},
                             {0x1.fffffffffffffp1},
                             {4},
                             {0x1.7ffffffffffffp2},
                             {-0x1.7ffffffffffffp2}});
  // Flush-to-zero must not reach the small terms of a tiny result.
  expect_cases({"Erf_64f_A53"}, {{1.97e-305}, {0x1p-1074, 0x1p-1074}}, flushing);
}

TEST(special, Erfc_SpecialValues) {
  const std::vector<Case> cases = {{0.0, 1}, {-0.0, 1}, {1e-20, 1}, {-6, 2},
                                   {-30, 2}, {-inf, 2}, {inf, 0.0}, {1e30, 0.0, VmWarnUnderflow}};
  expect_cases({"Erfc_32f", "Erfc_64f"}, cases);
  expect_cases({"Erfc_32f_A24", "Erfc_32f_A21"}, {{signalling32, quiet32}});
  expect_cases({"Erfc_32f_A11"}, {{signalling32, signalling32}});
  expect_cases({"Erfc_64f_A53"}, {{signalling64, quiet64}});
  expect_cases({"Erfc_64f_A50", "Erfc_64f_A26"}, {{signalling64, signalling64}});
}

TEST(special, Erfc_Thresholds) {
  expect_cases(
      {"Erfc_32f"},
      {{9.19454861}, {9.19454956, accurate, VmWarnUnderflow}, {10.0541964, 0.0, VmWarnUnderflow}});
  // Enhanced performance warns where the exact result is subnormal, though its own is normal.
  expect_cases({"Erfc_32f_A11"}, {{9.19455528, accurate, VmWarnUnderflow}});
  expect_cases({"Erfc_32f_A24", "Erfc_32f_A21"}, {{-3.8325066566467285, 2},
                                                  {10.0541945, 0x1p-149, VmWarnUnderflow},
                                                  {10.0541954, 0.0, VmWarnUnderflow}});
  expect_cases({"Erfc_64f"}, {
                                 {26.543258454250978},
                                 {26.543258454250982, accurate, VmWarnUnderflow},
                                 {27.22601318359375, 0x1p-1074, VmWarnUnderflow},
                                 {27.226017111108366, 0.0, VmWarnUnderflow},
                             });
}

TEST(special, Erfc_FirstPiece) {
  // Below 1/4 the constant 1 is held as the 20-bit number just below it and a tail, and the slope
  // -2/sqrt(pi) as a 20-bit head and a tail; the compensated sums round as that split has them.
  expect_cases({"Erfc_64f_A53"}, {{0x1.a8cb29c600c5cp-4, 0x1.c44c4f84b4bc9p-1},
                                  {0x1.794ffcb54ad3cp-3, 0x1.96c113f50e25p-1},
                                  {-0x1.2cb5b169f71d6p-4, 0x1.152b4ba9dafd5p+0},
                                  {-0x1.fc26a391fb40cp-3, 0x1.463ab3f8ceef2p+0}});
}

TEST(special, Erfc_CallersModes) {
  expect_cases({"Erfc_64f_A53"}, {{26.5}}, flushing);
  expect_cases({"Erfc_32f_A11"}, {{4.99523306}}, upward);
}

TEST(special, Erfc_Reports) {
  const std::vector<Values> x = {0.5, 27, inf, any_nan, -30, 1, 100, 2, 3, 27};
  const std::vector<Reported> reports = {
      {1, VmWarnUnderflow}, {6, VmWarnUnderflow}, {9, VmWarnUnderflow}};
  expect_reports({"Erfc_32f"}, x, reports, "ksErfc");
  expect_reports({"Erfc_64f"}, x, reports, "kdErfc");
}

}  // namespace
}  // namespace zelvm::test
