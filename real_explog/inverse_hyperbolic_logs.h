// The logarithms that the inverse hyperbolic functions share. Their argument w is finite and at
// least 1, so none of them has special cases.
#pragma once

#include "numeric/roots.h"
#include "numeric/x87.h"
#include "real_explog/log_reduction.h"
#include "real_explog/tables/cubic_log_table_256.h"
#include "real_explog/tables/ext_log_table_256.h"

namespace zelvm {

// ln w = k ln2 + ln c + ln(1 + r) in extended precision, where c = 1 + j/256 is where the row of m
// begins and r = (m - c) / c. w may be twice the largest Flt64.
inline Flt80 ext_log(Flt80 w) {
  static constexpr Flt64 series[] = {1,
                                     -0x1.fffffffffffafp-2,
                                     0x1.5555555519f2ap-2,
                                     -0x1.fffffe04ecef7p-3,
                                     0x1.9995c6a12e46ap-3,
                                     -0x1.51ed447a1b8c5p-3};
  // The fields of a Flt80 are slow to reach, so k and j are read from w/4 as a Flt64.
  const Flt80 quarter = w / 4;
  Flt64 start = leading_bits<9>(static_cast<Flt64>(quarter));
  if (start > quarter) [[unlikely]]
    start = leading_bits<9>(from_bits(bits_of(start) - 1));

  const int exponent = static_cast<int>(exponent_field(start)) - Format<Flt64>::bias;
  const auto& [rcp, head, tail] = ext_log_table_256[row_below<8>(start)];
  const Flt80 r = ((quarter - start) * power_of_two<Flt64>(-exponent)) * rcp;
  return (((exponent + 2) * ln2_f80 + head) + tail) + horner(r, series) * r;
}

// ln w to single precision and some bits more, by a cubic in m for each of 256 rows.
inline F64x2 cubic_log(F64x2 w) {
  // ln2 to 64 bits. Both products with k are exact, so their sum is rounded once.
  constexpr HeadTail<Flt64> ln2 = {ln2_head_tail.head, 0x1.ef358p-45};
  const auto [k, m] = reduce_log(w);
  return horner(m, gather(cubic_log_table_256, row_below<8>(w))) + (k * ln2.head + k * ln2.tail);
}

// ln m = 2 atanh s with s = f / (2 + f) and f = m - 1. As 2s = f - s f, the leading term is f,
// which is exact, and s may be rough.
inline F32x4 simd_log_f32(F32x4 w) {
  constexpr Flt32 lowest = 0x1.6a09ep-1F;
  constexpr Flt32 c1 = 0x1.55557ap-1F, c2 = 0x1.995edp-2F, c3 = 0x1.31e0dep-2F;
  constexpr HeadTail<Flt32> ln2 = {0x1.62p-1F, 0x1.c85fep-10F};

  const auto [k, m] = reduce_log(w, lowest);
  const F32x4 f = m - 1, estimate = reciprocal_estimate(2 + f);
  const F32x4 s = (f * estimate) * (2 - (2 + f) * estimate), s2 = s * s, s4 = s2 * s2;
  const F32x4 q = (s2 * horner(s4, c1, c3) + c2 * s4) - f;
  return k * ln2.head + (f + (s * q + k * ln2.tail));
}

// ln w by one polynomial for 1 <= m < 2.
inline F32x4 la_log_poly_f32(const LogReduction<F32x4>& w) {
  static constexpr Flt32 series[] = {0x1.fffffap-1F, -0x1.fff8dep-2F, 0x1.54b7bep-2F,
                                     -0x1.f55c7p-3F, 0x1.6a7812p-3F,  -0x1.b6097cp-4F,
                                     0x1.64728ap-5F, -0x1.1206bap-7F};
  return log_by_polynomial(w, series, ln2_f32);
}

// The reduction of 2a, which is all that is left of a + sqrt(a^2 +- 1) where a^2 overflows.
template <Scalar T>
LogReduction<Lanes<T>> reduce_doubled(T a) {
  const auto [k, m] = reduce_log(broadcast(a));
  return {k + 1, m};
}

// ln(a + sqrt(a^2 + addend)) to high accuracy, for an addend of 1 or -1. In single precision that
// takes a finite a > 4, where the logarithm shrinks the errors of its argument enough.
template <int addend>
struct LogOfRootSum {
  static Mask is_large(F32x4 a) {
    return in_range(high_words(a), high_word(4.0F) + 1, high_word(infinity<Flt32>));
  }

  static F32x4 of_large(F32x4 a) {
    constexpr Flt32 square_bound = 0x1.158e46p63F;
    const Mask huge = a > square_bound;
    const F32x4 w = zero_where(huge, sqrt(a * a + Flt32{addend})) + a;
    return simd_log_f32(w) + only_where(huge, broadcast(ln2_f32));
  }

  static F32x4 widened(F32x4 a) {
    return in_double([](F64x2 x) { return cubic_log(sqrt(x * x + Flt64{addend}) + x); }, a);
  }

  static Flt64 extended(Flt80 a) { return static_cast<Flt64>(ext_log(sqrt(a * a + addend) + a)); }
};

}  // namespace zelvm
