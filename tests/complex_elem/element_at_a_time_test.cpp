/*
 * Tests the complex elementary functions at special values, near hard arguments, and for the
 * warnings and processor flags they leave. expect_grid judges a function over a grid of special
 * parts, with exact results computed once and applied to both widths, and hands the cells with a
 * chosen answer to expect_cases. The remaining tests list their arguments directly: expected
 * values and statuses go through expect_cases, positions of warnings in a run through
 * expect_reports. The last test calls the exports itself, because it has to read the flags
 * straight after the call.
 */
#include <algorithm>

#include "tests/support/cases.h"
#include "tests/support/judge.h"

namespace zelvm::test {
namespace {

// Expands each function into both widths without an accuracy suffix: {"Sinh", "Cosh"} becomes
// Sinh_32fc, Sinh_64fc, Cosh_32fc and Cosh_64fc.
std::vector<std::string> complex_exports(std::initializer_list<std::string> functions) {
  std::vector<std::string> names;
  for (const std::string& f : functions) names.insert(names.end(), {f + "_32fc", f + "_64fc"});
  return names;
}

// Every pair of these parts, which takes in both sides of every cut and the branch points. MPC is
// the judge, but for the `chosen` cells, where libraries are free to differ.
void expect_grid(const std::string& function, const std::vector<Case>& chosen = {}) {
  // Eleven parts make 121 points. The finite ones are exact in a float too, which lets both widths
  // share one set of exact results.
  constexpr double parts[] = {0.0, -0.0, 0.5, -0.5, 1, -1, 2, -2, inf, -inf, NAN};
  // Bits are compared because == would treat 0.0 and -0.0 as the same and would never match a NaN.
  const auto same = [](const Value& a, double b) {
    return binary64.bits_of(a.number) == binary64.bits_of(b);
  };
  std::vector<Point> points;
  for (const double x : parts) {
    for (const double y : parts) {
      const auto is_here = [&](const Case& c) {
        return same(c.arguments.list[0], x) && same(c.arguments.list[1], y);
      };
      // A chosen cell is left out of the judged points, so its arguments must match a pair of
      // parts bit for bit. Otherwise the judge would still rule on the point it was meant to
      // replace.
      if (std::ranges::none_of(chosen, is_here)) points.push_back({x, y});
    }
  }
  const Entry& entry = entry_of(*exports_named(function + "_64fc").at(0));
  // The results are in the order of `points`, and the judge receives the two lists side by side.
  std::vector<Exact> exact;
  for (const Point& point : points) exact.push_back(exact_results(entry, point, to_nearest));

  for (const std::string& name : {function + "_32fc_A24", function + "_64fc_A53"}) {
    const Export& e = *exports_named(name).at(0);
    const Judge judge(e, to_nearest);
    const Verdict worst = judge.worst(points, exact);
    EXPECT_TRUE(worst.passes()) << judge.describe(worst);
    // The whole grid, poles and infinities included, has to run without a warning. The chosen
    // cells are not part of this batch and are checked separately below.
    EXPECT_EQ(Batch(e.shape, points).call(e.call), VmOk) << name;
    expect_cases({name}, chosen);
  }
}

TEST(complex_elem, Log10_SpecialValues) { expect_grid("Log10"); }

TEST(complex_elem, Hyperbolic_SpecialValues) {
  expect_grid("Sinh");
  // For a zero beside a NaN the C standard leaves the sign of the imaginary zero open, and for two
  // infinities the sign of the real part. These cells pin the signs that are expected here.
  expect_grid("Cosh", {
                          {{0.0, NAN}, {any_nan, -0.0}},
                          {{-0.0, NAN}, {any_nan, 0.0}},
                          {{NAN, 0.0}, {any_nan, 0.0}},
                          {{NAN, -0.0}, {any_nan, -0.0}},
                          {{inf, -inf}, {inf, any_nan}},
                          {{-inf, inf}, {inf, any_nan}},
                      });
  expect_grid("Tanh", {{{0.0, NAN}, any_nan}, {{0.0, inf}, any_nan}});
}

TEST(complex_elem, Circular_SpecialValues) {
  expect_grid("Sin");
  // Since cos(z) = cosh(iz), the point (inf, inf) corresponds to (-inf, inf) for Cosh, and (-inf,
  // -inf) to (inf, -inf). Those are the same two infinite cells chosen there.
  expect_grid("Cos", {{{inf, inf}, {inf, any_nan}}, {{-inf, -inf}, {inf, any_nan}}});
  expect_grid("Tan");
}

TEST(complex_elem, Inverse_SpecialValues) {
  expect_grid("Asinh");
  expect_grid("Acosh", {{{0.0, NAN}, any_nan}});
  expect_grid("Atanh");
  // With an infinity beside a NaN the imaginary part has a known size but no natural sign. Asin is
  // expected to give -inf and Acos +inf, whichever infinity comes in.
  expect_grid("Asin", {{{inf, NAN}, {any_nan, -inf}}, {{-inf, NAN}, {any_nan, -inf}}});
  expect_grid("Acos", {{{inf, NAN}, {any_nan, inf}}, {{-inf, NAN}, {any_nan, inf}}});
  expect_grid("Atan", {{{inf, NAN}, {M_PI_2, -0.0}}, {{-inf, NAN}, {-M_PI_2, -0.0}}});
}

TEST(complex_elem, Log10_NearTheUnitCircle) {
  // The real part is half the logarithm of x^2 + y^2, which is almost 1 here, so the leading
  // digits cancel. In the first case x^2 falls short of 1 by about 2.4e-12 and y^2 makes up nearly
  // all of it; in the last, 1e-300 vanishes if it is added to 1 in double precision.
  expect_cases({"Log10_64fc"}, {
                                   {{0.99999999999879918, 1.549720764159691e-6}},
                                   {{0.6, 0.8}},
                                   {{0.70710678118654746, 0.70710678118654746}},
                                   {{1, 1e-150}},
                               });
}

TEST(complex_elem, Pow_SpecialValues) {
  // The sign of the imaginary zero chooses the side of the cut: the root of -4 is 2i from above
  // and -2i from below. Its real part is a rounding residue, so closeness is all that is asked.
  expect_cases(complex_exports({"Pow", "Powx"}), {
                                                     {{0.0, 0.0, 2, 0.0}, {0.0, 0.0}},
                                                     {{0.0, 0.0, -2, 0.0}, {inf, any_nan}},
                                                     {{0.0, 0.0, 0.0, 0.0}, any_nan},
                                                     {{3, 4, 0.0, 0.0}, {1, 0.0}},
                                                     {{2, 0.0, -inf, 0.0}, {0.0, 0.0}},
                                                     {{inf, 1, -1, 1}, {0.0, 0.0}},
                                                     {{1, 0.0, any_nan, 0.0}, any_nan},
                                                     {{-4, 0.0, 0.5, 0.0}, {accurate, 2}},
                                                     {{-4, -0.0, 0.5, 0.0}, {accurate, -2}},
                                                 });
}

TEST(complex_elem, Pow_KeepsTheLogarithmInFull) {
  // The exponent magnifies any error in the logarithm. For 10^300 the exponential's argument is
  // about 690.8, so a logarithm rounded to 53 bits could spoil the last nine or ten bits of the
  // result.
  expect_cases({"Pow_64fc", "Powx_64fc"},
               {
                   {{2, 0.0, 3, 0.0}, {8, 0.0}},
                   {{10, 0.0, 300, 0.0}, {1e300, 0.0}},
                   {{-10, 1, 1e308, 1e308}, {-0.0, -0.0}},  // the signs are chance
               });
}

TEST(complex_elem, Overflow_NeedsFiniteNonzeroParts) {
  // At 3000 + 2i the cosine of 2 is negative, which turns the real part to -inf. A zero imaginary
  // argument gives an infinite result too, but without a warning.
  expect_cases(complex_exports({"Sinh", "Cosh"}), {
                                                      {{1000, 1}, {inf, inf}, VmWarnOverflow},
                                                      {{3000, 2}, {-inf, inf}, VmWarnOverflow},
                                                      {{1000, 0.0}, {inf, 0.0}},
                                                  });
  expect_cases(complex_exports({"Sin", "Cos"}),
               {{{1, 1000}, accurate, VmWarnOverflow}, {{0.0, 1000}, accurate}});
  expect_cases(complex_exports({"Pow", "Powx"}), {
                                                     {{10, 1, 400, 2}, accurate, VmWarnOverflow},
                                                     {{10, 1, 400, 0.0}, accurate},
                                                     {{10, 0.0, 1e30, 0.0}, {inf, 0.0}},
                                                 });
  // Here only the narrowing overflows, and there only one part.
  expect_cases({"Sinh_32fc"}, {{{100, 1}, {inf, inf}, VmWarnOverflow}});
  // cosh(1000) is about 1e434 and overflows, while the imaginary part, about 1e434 * 1e-300 =
  // 1e134, stays finite. One overflowing part is enough for the warning.
  expect_cases({"Cosh_64fc"}, {{{1000, 1e-300}, {inf, accurate}, VmWarnOverflow}});
  // The largest number times cos y would be no bound at all.
  expect_cases({"Cosh_64fc"}, {{{3000, 1.5}, {inf, inf}, VmWarnOverflow}}, toward_zero);
}

TEST(complex_elem, Overflow_Reports) {
  // The infinite argument at position 2 yields infinities without overflow, so reports are due at
  // positions 1 and 3 only.
  expect_reports(complex_exports({"Sinh"}), {{1, 1}, {1000, 1}, {inf, 1}, {-1000, 2}, {1, 1}},
                 {{1, VmWarnOverflow}, {3, VmWarnOverflow}}, "");
}

TEST(complex_elem, Flags_StayRaised) {
  // The values are the positions of the exception flags in MXCSR, so they can be compared directly
  // with what is read from the register.
  enum : std::uint32_t { invalid = 1, denormal = 2, pole = 4, overflow = 8, underflow = 16 };
  const struct {
    const char* name;
    Point z;
    // These are the flags expected after the call, which need not match the mathematics: sinh(1000
    // + i) overflows but is listed with none, while 3000 + i is listed with overflow.
    std::uint32_t flags;
  } cases[] = {
      {"Sinh_64fc_A53", {1000, 1}, 0},
      {"Sinh_64fc_A53", {3000, 1}, overflow | mxcsr::inexact},
      {"Sinh_64fc_A53", {0, 1}, mxcsr::inexact},
      {"Sinh_64fc_A53", {0, inf}, invalid},
      {"Sinh_64fc_A53", {1e-310, 1}, underflow | mxcsr::inexact},
      {"Sinh_32fc_A24", {0x1p-140, 0}, underflow | mxcsr::inexact},
      {"Tanh_64fc_A53", {600, 1}, underflow | mxcsr::inexact},
      {"Tanh_64fc_A53", {600, 0}, mxcsr::inexact},
      {"Tanh_64fc_A53", {inf, 1}, 0},
      {"Log10_64fc_A53", {0, 0}, pole},
      {"Log10_64fc_A53", {NAN, 1}, 0},
      {"Atanh_64fc_A53", {1, 0}, pole},
      {"Asinh_64fc_A53", {0, 2}, mxcsr::inexact},
      {"Acos_64fc_A53", {2, 0}, 0},
  };
  for (const auto& [name, z, flags] : cases) {
    const Export& e = *exports_named(name).at(0);
    Batch batch(e.shape, std::vector{z});
    const InMode in(to_nearest);
    batch.call(e.call);
    // The register is read before anything else is computed, since the comparison and its message
    // could raise flags of their own. The denormal flag is masked out and so is not tested.
    const std::uint32_t raised = mxcsr::read() & mxcsr::flags & ~denormal;
    EXPECT_EQ(raised, flags) << name << "(" << describe(z, e.shape) << ")";
  }
}

}  // namespace
}  // namespace zelvm::test
