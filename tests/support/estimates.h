// The processor's reciprocal square-root estimate, scaled into double precision in the two ways
// that the double-precision roots take it, so that tests can follow a kernel's formula step by
// step on whatever estimate the processor gives.
#pragma once

#include <xmmintrin.h>

#include <bit>
#include <cstdint>

namespace zelvm::test {

inline std::uint32_t estimated_root_bits(std::uint32_t single) {
  const float estimate = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(std::bit_cast<float>(single))));
  return std::bit_cast<std::uint32_t>(estimate);
}

// For a positive normal x: the estimate for the leading 23 fraction bits of x and the parity of its
// exponent, in [1, 4), under half the exponent negated, and short of its last three fraction bits.
inline double short_root_seed(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const auto high = static_cast<std::uint32_t>(bits >> 32);
  const std::uint32_t f =
      ((static_cast<std::uint32_t>(bits >> 29) & 0x00FFFFFF) ^ 0x00800000) + 0x3F800000;
  const std::uint32_t word =
      (estimated_root_bits(f) >> 3) + 0x57F00000 - (((high - 0x00100000) & 0xFFE00000) >> 1);
  return std::bit_cast<double>(std::uint64_t{word} << 32);
}

// The same estimate in [1/2, 2), and whole.
inline double whole_root_seed(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const auto high = static_cast<std::uint32_t>(bits >> 32);
  const auto f = static_cast<std::uint32_t>(
      ((bits & 0x001FFFFFFFFFFFFF) + (std::uint64_t{0x07E00000} << 32)) >> 29);
  const std::uint64_t shifted = std::uint64_t{estimated_root_bits(f)} << 29;
  return std::bit_cast<double>(shifted -
                               (std::uint64_t{((high >> 1) & 0x3FF00000) - 0x57F00000} << 32));
}

}  // namespace zelvm::test
