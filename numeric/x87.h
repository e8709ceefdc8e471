// The x87 extended format and the instructions that have no operator. Their results are rounded as
// the x87 control word says.
#pragma once

#include "numeric/bits.h"

namespace zelvm {

using Flt80 = long double;
static_assert(__LDBL_MANT_DIG__ == 64);

// The ten bytes of a Flt80 that are data. The significand's integer bit is explicit.
struct Flt80Fields {
  static constexpr int bias = 16383;

  uint64_t significand;
  std::uint16_t sign_and_exponent;

  constexpr bool negative() const { return sign_and_exponent >> 15 != 0; }
  constexpr int exponent_field() const { return sign_and_exponent & 0x7FFF; }
  constexpr int exponent() const { return exponent_field() - bias; }
};

// Both directions go through memory, and the way back stalls on it: keep them off hot paths.
inline Flt80Fields fields_of(Flt80 x) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&x);
  return {load<uint64_t>(bytes), load<std::uint16_t>(bytes + 8)};
}

inline Flt80 from_fields(Flt80Fields fields) {
  Flt80 x;
  asm("fldt %1" : "=t"(x) : "m"(fields));
  return x;
}

// Also keeps the optimiser from moving an operation on widened operands back to the SSE unit.
inline Flt80 opaque(Flt80 x) {
  asm volatile("" : "+t"(x));
  return x;
}

inline Flt80 abs(Flt80 x) { return __builtin_fabsl(x); }

// Never a branch, for conditions that cannot be predicted.
inline Flt80 select(bool condition, Flt80 if_true, Flt80 if_false) {
  asm("test %2, %2\n\tfcmovne %1, %0" : "+&t"(if_false) : "f"(if_true), "r"(int{condition}) : "cc");
  return if_false;
}

inline Flt80 sqrt(Flt80 x) {
  asm volatile("fsqrt" : "+t"(x));
  return x;
}

// The angle of the point (x, y), in [-pi, pi].
inline Flt80 x87_atan2(Flt80 y, Flt80 x) {
  asm volatile("fpatan" : "+t"(x) : "u"(y) : "st(1)");
  return x;
}

// factor * log2(x)
inline Flt80 x87_scaled_log2(Flt80 factor, Flt80 x) {
  asm volatile("fyl2x" : "+t"(x) : "u"(factor) : "st(1)");
  return x;
}

inline constexpr Flt80 ln2_f80 = 0xB.17217F7D1CF79ACp-4L;

}  // namespace zelvm
