// Every departure from the promised accuracy. The texts are published in docs/accuracy.md.
#include "tests/support/catalogue.h"

namespace zelvm::test {

const std::vector<Exception>& exceptions() {
  static const std::vector<Exception> all = {
      // Exponentials, logarithms and hyperbolic functions

      // Reciprocals, square roots and magnitudes
      {.exports = {"Inv_32f_A21", "Div_32f_A21", "Sqrt_32f_A21", "InvSqrt_32f_A21"},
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

      // Cube roots

      // General powers
      {.exports = {"Pow_64f_A53", "Powx_64f_A53"},
       .text = "For exponents beyond 2^19 in magnitude the error reaches 1.25 ulp.",
       .where = [](const Point& x, const Precision&) { return std::abs(x[1]) > 0x1p19; },
       .limit = 1.25},
      {.exports = {"Pow_64f_A50", "Pow_64f_A26", "Powx_64f_A50", "Powx_64f_A26"},
       .text = "A result within its own error of the largest number may be infinite.",
       .early_overflow = true},

      // Trigonometric functions

      // Inverse trigonometric functions

      // Error functions and the normal distribution

      // Complex arithmetic

      // Complex exponential, logarithm and square root

      // Other complex elementary functions

  };
  return all;
}

}  // namespace zelvm::test
