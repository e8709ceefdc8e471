// Every departure from the promised accuracy. The texts are published in docs/accuracy.md.
#include <complex>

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
          .text = "Up to 5 ulp: the errors of a short polynomial and of a rounded table add up.",
          .limit = 5.0,
      },
      {
          .exports = {"Atanh_64f_A50"},
          .text = "Up to 5.5 ulp for |x| between 0.5 and 0.6, where the terms of a long "
                  "alternating polynomial cancel.",
          .where = [](const Point& x,
                      const Precision&) { return std::abs(x[0]) >= 0.5 && std::abs(x[0]) <= 0.6; },
          .limit = 5.5,
      },

      // Reciprocals, square roots and magnitudes
      {.exports = {"Inv_32f_A21", "Div_32f_A21", "Sqrt_32f_A21", "InvSqrt_32f_A21", "Atan_32f_A21"},
       .text = "One Newton step on the processor's estimate leaves these just within 4 ulp where "
               "they were measured. A processor with other estimates may pass that limit."},
      {.exports = {"Div_32f_A21", "Div_32f_A11", "Pow3o2_32f_A21", "Pow3o2_32f_A11",
                   "Pow3o2_64f_A50", "Pow3o2_64f_A26"},
       .text = "A result within its own error of the largest number may be infinite.",
       .early_overflow = true},
      {.exports = {"Pow3o2_32f", "Pow3o2_64f"},
       .text = "The result for -0 may be -0.",
       .where = [](const Point& x, const Precision&) { return x[0] == 0 && std::signbit(x[0]); },
       .any_zero_sign = true},

      // General powers
      {.exports = {"Pow_64f_A53", "Powx_64f_A53"},
       .text = "For exponents beyond 2^19 in magnitude the error reaches 1.25 ulp.",
       .where = [](const Point& x, const Precision&) { return std::abs(x[1]) > 0x1p19; },
       .limit = 1.25},
      {.exports = {"Pow_64f_A50", "Pow_64f_A26", "Powx_64f_A50", "Powx_64f_A26"},
       .text = "A result within its own error of the largest number may be infinite.",
       .early_overflow = true},

      // Trigonometric functions
      {.exports = {"Tan_64f_A53"},
       .text = "Up to 1.01 ulp near odd multiples of pi/4, where the rational "
               "approximation is weakest.",
       .limit = 1.01},
      {.exports = {"Tan_64f_A50"},
       .text = "Up to 4.7 ulp: the roundings of the numerator, the denominator and the quotient "
               "add up.",
       .limit = 4.7},

      // Inverse trigonometric functions
      {.exports = {"Atan2_64f_A50", "Arg_64fc_A50"},
       .text = "Up to 6 ulp: four quotients share each division, at the cost of several more "
               "roundings.",
       .limit = 6},

      // Error functions
      {
          .exports = {"Erf_64f_A53"},
          .text = "Up to 1.0004 ulp for |x| between 0.4769 and 0.5, where the sum of the two "
                  "leading terms passes 1/2: the correction of its rounding error adds two "
                  "estimates of it, and may be off by half an ulp.",
          .where = [](const Point& x,
                      const Precision&) { return std::abs(x[0]) > 0.4769 && std::abs(x[0]) < 0.5; },
          .limit = 1.0004,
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
       .text = "Up to 4.5 ulp: each part is the product of two single-precision factors, whose "
               "errors add up.",
       .limit = 4.5},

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
