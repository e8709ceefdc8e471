// Every departure from the promised accuracy. The texts are published in docs/accuracy.md.
#include "tests/support/catalogue.h"

namespace zelvm::test {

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

      // Complex exponential, logarithm and square root

      // Other complex elementary functions

  };
  return all;
}

}  // namespace zelvm::test
