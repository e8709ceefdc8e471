/*
 * Checks sine, cosine, their pair, tangent and CIS on special values, on arguments that are hard
 * to reduce by multiples of pi/2, under directed rounding, and for what the error hooks are told.
 * Most tests run one table over a list of export names, so a name added to `singles` or `doubles`
 * must meet every table that uses the list. CIS is named separately, because its result is complex
 * and its infinities bring no warning.
 */
#include "tests/support/cases.h"

namespace zelvm::test {
namespace {

constexpr Value default_nan32 = bits(0xFFC00000);
constexpr Value default_nan64 = bits(0xFFF8000000000000);

const std::vector<std::string> singles = {"Sin_32f", "Cos_32f", "SinCos_32f", "Tan_32f"};
const std::vector<std::string> doubles = {"Sin_64f", "Cos_64f", "SinCos_64f", "Tan_64f"};

TEST(trig, Periodic_InfinitiesAndNans) {
  // Infinities give the default NaN and a warning. A NaN is only made quiet: 0xFFA00001 with bit
  // 0x00400000 set is 0xFFE00001.
  expect_cases(singles, {{inf, default_nan32, VmWarnDomain},
                         {-inf, default_nan32, VmWarnDomain},
                         {bits(0xFFA00001), bits(0xFFE00001)}});
  expect_cases(doubles, {{inf, default_nan64, VmWarnDomain},
                         {-inf, default_nan64, VmWarnDomain},
                         {bits(0x7FF4000000000001), bits(0x7FFC000000000001)}});
  expect_cases({"CIS_32fc"}, {{inf, default_nan32}, {any_nan, any_nan}});
  expect_cases({"CIS_64fc"}, {{-inf, default_nan64}, {any_nan, any_nan}});
}

TEST(trig, Periodic_ZerosAndSubnormals) {
  expect_cases({"Sin_32f", "Sin_64f", "Tan_32f", "Tan_64f"}, {{0.0, 0.0}, {-0.0, -0.0}});
  // For so small an argument the cubic term is far below the last place, so sine and tangent
  // return the argument itself.
  expect_cases({"Sin_32f", "Sin_64f", "Tan_32f"}, {{-0x1p-140, -0x1p-140}});
  expect_cases({"Sin_64f", "Tan_64f_A53"}, {{0x1p-1074, 0x1p-1074}});
  expect_cases({"Cos_32f_A24", "Cos_32f_A21", "Cos_64f"}, {{0.0, 1}, {-0.0, 1}});
  expect_cases({"SinCos"}, {{0.0, {0.0, 1}}, {-0.0, {-0.0, 1}}});
  // CIS gives the cosine first, SinCos the sine first, so the signed zero changes place.
  expect_cases({"CIS"}, {{0.0, {1, 0.0}}, {-0.0, {1, -0.0}}});
}

TEST(trig, Periodic_HardReductions) {
  const std::vector<Case> cases = {
      {0x1.6ac5b262ca1ffp849},   // the nearest of all to a multiple of pi/2
      {91553.863907240549},      // the hardest for the scalar core's own reduction
      {0x1.6c6cbc45dc8dep5},     // within 2^-60 of 29 pi/2
      {2.4825797793291928e114},  // its product with 4/pi has a very small integer part
      {1e22},
      {-0x1.fffffffffffffp1023},
  };
  expect_cases(doubles, cases);
  expect_cases({"CIS_64fc"}, cases);
  // Singles need their own cases, since rounding the doubles would move them off the hard spots.
  // 2023.18567 is close to 1288 pi/2 and 252.898209 to 161 pi/2, an even and an odd multiple.
  expect_cases(singles, {{2023.18567}, {252.898209}, {0x1.f37c8ap95}});
}

// Arguments that searches found with errors near the proven bounds, near odd multiples of pi/4
// where the result is just below 1 in magnitude; the worst, with its call, is kept with its
// exception.
TEST(trig, Tan_LargeErrors) {
  // This argument is close to -4443 pi/4.
  expect_cases({"Tan_64f_A53"}, {{-0x1.b430c4ef971ap+11}});
  expect_cases({"Tan_64f_A50"}, {{0x1.a429106360d2ep+16}, {-0x1.624f471b88488p+16}});
}

TEST(trig, Periodic_DirectedRoundingKeepsTheMultiple) {
  for (const Mode& mode : {upward, downward, toward_zero}) {
    for (const auto& names : {singles, doubles, {"CIS"}}) {
      // Rounding a quotient to a whole multiple in these modes can pick the wrong neighbour:
      // upward takes a tiny positive one to 1, downward a tiny negative one to -1.
      expect_cases(names, {{1e-10}, {-1e-20}, {1.5}, {1e30}}, mode);
    }
  }
}

TEST(trig, Periodic_Reports) {
  const std::vector<Values> x = {1, inf, any_nan, -inf, 2, 3, 1e30, 5, 6, 7, inf};
  // The places of the infinities. The NaN and the large but finite 1e30 are not reported.
  const std::vector<Reported> reports = {{1, VmWarnDomain}, {3, VmWarnDomain}, {10, VmWarnDomain}};
  // Exports grouped by the name they report, which several accuracies may share: A50 and A26 of
  // the double tangent both say dTan_LA.
  const std::pair<std::vector<std::string>, std::string> names[] = {
      {{"Sin_32f_A24"}, "sSin_HA"},
      {{"Sin_32f_A21"}, "sSin_LA"},
      {{"Sin_32f_A11"}, "sSin_A11"},
      {{"Sin_64f_A53", "Sin_64f_A50"}, "kdSin"},
      {{"Sin_64f_A26"}, "dSin_LA"},
      {{"Cos_32f_A24"}, "sCos_HA"},
      {{"Cos_32f_A21"}, "sCos_LA"},
      {{"Cos_32f_A11"}, "sCos_A11"},
      {{"Cos_64f_A53", "Cos_64f_A50"}, "kdCos"},
      {{"Cos_64f_A26"}, "dCos_LA"},
      {{"SinCos_32f_A24"}, "sSinCos_HA"},
      {{"SinCos_32f_A21"}, "sSinCos_LA"},
      {{"SinCos_32f_A11"}, "sSinCos_A11"},
      {{"SinCos_64f_A53"}, "kdSinCos"},
      {{"SinCos_64f_A50", "SinCos_64f_A26"}, "dSinCos_LA"},
      {{"Tan_32f_A24"}, "sTan_HA"},
      {{"Tan_32f_A21", "Tan_32f_A11"}, "sTan_LA"},
      {{"Tan_64f_A53"}, "dTan_HA"},
      {{"Tan_64f_A50", "Tan_64f_A26"}, "dTan_LA"},
  };
  for (const auto& [exports, name] : names) expect_reports(exports, x, reports, name);
  // The same infinities must leave the hooks uncalled here.
  expect_reports({"CIS"}, x, {}, "");
}

}  // namespace
}  // namespace zelvm::test
