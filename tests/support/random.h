#pragma once

#include <cmath>
#include <cstdint>

namespace zelvm::test {

// A 64-bit linear congruential generator, of which only high bits are used. It gives the same
// numbers on every target.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) { word(); }

  std::uint64_t bits() {
    const std::uint64_t high = word();
    return high << 32 | word();
  }

  bool coin() { return word() >> 31 != 0; }
  double sign() { return coin() ? 1.0 : -1.0; }

  // Both ends included.
  int integer(int low, int high) { return low + static_cast<int>(word() * (high - low + 1) >> 32); }

  double uniform(double low, double high) {
    return low + (high - low) * (static_cast<double>(bits() >> 11) * 0x1p-53);
  }

  // A positive number with any significand, and an exponent from `low` to `high`.
  double magnitude(int low, int high) {
    const int exponent = integer(low, high);
    return std::ldexp(1 + static_cast<double>(bits() >> 12) * 0x1p-52, exponent);
  }

 private:
  std::uint64_t word() {
    state_ = state_ * 6364136223846793005U + 1442695040888963407U;
    return state_ >> 32;
  }

  std::uint64_t state_;
};

}  // namespace zelvm::test
