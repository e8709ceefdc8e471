/*
 * Checks the complex exponential, logarithm and square root. Most tests hand tables of arguments
 * and expected results to expect_cases, some under a rounding or flushing mode. The others rebuild
 * a result step by step from a hardware-style estimate and compare bit patterns, so the order of
 * operations in the helpers is part of what they check. short_reciprocal feeds rough_argument for
 * the logarithm's angle, while head_of and inverse_root_excess serve the double-precision root.
 */
#include <xmmintrin.h>

#include <bit>
#include <numbers>

#include "tests/support/cases.h"
#include "tests/support/estimates.h"

namespace zelvm::test {
namespace {

constexpr Value nan = any_nan;
constexpr double pi = std::numbers::pi;

TEST(complex_elem, Exp_SpecialValues) {
  // The argument is a signalling NaN; the result has the quiet bit set and keeps the payload 0x23.
  expect_cases({"Exp_64fc"}, {{{1, bits(0x7FF0000000000023)}, bits(0x7FF8000000000023)}});
  // The parts are e^x cos y and e^x sin y. At y = 2 the cosine is negative and the sine positive,
  // which fixes the signs of the zeros at x = -1000 and of the infinities at x = 1000. A zero y
  // keeps a zero imaginary part even when e^x overflows, where a plain inf * 0 would give NaN.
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
  // e^-500 is about 7e-218, so y = 1e-100 gives a subnormal imaginary part near 7e-318, while y =
  // -1e-300 goes below the subnormals and leaves -0.
  expect_cases({"Exp_64fc"},
               {{{-500, 1e-100}}, {{1, -1e-310}}, {{-500, -1e-300}, {accurate, -0.0}}});
}

// Errors near the proven bound, where a factor's errors and the product's rounding line up.
TEST(complex_elem, Exp_LargeErrors) {
  expect_cases({"Exp_32fc"}, {{{83.852005, 2288.58667}}, {{-0x1.253bfcp-10, 0x1.e36da2p+11}}});
}

TEST(complex_elem, Exp_DirectedRounding) {
  expect_cases({"Exp_32fc", "Exp_64fc"}, {{{0.0, 1e-30}}}, upward);
  // This x lies just below ln(2^-126), so e^x is just under the smallest normal single and both
  // parts are subnormal.
  expect_cases({"Exp_32fc"}, {{{-87.3365478515625, 0.5}}}, downward);
}

TEST(complex_elem, Exp_Reports) {
  const Values plain = {1, 2}, huge = {1000, 1}, silent = {1000, 0.0};
  // Indices count from 0 and match the three places of huge. Element 2 also overflows, but its
  // zero imaginary part keeps it out of the reports.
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
  // The angle is about -2^-200, below single precision's smallest subnormal 2^-149, so only the
  // sign of y survives.
  expect_cases({"Ln_32fc"}, {{{0x1p100, -0x1p-100}, {accurate, -0.0}}});
  // Single precision copies the sign of y into the angle, so a zero angle keeps it downward too.
  expect_cases({"Ln_32fc"}, {{{0x1p100, 0x1p-60}, {accurate, 0.0}}}, downward);
}

TEST(complex_elem, Ln_NextToTheUnitCircle) {
  // Near the circle the real part is about (x^2 + y^2 - 1) / 2, and a sum rounded to double loses
  // it. For 0.6 and 0.8 that sum rounds to exactly 1 and would give 0. In the last row x^2 is 1 -
  // 2^-50 + 2^-102 and y^2 is 2^-50 - 2^-102 + 2^-156, so only 2^-156 is left above 1.
  expect_cases({"Ln_64fc"}, {
                                {{0.6, 0.8}, {2.2204460492503132e-17, accurate}},
                                {{-1, 0x1p-500}, {0x1p-1001, pi}},
                                {{1 - 0x1p-51, 0x1p-25 * (1 - 0x1p-53)}},
                            });
}

// The reciprocal estimate of the double-precision logarithm's argument, on this processor: the
// single-precision estimate of 1 plus the top 20 fraction bits of v, short of its last three fraction
// bits, under the exponent of 1/v.
double short_reciprocal(double v) {
  const auto high = static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(v) >> 32);
  // The shift lines up the 20 fraction bits with the top of a float's 23, the mask drops exponent
  // bits shifted along with them, and the OR puts g in [1, 2).
  const float g = std::bit_cast<float>(((high << 3) & 0x007FFFFF) | 0x3F800000);
  const auto estimate = std::bit_cast<std::uint32_t>(_mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(g))));
  // Works for positive normal v only, as the sign bit would enter the exponent; rough_argument
  // passes a magnitude. Subtracting the shifted bits of 1.0f may wrap, and the addition undoes it.
  // For v = 2.5, g is 1.25 and its estimate about 0.8; the added exponent word 0x3FE00000 stands
  // for 0.5, giving about 0.4.
  const std::uint32_t word = (estimate >> 3) - 0x07F00000 + (0x7FE00000 - (high & 0xFFF00000));
  return std::bit_cast<double>(std::uint64_t{word} << 32);
}

