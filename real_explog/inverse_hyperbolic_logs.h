// Each inverse hyperbolic function is the logarithm of some w. These are the logarithms that they
// share: w is finite and at least 1, so none of them has special cases.
#pragma once

#include "numeric/roots.h"
#include "numeric/x87.h"
#include "real_explog/tables/cubic_log_table_256.h"
#include "real_explog/tables/ext_log_table_256.h"
#include "real_explog/three_part_log.h"

namespace zelvm {

// What a kernel's first stage hands to its second: x, and the slow part of the way to ln w.
template <class V, class Work = V>
struct Begun {
  V x;
  Work work;
};

// a + a^3 p(a^2), which stands in for the logarithm where w is too near 1.
template <class V, Coefficients List>
V odd_series(V a, const List& p) {
  const V a2 = a * a;
  return (a2 * horner(a2, p)) * a + a;
}

// Two extended-precision numbers as w = 2^k (c + offset), where c = 1 + j/256 is where the row of
// the significand begins. A w may be twice the largest Flt64.
struct ExtLogReduction {
  F64x2 k;
  HeadTail<F64x2> offset;
  Rows<2> j;
};

// `w_of_lane` gives each w as a Flt80. The fields of one are slow to reach, so they are read from
// w/4 as the sum of two Flt64.
inline ExtLogReduction reduce_ext_log(auto w_of_lane) {
  F64x2 head, tail;
  repeat<2>([&](int lane) {
    const Flt80 quarter = w_of_lane(lane) / 4;
    head[lane] = static_cast<Flt64>(quarter);
    tail[lane] = static_cast<Flt64>(quarter - head[lane]);
  });
  // The head may have been rounded up into the next row.
  const F64x2 start = leading_bits<9>(from_bits(bits_of(head) - (bits_of(tail) >> 63)));
  const F64x2 scale = inverse_binade(start);
  return {reduce_log(start).k + 2,
          {(head - start) * scale, tail * scale},
          rows_of<2>(row_below<8>(start))};
}

// ln w = k ln2 + ln c + ln(1 + offset / c) in extended precision.
inline F64x2 ext_log(const ExtLogReduction& w) {
  static constexpr Flt64 series[] = {1,
                                     -0x1.fffffffffffafp-2,
                                     0x1.5555555519f2ap-2,
                                     -0x1.fffffe04ecef7p-3,
                                     0x1.9995c6a12e46ap-3,
                                     -0x1.51ed447a1b8c5p-3};
  const auto of_lane = [&](int lane) {
    const auto& [rcp, head, tail] = ext_log_table_256[w.j[lane]];
    const Flt80 r = (Flt80{w.offset.head[lane]} + w.offset.tail[lane]) * rcp;
    return static_cast<Flt64>(((w.k[lane] * ln2_f80 + head) + tail) + horner(r, series) * r);
  };
  return F64x2{of_lane(0), of_lane(1)};
}

// ln w = ln m + k ln2 to single precision and some bits more, by a cubic in m for each of 256 rows.
// In the x87 unit, rounded as its control word says, for a positive normal w that is a Flt64.
inline Flt80 cubic_log(Flt64 w) {
  using F = Format<Flt64>;
  const uint64_t bits = bits_of(w);
  const int k = static_cast<int>(bits >> F::fraction_bits) - F::bias;
  const Flt80 m = from_bits((bits & F::fraction_mask) | F::one);
  const auto& row = cubic_log_table_256[(bits & F::fraction_mask) >> (F::fraction_bits - 8)];
  return horner(m, row) + k * ln2_f80;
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

// ln(a + sqrt(a^2 + addend)) to high accuracy, for an addend of 1 or -1. Single precision will do
// for a finite a > 4, where the logarithm shrinks the errors of its argument enough; other numbers
// need a wider format.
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

  // Near 1 the sum is too rough in single precision. The x87 unit forms it to 53 bits, at the
  // precision and rounding that the kernel sets, so that the caller's SSE rounding does not reach
  // it, and w is a Flt64.
  static F32x4 in_x87(F32x4 a) {
    F32x4 y;
    repeat<4>([&](int lane) {
      const Flt80 x = opaque(Flt80{a[lane]});
      y[lane] = static_cast<Flt32>(cubic_log(static_cast<Flt64>(sqrt(x * x + addend) + x)));
    });
    return y;
  }

  static ExtLogReduction extended(F64x2 a) {
    return reduce_ext_log([&](int lane) {
      const Flt80 x = a[lane];
      return sqrt(x * x + addend) + x;
    });
  }
};

}  // namespace zelvm
