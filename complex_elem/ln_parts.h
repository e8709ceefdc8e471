// ln z = ln(x^2 + y^2) / 2 + i arg z. Next to the unit circle the real part comes from
// d = x^2 + y^2 - 1, which must be formed without losing what cancels. The argument of (|x|, |y|)
// is reduced to a known angle plus atan(q), and the sum is reflected into the quadrant of z.
#pragma once

#include <numbers>

#include "complex_elem/scalar_step.h"
#include "frame/guard.h"
#include "numeric/exact.h"
#include "numeric/polynomial.h"

namespace zelvm {

// base + atan(q), in lanes or as heads and tails.
template <class Number>
struct Angle {
  Number base, q;
};

// For positive x and y: atan(y/x), or pi/2 + atan(-x/y), so that |q| <= 1.
template <class V>
Angle<V> by_octants(V x, V y, auto divide) {
  const Mask steep = y > x;
  return {only_where(steep, splat<V>(std::numbers::pi_v<RealOf<V>> / 2)),
          divide(select(steep, -x, y), max(x, y))};
}

// What the kernels share. A Class supplies the guard, `reduce` from |x| and |y| to an Angle, and
// `atan_series` in powers of q^2.
template <class T, class Class>
struct Ln {
  using V = Lanes<T>;
  static constexpr Guard guard = Class::guard;

  static Mask both_parts_within(Complex<V> z, T begin, T end) {
    return in_range(high_words(abs(z.re)), high_word(begin), high_word(end)) &
           in_range(high_words(abs(z.im)), high_word(begin), high_word(end));
  }

  struct Halfway {
    Complex<V> z;
    decltype(Class::reduce(V{}, V{})) angle;
  };

  static Halfway prepare(Complex<V> z) { return {z, Class::reduce(abs(z.re), abs(z.im))}; }

  static V in_quadrant_of(Complex<V> z, V angle, T pi) {
    const V upper = xor_sign(angle, sign_of(z.re)) + only_where(is_negative(z.re), broadcast(pi));
    return or_sign(upper, sign_of(z.im));
  }

  // Here the series is atan(q) / q.
  static V argument(Complex<V> z, const Angle<V>& angle) {
    const V q2 = angle.q * angle.q, q4 = q2 * q2;
    const V ratio = odd_terms(q4, Class::atan_series) * q2 + even_terms(q4, Class::atan_series);
    return in_quadrant_of(z, ratio * angle.q + angle.base, std::numbers::pi_v<T>);
  }

  // Here it is (atan(q) - q) / q^3, and the tail of pi joins the small terms before the reflection.
  static V argument(Complex<V> z, const Angle<HeadTail<V>>& angle) {
    const auto [head, tail] = angle.q;
    const V q = std::same_as<T, Flt32> ? head : head + tail;  // a Flt32 head has all 24 bits
    const V q2 = q * q, q4 = q2 * q2;
    const V rest = odd_terms(q4, Class::atan_series) * q4 + even_terms(q4, Class::atan_series) * q2;
    const V pi_tail = only_where(is_negative(z.re), broadcast(Class::pi.tail));
    const V small = rest * q + ((tail + angle.base.tail) - pi_tail);
    return in_quadrant_of(z, (small + head) + angle.base.head, Class::pi.head);
  }

  static Cplx<T> special(Cplx<T> z) { return through_scalar<own_zels_clog_scalar>(z); }
};

}  // namespace zelvm