// The enhanced-performance argument of z, step by step: one quotient of the smaller part over the
// larger, from that estimate, and the odd series of atan in two chains of q^4.
double rough_argument(double x, double y) {
  static constexpr double odd[] = {
      0x1.ffffffeb5a845p-1, -0x1.55553391ce4c9p-2, 0x1.999069c08617cp-3, -0x1.2414862594647p-3,
      0x1.c0236e7018ba7p-4, -0x1.56fcd7489159ap-4, 0x1.d6ee2dace07afp-5, -0x1.f791909cb44c4p-6,
      0x1.5e36a8ced7474p-7, -0x1.c95b5ab286a02p-10};
  const double ax = std::fabs(x), ay = std::fabs(y);
  const bool steep = ay > ax;
  // Keeps the quotient within [-1, 1]. For a steep z, atan(ay / ax) = pi / 2 - atan(ax / ay),
  // hence the minus sign here and the pi / 2 added to a.
  const double n = steep ? -ax : ay, d = steep ? ay : ax;
  const double r = short_reciprocal(d), e = d * r - 1;
  // With d * r = 1 + e, 1 / d is r / (1 + e), taken here as r * (1 - e + e^2); the relative error
  // left is about e^3.
  const double q = n * (r + ((e - 1) * e) * r), q2 = q * q, q4 = q2 * q2;
  double o = odd[9], ev = odd[8];
  for (int k = 7; k >= 1; k -= 2) o = o * q4 + odd[k];
  for (int k = 6; k >= 0; k -= 2) ev = ev * q4 + odd[k];
  const double a = ((o * q2) + ev) * q + (steep ? pi / 2 : 0.0);
  // The sign bit, not a comparison with 0, picks the half-plane, so -0 counts as negative. For
  // -2.5 - 1.3i, a is about 0.48, folded about 2.66 and the result about -2.66.
  const double folded = std::signbit(x) ? -a + pi : a;
  return std::signbit(y) ? -folded : folded;
}

TEST(complex_elem, Ln_ArgumentFromTheShortReciprocal) {
  // Only the fifth element is steep; the signs of the others exercise both folds.
  const Cplx64 z[] = {{2.5, 1.3},
                      {-2.5, -1.3},
                      {0x1.93a351e5704e3p+0, 0x1.12f9f0d3e2ff9p+0},
                      {0x1.5ef74815f7b77p-3, 0x1.e4a91505c7bb6p-11},
                      {-0x1.24deba67173c6p+0, -0x1.5ba7c3cd94f8ap+0},
                      {0x1.be1c93c876128p+3, -0x1.b54ef90db0d2bp+1}};
  for (const Cplx64& element : z) {
    Cplx64 result;
    ASSERT_EQ(zelsLn_64fc_A26(&element, &result, 1), VmOk);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(result.im),
              std::bit_cast<std::uint64_t>(rough_argument(element.re, element.im)))
        << element.re << " + " << element.im << "i";
  }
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

double head_of(double v) {
  // Clearing the low 27 bits leaves 26 significant ones, so x - head_of(x) is exact.
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(v) & 0xFFFFFFFFF8000000);
}

// (1 + h)^(-1/2) - 1 to the fifth power, in two chains.
double inverse_root_excess(double h) {
  const double h2 = h * h;
  // The odd powers are in the first chain and the even ones in the second. Leaving out the 1 keeps
  // the small excess accurate: h = 0.01 gives about -0.0049628.
  return ((-0x1.f8p-3 * h2 - 0.3125) * h2 - 0.5) * h + (0x1.18p-2 * h2 + 0.375) * h2;
}

