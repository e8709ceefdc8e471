// Every departure from the promised accuracy. The texts are published in docs/accuracy.md.
#include "tests/support/catalogue.h"

namespace zelvm::test {

// Of a complex operand.
static long double magnitude(const Point& x, int operand) {
  return std::hypot(static_cast<long double>(x[2 * operand]), x[2 * operand + 1]);
}

const std::vector<Exception>& exceptions() {
  static const std::vector<Exception> all = {
      // Exponentials, logarithms and hyperbolic functions

      // Reciprocals, square roots and magnitudes

      // Cube roots

      // General powers

      // Trigonometric functions

      // Inverse trigonometric functions

      // Error functions and the normal distribution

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

      // Other complex elementary functions

  };
  return all;
}

}  // namespace zelvm::test
