// What the powers 1/3, -1/3 and 2/3 share. With |x| = 2^(3q + k) m, m in [1, 2) and k in {0, 1, 2},
//
//   |x|^(p/3) = 2^(pq) * (2^k m)^(p/3).
//
// The polynomial method takes the last factor as 2^(pk/3) times a polynomial in m. The table method
// puts m in one of 32 intervals with centre c, and takes it as (2^k c)^(p/3) (1 + t)^(p/3), where
// t = (m - c)/c and |t| <= 1/65.
#pragma once

#include "numeric/bits.h"
#include "numeric/gather.h"
#include "numeric/polynomial.h"

namespace zelvm {

template <class V>
Mask is_normal_number(V x) {
  return is_positive_normal(abs(x));
}

// An exponent as 3q + k. A negative q is in two's complement.
template <class V>
struct Thirds {
  BitsOf<V> q, k;
};

// `field` is the exponent plus the format's bias.
template <class V>
Thirds<V> divide_by_three(BitsOf<V> field) {
  constexpr unsigned bias = Format<V>::bias;
  constexpr unsigned quotient_bias = (bias + 2) / 3;
  constexpr std::uint16_t third = 0x5556;  // 2^16/3 rounded up: too near to change a quotient
  const BitsOf<V> n = field + (3 * quotient_bias - bias);
  const BitsOf<V> quotient = high_product(n, third);
  return {quotient - quotient_bias, n - 3 * quotient};
}

template <class V>
Thirds<V> exponent_thirds(V x) {
  return divide_by_three<V>(exponent_field(x));
}

// 2^(pq), with the sign of x where p is odd.
template <int p, class V>
V thirds_scale(BitsOf<V> q, V x) {
  const V scale = power_of_two<V>(q * static_cast<typename Format<V>::Word>(p));
  return p % 2 == 0 ? scale : or_sign(scale, sign_of(x));
}

// The polynomial method, in single precision.

// 2^(k/3)
inline constexpr Flt32 third_octaves[] = {1, 0x1.428a3p0F, 0x1.965feap0F};
inline constexpr Flt64 wide_third_octaves[] = {1, 0x1.428a2f98d728bp0, 0x1.965fea53d6e3dp0};

// polynomial(m) 2^(k/3), worked in double precision and rounded once.
template <Coefficients List>
F32x4 wide_mantissa_power(F32x4 m, U32x4 k, const List& polynomial) {
  const auto wide_m = widen(m);
  const auto rows = halves(rows_of<4>(k));
  const auto half = [&](int i) {
    return horner(wide_m[i], polynomial) * gather(wide_third_octaves, rows[i]);
  };
  return narrow(half(0), half(1));
}

// The table method.

template <class V>
struct Interval {
  BitsOf<V> j;
  V offset;  // m - c, exact
};

template <class V>
Interval<V> interval_of(V x) {
  constexpr int below = Format<V>::fraction_bits - 5;
  constexpr RealOf<V> first_centre = 1 + 0x1p-6;
  const BitsOf<V> leading = bits_of(x) & (typename Format<V>::Word{31} << below);
  return {leading >> below, significand_of(x) - from_bits(leading | bits_of(first_centre))};
}

// Whether the table's tail joins the sum, so that only the last addition rounds noticeably.
enum class TableTail { Added, Dropped };

// x^(p/3) for a normal x. `series` is ((1 + t)^(p/3) - 1)/t.
template <class V, int p, const auto& table, const auto& series, TableTail use = TableTail::Added>
struct TableMethod {
  // x^(p/3) = (head + tail) (1 + t)^(p/3) scale
  struct Reduced {
    V t, head, tail, scale;
  };

  static Mask in_fast_range(V x) { return is_normal_number(x); }

  static Reduced prepare(V x) {
    const auto [q, k] = exponent_thirds(x);
    const auto [j, offset] = interval_of(x);
    const auto [reciprocal, head, tail] = gather(table, 32 * k + j);
    return {offset * reciprocal, head, use == TableTail::Added ? tail : V{}, thirds_scale<p>(q, x)};
  }

  static V fast(const Reduced& x) {
    const V rise = (x.head * x.t) * horner(x.t, series);
    return (x.head + (use == TableTail::Added ? x.tail + rise : rise)) * x.scale;
  }

  static V of_normal(V x) { return fast(prepare(x)); }
};

// The cube of this makes any subnormal normal.
template <class T>
inline constexpr T subnormal_lift = std::same_as<T, Flt32> ? 0x1p42 : 0x1p332;

template <class V>
V lifted(V x) {
  constexpr auto lift = subnormal_lift<RealOf<V>>;
  return x * (lift * lift * lift);
}

}  // namespace zelvm