// When |x| is far above |y|, the real part of the root is sqrt |x|, from the seed of the head of x
// and one series.
TEST(complex_elem, Sqrt_RootFromTheSeedOfTwentyOneBits) {
  for (const double x : {3e20, 0x1.18a9e5bdab75p-56, 0x1.4cce53eefda92p+93, 0x1.c97e889bfd16p-74}) {
    const double head = head_of(x), tail = x - head, r = short_root_seed(head);
    // The argument of the series is x * r^2 - 1, summed from head and tail. Then r + c
    // approximates 1 / sqrt x, and x * (r + c) is the sum compared below, with the small terms
    // added first.
    const double c = inverse_root_excess((head * (r * r) - 1) + (r * r) * tail) * r;
    // y is x * 2^-130, which changes the real part by a relative 2^-263, far below its last place.
    const Cplx64 z = {x, 0x1p-100 * x * 0x1p-30};
    Cplx64 result;
    ASSERT_EQ(zelsSqrt_64fc_A53(&z, &result, 1), VmOk);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(result.re),
              std::bit_cast<std::uint64_t>((tail * r + x * c) + head * r))
        << x;
  }
}

// In single precision, with v = (|z| + |x|) / 2 in double precision, the parts are v and |y| / 2
// over the root of v, from the whole estimate and a two-term series.
TEST(complex_elem, Sqrt_RootFromTheWholeEstimate) {
  for (const Cplx32 z :
       {Cplx32{3, 4}, Cplx32{0x1.1a1bd8p-1F, 0x1.7b72e6p-1F},
        Cplx32{-0x1.ec5708p+0F, 0x1.0c8e46p+0F}, Cplx32{-0x1.c0600cp+0F, -0x1.6bdca6p-1F},
        Cplx32{0x1.92146ep+1F, -0x1.aaba72p+4F}}) {
    const double x = std::fabs(double{z.re}), y = z.im;
    // Squares of singles are exact in double and cannot overflow. For 3 + 4i, v = (5 + 3) / 2 = 4,
    // so the parts are 2 and 4 / 2 / 2 = 1.
    const double v = (std::sqrt(x * x + y * y) + x) * 0.5, r = whole_root_seed(v);
    const double e = (v * r) * r - 1;
    const double inverse = r + ((0x1.80011800e700dp-2 * e - 0x1.000050002fb02p-1) * e) * r;
    Cplx32 result;
    ASSERT_EQ(zelsSqrt_32fc_A24(&z, &result, 1), VmOk);
    const auto larger = static_cast<float>(v * inverse);
    const auto smaller = static_cast<float>(inverse * (std::fabs(y) * 0.5));
    // The larger part is the real one for positive x and the imaginary one for negative x. The
    // imaginary part is compared without its sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(result.re),
              std::bit_cast<std::uint32_t>(z.re > 0 ? larger : smaller));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(std::fabs(result.im)),
              std::bit_cast<std::uint32_t>(z.re > 0 ? smaller : larger))
        << z.re << " + " << z.im << "i";
  }
}

TEST(complex_elem, Sqrt_ExtremeParts) {
  expect_cases({"Sqrt_32fc"}, {{{1.5e38, 1.5e38}}, {{3.4e38, 3.4e38}}});
  // The first modulus exceeds the largest double although its root does not. For x far above |y|
  // the imaginary part is y / (2 sqrt x): 1e-310 / 4 in the third row, and about 4.2e-308, just
  // above the smallest normal, in the last.
  expect_cases({"Sqrt_64fc"}, {
                                  {{0x1.fffffffffffffp1023, 0x1.fffffffffffffp1023}},
                                  {{0x1p-1074, 0.0}, {0x1p-537, 0.0}},
                                  {{4, 1e-310}, {2, 1e-310 / 4}},
                                  {{-1, 0x1p-60}, {0x1p-61, 1}},
                                  {{4.3231279748993363e120, 1.7323837935804964e-247}},
                              });
  // The imaginary part is about 5e-155, a normal number, so flushing is no reason for a zero.
  expect_cases({"Sqrt_64fc"}, {{{1e308, 1}}}, flushing);
}

}  // namespace
}  // namespace zelvm::test
