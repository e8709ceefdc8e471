// Every departure from the promised accuracy. The texts are published in docs/accuracy.md.
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>

#include "tests/support/catalogue.h"

namespace zelvm::test {

// Of a complex operand.
static long double magnitude(const Point& x, int operand) {
  return std::hypot(static_cast<long double>(x[2 * operand]), x[2 * operand + 1]);
}

// The rounding errors of w ln z in Flt80 become relative errors of z^w.
static double complex_power_growth(const Point& x, const Precision& p) {
  const long double product =
      magnitude(x, 1) * std::abs(std::log(std::complex<long double>(x[0], x[1])));
  const long double g = std::min(product / 16, (magnitude(x, 1) + product) / 256);
  // The base 0 is among the arguments whose g is too large to leave a correct digit.
  return g < 0x1p52 ? 1 + std::ldexp(static_cast<double>(g), p.digits - 53) : INFINITY;
}

// Where the errors are made: the draws of the dense search.

Point erf_where_the_sum_passes_half(Random& random, const Precision&) {
  return {random.sign() * random.uniform(0.4769, 0.5)};
}

// Near (2k + 1) pi/4 the reduced argument is near +-pi/4, where the ratio is weakest, and the
// result near 1 in magnitude, where a unit below halves. The errors of the reduction grow with k.
// The multiples are drawn evenly up to the end of the fast range, beyond 10^5, and by their binade.
Point tangent_near_odd_quarter(Random& random, const Precision&) {
  constexpr long double quarter = std::numbers::pi_v<long double> / 4;
  const double last = 162974;  // (2k + 1) pi/4 < 128000
  double multiple = 0;
  switch (random.integer(0, 2)) {
    case 0:
      multiple = random.uniform(0, last);
      break;
    case 1:
      multiple = random.uniform(1e5 / quarter, last);
      break;
    default:
      multiple = random.magnitude(0, 17);
      break;
  }
  const long double odd = 2 * std::floor(multiple / 2) + 1;
  const long double offset = random.uniform(-1, 1) * std::ldexp(1.0L, -random.integer(1, 36));
  return {random.sign() * static_cast<double>(std::min<long double>(odd, last) * quarter + offset)};
}

Point tangent_in_fast_range(Random& random, const Precision&) {
  return {random.uniform(-128000, 128000) / (random.coin() ? 1 : 1 << random.integer(1, 16))};
}

// Up to the class's own limit on both sides of the region, to see where it ends. Toward 0.6 the
// quotient (1 + x) / (1 - x) nears 4, and the reduced argument of the logarithm nears 1, where the
// alternating terms are largest.
Point atanh_around_alternation(Random& random, const Precision&) {
  double a = 0;
  switch (random.integer(0, 2)) {
    case 0:
      a = random.uniform(0.5, 0.6);
      break;
    case 1:
      a = random.uniform(0.4, 0.7);
      break;
    default:
      a = 0.6 - random.magnitude(-40, -5);
      break;
  }
  return {random.sign() * a};
}

// Where the bound is made: w = (1 + x) / (1 - x) = 2^k (1 + f) with f between 0.98 and 0.986,
// where the polynomial's own error peaks and its roundings are largest; results just below 1,
// where the unit halves; and w just below 16, where f nears 1 again. The polynomial errs upward
// in the first and downward in the others, and both roundings of the quotient are made to err
// the same way: 1 + x is a tie (x ends in binary 11 or 01, rounding up or down to even), and w
// lies over a third of an ulp from (1 + x) / (1 - x).
Point atanh_where_errors_align(Random& random, const Precision&) {
  const int place = random.integer(0, 2);
  const bool up = place == 0;
  for (;;) {
    double a = place == 0   ? random.uniform(0.5970, 0.5978)
               : place == 1 ? random.uniform(0.755, 0.761594)
                            : random.uniform(0.8818, 0.882352);
    a = std::bit_cast<double>((std::bit_cast<std::uint64_t>(a) & ~std::uint64_t{3}) | (up ? 3 : 1));
    const double s = 1 + a, w = s / (1 - a);
    const long double rounded_by = w - static_cast<long double>(s) / (1 - a);
    if ((up ? rounded_by : -rounded_by) > (std::nextafter(w, INFINITY) - w) / 3) {
      return {random.sign() * a};
    }
  }
}

// Folded slopes t = min(|y|, |x|) / max(|y|, |x|) anywhere in [0, 1], near 1, and tiny, at any
// moderate size; y and x at random sides and in either order.
Point angle_of_any_slope(Random& random, const Precision&) {
  const double run = random.magnitude(-250, 250);
  double t = random.uniform(0, 1);
  switch (random.integer(0, 3)) {
    case 0:
      t = 1 - random.magnitude(-53, -1);
      break;
    case 1:
      t = random.magnitude(-60, -1);
      break;
    default:
      break;
  }
  const double rise = random.sign() * run * t;
  return random.coin() ? Point{rise, random.sign() * run} : Point{random.sign() * run, rise};
}

// Bases just off 1 and exponents beyond 2^19 that carry the result to the ends of the range, where
// the logarithm's error is magnified most. The reduced argument is largest at the edges of the
// table's first rows, 1 + 2^-11 above 1 and 1 - 2^-12 below it.
Point power_near_one(Random& random, const Precision&) {
  double base = 0;
  switch (random.integer(0, 2)) {
    case 0: {
      const double edge = random.coin() ? 1 + 0x1p-11 : 1 - 0x1p-12;
      base = edge * (1 + random.sign() * random.magnitude(-52, -12));
      break;
    }
    default: {
      const int binade = random.coin() ? -11 : random.integer(-20, -8);
      base = 1 + random.sign() * random.magnitude(binade, binade);
      break;
    }
  }
  constexpr double top = 709.78;      // ln of the largest number
  constexpr double bottom = -708.39;  // ln of the least normal number
  double logarithm = 0;
  switch (random.integer(0, 3)) {
    case 0:
      logarithm = top - random.uniform(0, 1.4);
      break;
    case 1:
      logarithm = bottom + random.uniform(0, 1.4);
      break;
    case 2:
      logarithm = random.uniform(600, top);
      break;
    default:
      logarithm = random.uniform(-745, top);
      break;
  }
  return {base, logarithm / std::log(base)};
}

// Where the logarithm is weakest: x just above 1 + 2^-11, where the reduced argument is largest, or
// a little below, where the series' roundings step up a binade; and y that carries the result just
// below a power of two near either end of the range, where an ulp is smallest beside it.
Point power_where_the_logarithm_is_weakest(Random& random, const Precision&) {
  const double base = random.coin() ? 1 + 0x1p-11 * (1 + random.uniform(0, 0x1p-4))
                                    : 1 + random.uniform(0x1.9p-12, 0x1p-11);
  const double top = random.coin() ? 1024 : -1021;
  const double z = top - random.uniform(0, 1) * std::ldexp(1, -random.integer(8, 30));
  return {base, z / std::log2(base)};
}

Point cosh_at_any_scale(Random& random, const Precision&) {
  return {random.sign() * random.uniform(0, 710.4) / (1 << random.integer(0, 12))};
}

// e^x (cos y + i sin y): both parts near their own zeros as well.
Point complex_exp_anywhere(Random& random, const Precision&) {
  const double x = random.uniform(-103, 88.72);
  const double quarter_turns = std::floor(random.uniform(0, 1 << random.integer(1, 14)));
  const double y = random.coin()
                       ? random.uniform(-1, 1) * (1 << random.integer(0, 20))
                       : quarter_turns * std::numbers::pi / 2 +
                             random.uniform(-1, 1) * std::ldexp(1, -random.integer(1, 20));
  return {x, random.sign() * y};
}

// Where the single-precision exponential errs most: y less its multiple of pi/2 just above a power
// of two, where the sine's polynomial takes three roundings, and x that puts the part just below a
// power of two, where rounding the product may cross into the binade above.
Point complex_exp_aligned(Random& random, const Precision&) {
  const int k = random.integer(1, 6366);
  const double rest = std::ldexp(1 + random.uniform(0, 1.0 / 16), -random.integer(1, 10));
  const float y = static_cast<float>(k * std::numbers::pi / 2 + random.sign() * rest);
  int exponent = 0;
  const double part = k % 2 != 0 ? std::cos(y) : std::sin(y);
  const double significand = 2 * std::frexp(std::abs(part), &exponent);
  const double x = std::log(2 / significand) - random.integer(0, 1) * std::numbers::ln2 -
                   random.uniform(0, 0x1p-20);
  return {x, random.sign() * y};
}

// Beyond the fast range: y of any size up to the largest single, which only the reduction by the
// digits of 4/pi takes, and x where the parts overflow or underflow.
Point complex_exp_beyond(Random& random, const Precision&) {
  const double x = random.coin() ? random.uniform(-104, 90) : random.uniform(-10, 10);
  const double y = std::min(random.magnitude(13, 127), 0x1.fffffep127);
  return {x, random.sign() * static_cast<float>(y)};
}

// Any significands, at sizes far from the ends of the range.
Point quotient_of_any_significands(Random& random, const Precision&) {
  return {random.sign() * random.magnitude(-40, 40), random.sign() * random.magnitude(-40, 40)};
}

const std::vector<Exception>& exceptions() {
  static const std::vector<Exception> all = {
      // Exponentials, logarithms and hyperbolic functions
      {
          .exports = {"Sinh_32f_A21"},
          .text = "Up to 4.2 ulp for |x| between 0.216 and 0.25, where the two exponentials begin "
                  "to be subtracted.",
          .where = [](const Point& x,
                      const Precision&) { return std::abs(x[0]) > 0.216 && std::abs(x[0]) < 0.25; },
          .limit = 4.2,
      },
      {
          .exports = {"Cosh_64f_A50"},
          .text = "Up to 4.66 ulp, where |x| less its multiple of ln2/128 nears -ln2/256 and the "
                  "result lies high in its binade: the short polynomial for e^r is off by up to "
                  "2.8 units of 2^-53 there, and a rounded table entry, the rounding of P + M "
                  "where M is about half a unit of P, and the last two sums add to it.",
          .limit = 4.66,
          .search = {cosh_at_any_scale},
          .worst_found = {{.export_name = "Cosh_64f_A50",
                           .call = {{0x1.2b22e688da95fp+4}},
                           .error = 4.643490}},
      },
      {
          .exports = {"Atanh_64f_A50"},
          .text = "Up to 7.28 ulp where (1 + |x|) / (1 - |x|) lies in [3.5, 4), [7, 7.4) or "
                  "[15.9, 16), that is for |x| from 5/9 to 0.6, from 0.75 to 0.762 and from "
                  "0.8816 to 15/17. There the quotient is 2^k (1 + f) with f near 1, or the "
                  "result is just below 1, and the roundings of the long alternating polynomial "
                  "for ln(1 + f) / 2 add up with its own error, with those of the quotient and "
                  "with that of k ln2 / 2.",
          .where =
              [](const Point& x, const Precision&) {
                const double a = std::abs(x[0]), w = (1 + a) / (1 - a);
                return (w >= 3.5 && w < 4) || (w >= 7 && w < 7.4) || (w >= 15.9 && w < 16);
              },
          .limit = 7.28,
          .search = {atanh_around_alternation, atanh_where_errors_align},
          .worst_found = {{.export_name = "Atanh_64f_A50",
                           .call = {{-0x1.31b63f53967cfp-1}},
                           .error = 6.038947},
                          {.export_name = "Atanh_64f_A50",
                           .call = {{-0x1.85e03ca31a131p-1}},
                           .error = 4.171671}},
      },

      // Reciprocals, square roots and magnitudes
      {.exports = {"Inv_32f_A21", "Div_32f_A21", "Sqrt_32f_A21", "InvSqrt_32f_A21", "Atan_32f_A21"},
       .text = "One Newton step on the processor's estimate leaves these just within 4 ulp where "
               "they were measured. A processor with other estimates may pass that limit.",
       .search = {quotient_of_any_significands}},
      {.exports = {"Div_32f_A21", "Div_32f_A11", "Pow3o2_32f_A21", "Pow3o2_32f_A11",
                   "Pow3o2_64f_A50", "Pow3o2_64f_A26"},
       .text = "A result within its own error of the largest number may be infinite.",
       .early_overflow = true},
      {.exports = {"Pow3o2_32f", "Pow3o2_64f"},
       .text = "The result for -0 may be -0.",
       .where = [](const Point& x, const Precision&) { return x[0] == 0 && std::signbit(x[0]); },
       .any_zero_sign = true},

      // General powers
      {
          .exports = {"Pow_64f_A53", "Powx_64f_A53"},
          .text = "Up to 1.43 ulp for exponents beyond 2^19 in magnitude. The logarithm of x is "
                  "found to within 2^-62.6 of itself, and y log2 x magnifies its error by up to "
                  "1024, most for x just above 1 + 2^-11 and results near 2^1024 or 2^-1021. "
                  "Results below 2^-1069 are the sum of two parts that are rounded apart, and may "
                  "pass 1 ulp by some 2^-49.",
          .where =
              [](const Point& x, const Precision&) {
                return std::abs(x[1]) > 0x1p19 ||
                       x[1] * std::log2(std::abs(static_cast<long double>(x[0]))) < -1069;
              },
          .limit = 1.43,
          .search = {power_near_one, power_where_the_logarithm_is_weakest},
          .worst_found = {{.export_name = "Pow_64f_A53",
                           .call = {{0x1.002001480258ap+0, -0x1.61e2510e66ba5p+20}},
                           .error = 1.301649},
                          {.export_name = "Powx_64f_A53",
                           .call = {{0x1.002001480258ap+0, -0x1.61e2510e66ba5p+20}},
                           .error = 1.301649}},
      },
      {.exports = {"Pow_64f_A53", "Pow_64f_A50", "Pow_64f_A26", "Powx_64f_A53", "Powx_64f_A50",
                   "Powx_64f_A26"},
       .text = "A result within its own error of the largest number may be infinite: "
               "0x1.002005d746ac8p+0 to the power 0x1.62b9a2689b39cp+20 is the largest number "
               "less 0.263 of its ulp, and comes out infinite.",
       .early_overflow = true},

      // Trigonometric functions
      {.exports = {"Tan_64f_A53"},
       .text = "Up to 1.0167 ulp where the remainder is just below pi/4 and the result just below "
               "1 in magnitude: there the rational approximation is weakest (0.47 ulp), and the "
               "roundings of its higher terms in double and of the quotient add to it. The two "
               "elements of a pair share one division, and the error of each depends on the "
               "other.",
       .limit = 1.0167,
       .search = {tangent_near_odd_quarter, tangent_in_fast_range},
       .neighbours_matter = true,
       .worst_found = {{.export_name = "Tan_64f_A53",
                        .call = {{0x1.2dd82f07297fp+15}},
                        .error = 1.010343}}},
      {.exports = {"Tan_64f_A50"},
       .text = "Up to 5.85 ulp where the remainder is near pi/4 or -pi/4 and the result just "
               "below 1 in magnitude, above all for multiples k of pi/2 near 81000: the rational "
               "approximation's own error, the roundings of the remainder (k times the last part "
               "of pi/2 is left uncorrected when it is below half an ulp), of the numerator and "
               "denominator in double add up, and the quotient, which may then lie past 1, "
               "rounds on the coarser grid above it, at a cost of up to a whole ulp.",
       .limit = 5.85,
       .search = {tangent_near_odd_quarter, tangent_in_fast_range},
       .worst_found = {{.export_name = "Tan_64f_A50",
                        .call = {{0x1.f264b793e9e0cp+16}},
                        .error = 5.043078}}},

      // Inverse trigonometric functions
      // The worst found is an element just past the diagonal whose three partners push the shared
      // reciprocal up; alone, the same element errs by 0.86 ulp. An element alone, in a call of one
      // or as the tail of a longer call, shares the division with itself, which can err as far.
      {.exports = {"Atan2_64f_A50", "Arg_64fc_A50"},
       .text = "Up to 9.9 ulp near the diagonal |y| = |x| with x > 0, where the result is near "
               "pi/4 in magnitude: four quotients share each division, whose roundings can move a "
               "quotient by 4 units of 2^-53, relative, whatever the other three elements are (2.3 "
               "ulp of the result), and the roundings of the series' two chains and of pi/2 add "
               "up to 7.6 ulp more there.",
       .limit = 9.9,
       .search = {angle_of_any_slope},
       .neighbours_matter = true,
       .worst_found = {{.export_name = "Atan2_64f_A50",
                        .call = {{0x1.ffc80202ddaabp+0, 0x1.ffb16b9a48eaap+0},
                                 {1.0, 1.0},
                                 {0x1.00218486a2c9ap+0, 1.0},
                                 {1.0, 1.0},
                                 {0x1.00f75e4f7c31ep+0, 1.0},
                                 {1.0, 1.0},
                                 {1.0, 1.0},
                                 {1.0, 1.0}},
                        .at = 0,
                        .error = 8.028474},
                       {.export_name = "Atan2_64f_A50",
                        .call = {{0x1.ff09daadbecd6p+0, 0x1.fef34ca9a2078p+0}},
                        .at = 0,
                        .error = 7.978727},
                       {.export_name = "Arg_64fc_A50",
                        .call = {{0x1.ffb16b9a48eaap+0, 0x1.ffc80202ddaabp+0},
                                 {1.0, 1.0},
                                 {1.0, 0x1.00218486a2c9ap+0},
                                 {1.0, 1.0},
                                 {1.0, 0x1.00f75e4f7c31ep+0},
                                 {1.0, 1.0},
                                 {1.0, 1.0},
                                 {1.0, 1.0}},
                        .at = 0,
                        .error = 8.028474},
                       {.export_name = "Arg_64fc_A50",
                        .call = {{0x1.fef34ca9a2078p+0, 0x1.ff09daadbecd6p+0}},
                        .at = 0,
                        .error = 7.978727}}},

      // Error functions
      {
          .exports = {"Erf_64f_A53"},
          .text = "Up to 1.0006 ulp for |x| between 0.4769 and 0.5, where the sum of the two "
                  "leading terms passes 1/2: the correction of its rounding error adds two "
                  "estimates of it, and may be off by half an ulp beside the half ulp of the last "
                  "rounding. Elsewhere the error stays below 0.65 ulp.",
          .where = [](const Point& x,
                      const Precision&) { return std::abs(x[0]) > 0.4769 && std::abs(x[0]) < 0.5; },
          .limit = 1.0006,
          .search = {erf_where_the_sum_passes_half},
          .worst_found = {{.export_name = "Erf_64f_A53",
                           .call = {{0x1.fff2b811c995dp-2}},
                           .error = 1.000554}},
      },

      // Complex arithmetic
      {.exports = {"Mul_32fc_A11", "Mul_64fc_A26", "MulByConj_32fc_A11", "MulByConj_64fc_A26",
                   "Div_32fc_A11", "Div_64fc_A26"},
       .text = "These are the textbook formulas, in which a part may cancel: the error is relative "
               "to the magnitude of the result.",
       .of_magnitude = true,
       .early_overflow = true},
      {.exports = {"Mul_32fc_A11", "Mul_64fc_A26", "MulByConj_32fc_A11", "MulByConj_64fc_A26"},
       .text = "Nothing is promised where |a| |b| overflows.",
       .where =
           [](const Point& x, const Precision& p) {
             return magnitude(x, 0) * magnitude(x, 1) >= p.step(INFINITY, -4);
           },
       .limit = INFINITY},
      {.exports = {"Div_32fc_A11", "Div_64fc_A26"},
       .text = "Nothing is promised unless |a| |b| and |b|^2 are normal numbers.",
       .where =
           [](const Point& x, const Precision& p) {
             const auto normal = [&](long double y) {
               return y >= std::ldexp(1, p.least_exponent) && y < p.step(INFINITY, -4);
             };
             return !normal(magnitude(x, 0) * magnitude(x, 1)) ||
                    !normal(magnitude(x, 1) * magnitude(x, 1));
           },
       .limit = INFINITY},

      // Complex exponential, logarithm and square root
      {.exports = {"Exp_32fc_A21"},
       .text =
           "Up to 5.69 ulp: each part is the product of two single-precision factors, whose "
           "errors add up. The factor for cos y or sin y is off by up to 3.6 units of 2^-24 "
           "where it comes from the sine's polynomial and y less its multiple of pi/2 lies just "
           "above a power of two: the last two steps of the reduction, the product with the "
           "polynomial and the polynomial's own last sum each round there. e^x adds up to 1.08 "
           "units where its significand lies just above 1, and the product of the two its own "
           "rounding, a whole ulp where it crosses into the binade above the true part. Elements "
           "with |x| above 87.34 or |y| above 10000 are worked in extended precision and stay "
           "within 0.5000001 ulp.",
       .limit = 5.69,
       .search = {complex_exp_anywhere, complex_exp_aligned, complex_exp_beyond},
       .worst_found = {{.export_name = "Exp_32fc_A21",
                        .call = {{-0x1.253bfcp-10, 0x1.e36da2p+11}},
                        .error = 4.667406}}},

      // Other complex elementary functions
      {
          .exports = {"Pow_32fc", "Pow_64fc", "Powx_32fc", "Powx_64fc"},
          .text =
              "The error of each part is relative to the magnitude of z^w, so both parts may be "
              "infinite where that overflows. The limit grows by the factor 1 + g in double and "
              "1 + g / 2^29 in single precision, where g is the smaller of |w ln z| / 16 and "
              "(|w| + |w ln z|) / 256.",
          .growth = complex_power_growth,
          .of_magnitude = true,
          .early_overflow = true,
      },

  };
  return all;
}

}  // namespace zelvm::test
