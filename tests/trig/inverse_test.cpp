/*
 * Checks the inverse trigonometric exports against tables of arguments, expected results and
 * statuses, mostly at places where a kernel has to branch: domain ends, signed zeros, infinities,
 * NaNs and extreme exponents. One test instead recomputes the high-accuracy arcsine step by step
 * in plain double arithmetic and demands equal bits. The two-argument angles share one table,
 * which a helper feeds to both argument orders.
 */
#include <bit>
#include <numbers>

#include "tests/support/cases.h"
#include "tests/support/estimates.h"

namespace zelvm::test {
namespace {

constexpr double pi = std::numbers::pi;

TEST(trig, AsinAcos_EndsOfTheDomain) {
  expect_cases({"Asin_32f", "Asin_64f"},
               {{0.0, 0.0}, {-0.0, -0.0}, {0x1p-140, 0x1p-140}, {1, pi / 2}, {-1, -pi / 2}});
  expect_cases({"Acos_32f", "Acos_64f"}, {{0.0, pi / 2}, {-0.0, pi / 2}, {1, 0.0}, {-1, pi}});
  // The first argument is 1 + 2^-23, the next single above 1, so the domain must end exactly at 1.
  // The double cases below use 1 + 2^-52 in the same way.
  expect_cases({"Asin_32f", "Acos_32f"}, {{0x1.000002p0, bits(0xFFC00000), VmWarnDomain},
                                          {-inf, bits(0xFFC00000), VmWarnDomain}});
  expect_cases({"Asin_64f", "Acos_64f"},
               {{-0x1.0000000000001p0, bits(0xFFF8000000000000), VmWarnDomain},
                {inf, bits(0xFFF8000000000000), VmWarnDomain}});
}

TEST(trig, AsinAcos_Nans) {
  // The quiet bit is clear. The A50 exports hand this NaN back unchanged, while the A53 ones set
  // the quiet bit and keep the payload 0x123, the arccosine with the sign set as well.
  constexpr Value signalling = bits(0x7FF0000000000123);
  expect_cases({"Asin_32f", "Acos_32f"}, {{bits(0xFF800123), bits(0xFF800123)}});
  expect_cases({"Asin_64f_A50", "Acos_64f_A50"}, {{signalling, signalling}});
  expect_cases({"Asin_64f_A53"}, {{signalling, bits(0x7FF8000000000123)}});
  expect_cases({"Acos_64f_A53"}, {{signalling, bits(0xFFF8000000000123)}});
}

TEST(trig, AsinAcos_Reports) {
  const std::vector<Values> x = {0.5, -2, 1, 3, any_nan, 0.1, 0.2, 0.3, inf};
  // The places of -2, 3 and infinity. The NaN at place 4 is passed on without a report, and place
  // 8 lies past the first eight elements.
  const std::vector<Reported> reports = {{1, VmWarnDomain}, {3, VmWarnDomain}, {8, VmWarnDomain}};
  expect_reports({"Asin_32f"}, x, reports, "ksAsin");
  expect_reports({"Asin_64f"}, x, reports, "kdAsin");
  expect_reports({"Acos_32f"}, x, reports, "ksAcos");
  expect_reports({"Acos_64f"}, x, reports, "kdAcos");
}

// Beyond one half the high-accuracy arcsine is pi/2 - 2 sqrt(w) (1 + P(w)), w = (1 - |x|) / 2, with
// -2 sqrt(w) = -sqrt(t) from the seed of t = 4w and a five-term series, as a head and a tail.
double outer_arcsine(double x) {
  static constexpr double p[] = {0x1.5555555555579p-3, 0x1.333333332dc42p-4, 0x1.6db6db724fe19p-5,
                                 0x1.f1c71a7cedd43p-6, 0x1.6e8be19f6199dp-6, 0x1.1c49bd43e63f7p-6,
                                 0x1.ca247eb6664e5p-7, 0x1.755bdefc292c9p-7, 0x1.622cb270118bp-7,
                                 0x1.d768b20a865acp-9, 0x1.6825c16316f03p-6, -0x1.5e9019191be85p-6,
                                 0x1.0d60d1986aec6p-5};
  // For |x| from one half to 1 the subtraction is exact, and so are the scalings. For x = 0.75, w
  // is 0.125 and t is 0.5, and the result is near 0.848.
  const double w = (1 - std::fabs(x)) * 0.5, t = 4 * w, y = -short_root_seed(t);
  // Clearing 32 bits leaves 21 significant ones, so the product with a seed of 21 bits fits a
  // double exactly. That makes `head` below free of rounding error.
  const double t_head = std::bit_cast<double>(std::bit_cast<std::uint64_t>(t) & ~0xFFFFFFFFULL);
  const double t_tail = t - t_head, y2 = y * y, e = (t_head * y2 - 1) + t_tail * y2;
  // `e` is t y^2 - 1, what the seed misses by, and this is the series of 1 / sqrt(1 + e) without
  // its leading 1. Hence t y (1 + s) is -sqrt(t).
  const double s = ((((-0.24609375 * e + 0.2734375) * e - 0.3125) * e + 0.375) * e - 0.5) * e;
  const double head = t_head * y, tail = (s * y) * t + t_tail * y;

  const double z2 = w * w;
  // Odd and even powers of w are summed apart, both in steps of w^2: p[0] belongs to w, p[1] to
  // w^2, and p[12] to w^13.
  double odd = p[12], even = p[11];
  for (int k = 10; k >= 0; k -= 2) odd = odd * z2 + p[k];
  for (int k = 9; k >= 1; k -= 2) even = even * z2 + p[k];
  const double rest = (odd * w + even * z2) * (head + tail);
  // The small constant is the part of pi/2 that a double cannot hold. The result is compared bit
  // for bit, so the order of these additions must stay as it is.
  const double r = (((0x1.1a62633145c07p-54 + tail) + rest) + (head + pi / 4)) + pi / 4;
  return std::signbit(x) ? -r : r;
}

TEST(trig, Asin_RootFromTheSeedOfTwentyOneBits) {
  // All lie beyond one half in magnitude, as outer_arcsine requires.
  for (const double x : {0.75, 0x1.0792341f79e9cp-1, 0x1.61ba7ba69d57fp-1, -0x1.bd65256a9bb79p-1,
                         0x1.e50953fc50e65p-1, 0x1.f8d9767a26a5cp-1, -0x1.fffffffffffffp-1}) {
    double result;
    ASSERT_EQ(zelsAsin_64f_A53(&x, &result, 1), VmOk);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(result), std::bit_cast<std::uint64_t>(outer_arcsine(x)))
        << x;
  }
}

TEST(trig, Atan_SpecialValues) {
  expect_cases({"Atan_32f", "Atan_64f"},
               {{0.0, 0.0}, {-0.0, -0.0}, {inf, pi / 2}, {-inf, -pi / 2}});
  // A signalling NaN comes back with its quiet bit set, its sign and payload kept; a quiet one
  // comes back as it was.
  expect_cases({"Atan_32f"},
               {{bits(0x7F800123), bits(0x7FC00123)}, {bits(0xFFC00123), bits(0xFFC00123)}});
  expect_cases({"Atan_64f"}, {{bits(0x7FF0000000000123), bits(0x7FF8000000000123)},
                              {bits(0xFFF8000000000123), bits(0xFFF8000000000123)}});
}

// The cases are (y, x) for Atan2, and are turned round for Arg.
void expect_angles(const std::string& bits, std::vector<Case> cases,
                   const Mode& mode = to_nearest) {
  expect_cases({"Atan2_" + bits + "f"}, cases, mode);
  // Arg takes the real part, x, first. The swap works on this function's own copy, after Atan2 has
  // used it, and the expected angle stays the same.
  for (Case& c : cases) std::swap(c.arguments.list[0], c.arguments.list[1]);
  expect_cases({"Arg_" + bits + "fc"}, cases, mode);
}

TEST(trig, Atan2Arg_SpecialValues) {
  for (const char* bits : {"32", "64"}) {
    // The result takes the sign of y, even when y is zero: (-0.0, -2) gives -pi, not pi.
    for (const double s : {1, -1}) {
      expect_angles(bits, {
                              {{s * 0.0, 0.0}, s * 0.0},
                              {{s * 0.0, -0.0}, s * pi},
                              {{s * 0.0, 2}, s * 0.0},
                              {{s * 0.0, -2}, s * pi},
                              {{s, -0.0}, s * pi / 2},
                              {{s, inf}, s * 0.0},
                              {{s, -inf}, s * pi},
                              {{s * inf, -2}, s * pi / 2},
                              {{s * inf, inf}, s * pi / 4},
                              {{s * inf, -inf}, s * 3 * pi / 4},
                              {{s, any_nan}, any_nan},
                              {{any_nan, s * inf}, any_nan},
                          });
    }
  }
}

TEST(trig, Atan2Arg_NothingUnderflowsOnTheWay) {
  expect_angles("64", {{{6.2711144944997177e-296, 1668603063220.3279}}});
  // The quotient is about 1.37 * 2^-127, subnormal in single precision. An arctangent this small
  // equals its argument, so the quotient is the expected result.
  expect_cases({"Atan2_32f_A24"},
               {{{0x1.8c3348p-107, 0x1.21a98ap20}, 0x1.8c3348p-107 / 0x1.21a98ap20}});
  expect_angles("32", {{{0x1.666666p-125, 0x1.19999ap-125}}}, flushing);
  // Both arguments are subnormal singles with a ratio of 2, and atan(2) is 1.1071. Taking them as
  // zeros would lose that ratio, even though the mode flushes.
  expect_angles("32", {{{0x1p-140, 0x1p-141}, 1.1071487177940904}}, flushing);
  expect_angles("64", {{{0x1.6666666666666p-1020, 0x1.199999999999ap-1020}}, {{1e77, 1.1e77}}},
                flushing);
}

}  // namespace
}  // namespace zelvm::test
