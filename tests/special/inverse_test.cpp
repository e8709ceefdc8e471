#include "tests/support/cases.h"
#include "tests/support/random.h"

namespace zelvm::test {
namespace {

// Both precisions of a function give the default NaN for these arguments, and quiet any other NaN.
void expect_outside_domain(const std::string& function, const std::vector<double>& arguments) {
  std::vector<Case> singles = {{bits(0x7F800123), bits(0x7FC00123)}};
  std::vector<Case> doubles = {{bits(0x7FF0000000000123), bits(0x7FF8000000000123)}};
  for (const double x : arguments) {
    singles.push_back({x, bits(0xFFC00000), VmWarnDomain});
    doubles.push_back({x, bits(0xFFF8000000000000), VmWarnDomain});
  }
  expect_cases({function + "_32f"}, singles);
  expect_cases({function + "_64f"}, doubles);
}

// How many of `samples` results in (low, high) a mode raises above, and lowers below, the results
// to nearest.
std::pair<int, int> moved_by(const std::string& name, const Mode& mode, double low, double high) {
  constexpr int samples = 2000;
  const Export& e = *exports_named(name).at(0);
  Random random(13);
  std::vector<Point> points;
  for (int k = 0; k < samples; ++k)
    points.push_back({e.shape.precision.round(random.uniform(low, high))});
  Batch nearest(e.shape, points), directed(e.shape, points);
  nearest.call(e.call);
  {
    const InMode in(mode);
    directed.call(e.call);
  }
  int raised = 0, lowered = 0;
  for (int k = 0; k < samples; ++k) {
    raised += directed.result(k, 0) > nearest.result(k, 0);
    lowered += directed.result(k, 0) < nearest.result(k, 0);
  }
  return {raised, lowered};
}

TEST(special, ErfInv_SpecialValues) {
  const std::vector<Case> cases = {
      {0.0, 0.0}, {-0.0, -0.0}, {1, inf, VmWarnPole}, {-1, -inf, VmWarnPole}};
  expect_cases({"ErfInv_32f", "ErfInv_64f"}, cases);
  expect_outside_domain("ErfInv", {1 + 0x1p-23, -1.5, inf, -inf});
  expect_reports({"ErfInv_32f", "ErfInv_64f"}, {0.5, 1, 0.25, 2, -1},
                 {{1, VmWarnPole}, {3, VmWarnDomain}, {4, VmWarnPole}}, "");
}

TEST(special, ErfInv_TinyArguments) {
  expect_cases({"ErfInv_32f"}, {{-0x1p-149, -0x1p-149}, {0x1p-25, 2.641162133443231e-08}});
  expect_cases({"ErfInv_64f"}, {{-0x1p-1074, -0x1p-1074}, {1e-310, 8.8622692545277e-311}});
  expect_cases({"ErfInv_64f_A53", "ErfInv_64f_A50"}, {{1e-300, 8.86226925452758e-301}});
  expect_cases({"ErfInv_64f_A26"}, {{1e-300, 8.862269254527582e-301}});
  // Rounding carries this result out of the subnormals.
  expect_cases({"ErfInv_64f_A53", "ErfInv_64f_A50"}, {{2.5107269871883538e-308, 0x1p-1022}},
               upward);
}

// The polynomials of the pieces nearest 1 - |x| = 1 and 1 - |x| = 2^-53 have given coefficients.
TEST(special, ErfInv_GivenPieces) {
  const std::vector<Case> cases = {
      {0.01, 0x1.22680c94490c2p-7},
      {-0.03, -0x1.b3b3711bde4a7p-6},
      {0.001, 0x1.d0a36542c711fp-11},
      {0x1.fffffffffffffp-1, 0x1.7744f8f4fba5cp+2},
      {-0x1.fffffffffffffp-1, -0x1.7744f8f4fba5cp+2},
  };
  expect_cases({"ErfInv_64f_A26"}, cases);
}

// The single-precision low-accuracy piece at the least y, 2^-24 <= y < 1.125 * 2^-24, has a given
// cubic in r, 3.824836015701294 - 0.11920057982206345 r + 0.05443853512406349 r^2
// - 0.03370357304811478 r^3, so every result in it follows from these four: here at y = 2^-24
// (r = -1/16), and at two y whose results lie so near a rounding boundary that the last two
// coefficients decide them.
TEST(special, InverseErf_GivenLeastPiece) {
  expect_cases({"ErfInv_32f_A21"}, {{0x1.fffffep-1, 3.8325066566467285}});
  expect_cases({"ErfcInv_32f_A21"}, {{0x1.0005e4p-24, 0x1.ea8f34p+1}});
  // sqrt(2) times each coefficient, rounded.
  expect_cases({"CdfNormInv_32f_A21"}, {{0x1.004546p-25, -0x1.5adde6p+2}});
}

TEST(special, ErfcInv_SpecialValues) {
  const std::vector<Case> cases = {
      {1, -0.0}, {0.0, inf, VmWarnPole}, {-0.0, inf, VmWarnPole}, {2, -inf, VmWarnPole}};
  expect_cases({"ErfcInv_32f", "ErfcInv_64f"}, cases);
  expect_outside_domain("ErfcInv", {2 + 0x1p-22, -0x1p-149, inf, -inf});

  const std::vector<Values> x = {0.0, -1, 0.5, 2};
  const std::vector<Reported> reports = {{0, VmWarnPole}, {1, VmWarnDomain}, {3, VmWarnPole}};
  expect_reports({"ErfcInv_32f"}, x, reports, "ksErfcInv");
  expect_reports({"ErfcInv_64f"}, x, reports, "kdErfcInv");
}

TEST(special, CdfNormInv_SpecialValues) {
  const std::vector<Case> cases = {
      {0.5, 0.0}, {0.0, -inf, VmWarnPole}, {-0.0, -inf, VmWarnPole}, {1, inf, VmWarnPole}};
  expect_cases({"CdfNormInv_32f", "CdfNormInv_64f"}, cases);
  expect_outside_domain("CdfNormInv", {1 + 0x1p-23, -0x1p-149, inf, -inf});

  const std::vector<Values> p = {0.0, 1, 0.5, -1};
  const std::vector<Reported> reports = {{0, VmWarnPole}, {1, VmWarnPole}, {3, VmWarnDomain}};
  expect_reports({"CdfNormInv_32f"}, p, reports, "ksCdfNormInv");
  expect_reports({"CdfNormInv_64f"}, p, reports, "kdCdfNormInv");
}

// Phi^-1 has the tables of erfinv times sqrt(2): each coefficient rounded once more, and each head
// and tail split afresh from sqrt(2) times their sum. At the middle of a piece the offset is 0, so
// the result is the constant coefficient times u - 1, and follows from erfinv's coefficient, named
// with each case.
TEST(special, CdfNormInv_ErfInvTablesTimesRootTwo) {
  // erfinv's own: 0.8871351803645123 at y = 0.9375, and so sqrt(2) times it.
  expect_cases({"ErfInv_64f_A50"}, {{0.0625, 0.8871351803645123 * 0x1p-4}});
  expect_cases({"CdfNormInv_64f_A53", "CdfNormInv_64f_A50"}, {{0.46875, -0x1.412d5fc4a071ap-4}});
  // erfinv's head and tail 5.853673100471497 + 5.568151370187853e-09, at y = 1.125 * 2^-53.
  expect_cases({"CdfNormInv_64f_A53"}, {{0x1.2p-54, -0x1.08e831756f47fp+3}});
  // 0.8862835760655767 at y = 0.984375.
  expect_cases({"CdfNormInv_64f_A26"}, {{0.4921875, -0x1.40de721f43708p-6}});
  // 0.886311948299408 at y = 0.984375 and 3.828643560409546 at y = 1.03125 * 2^-24.
  expect_cases({"CdfNormInv_32f_A11"}, {{0.4921875, -0x1.40e114p-6}, {0x1.08p-25, -0x1.5a877cp+2}});
  // 3.824836015701294 at y = 1.0625 * 2^-24.
  expect_cases({"CdfNormInv_32f_A21"}, {{0x1.1p-25, -0x1.5a2f42p+2}});
}

// High accuracy rounds its result last, so a directed mode moves about half of the results by one
// place, all the way that it points.
TEST(special, ErfInv_ErfcInv_DirectedRounding) {
  const struct {
    std::string name;
    double low, high;
  } ranges[] = {{"ErfcInv_64f_A53", 0.02, 0.49}, {"ErfcInv_64f_A53", 1.51, 1.98},
                {"ErfcInv_32f_A24", 0.02, 0.49}, {"ErfcInv_32f_A24", 1.51, 1.98},
                {"ErfInv_64f_A53", 0.51, 0.98},  {"ErfInv_64f_A53", -0.98, -0.51},
                {"ErfInv_32f_A24", 0.51, 0.98},  {"ErfInv_32f_A24", -0.98, -0.51}};
  for (const auto& [name, low, high] : ranges) {
    const auto [raised, not_lowered] = moved_by(name, upward, low, high);
    const auto [not_raised, lowered] = moved_by(name, downward, low, high);
    const std::string where =
        name + " in (" + std::to_string(low) + ", " + std::to_string(high) + ")";
    EXPECT_GT(raised, 600) << where;
    EXPECT_EQ(not_lowered, 0) << where;
    EXPECT_EQ(not_raised, 0) << where;
    EXPECT_GT(lowered, 600) << where;
  }
}

// Denormals-are-zero must not hide a subnormal argument from the far tail.
TEST(special, ErfcInv_CdfNormInv_SubnormalArguments) {
  for (const Mode& mode : {to_nearest, flushing}) {
    expect_cases({"ErfcInv_32f"}, {{1e-40, 9.4487896}}, mode);
    expect_cases({"CdfNormInv_32f"}, {{1e-40, -13.3109217}}, mode);
    expect_cases({"ErfcInv_64f"}, {{0x1p-1074, 27.213293210812949}}, mode);
    expect_cases({"CdfNormInv_64f"}, {{0x1p-1074, -38.467405617144344}}, mode);
  }
}

}  // namespace
}  // namespace zelvm::test
