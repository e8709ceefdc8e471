// ln z = ln(x^2 + y^2) / 2 + i arg z. Next to the unit circle the real part comes from
// d = x^2 + y^2 - 1, which must be formed without losing what cancels. The argument is found for
// (|x|, |y|) and then reflected into the quadrant of z.
#pragma once

#include <numbers>

#include "complex_elem/scalar_step.h"
#include "frame/guard.h"
#include "numeric/polynomial.h"

namespace zelvm {

template <class T, class Class>
struct Ln {
  static constexpr Guard guard = Class::guard;

  static Cplx<T> special(Cplx<T> z) { return through_scalar<own_zels_clog_scalar>(z); }
};

template <class V>
Mask both_parts_within(Complex<V> z, RealOf<V> begin, RealOf<V> end) {
  return in_range(high_words(abs(z.re)), high_word(begin), high_word(end)) &
         in_range(high_words(abs(z.im)), high_word(begin), high_word(end));
}

// An angle in [0, pi/2], reflected into the quadrant of z.
template <class V>
V in_quadrant_of(Complex<V> z, V angle, RealOf<V> pi) {
  const V upper = xor_sign(angle, sign_of(z.re)) + only_where(is_negative(z.re), splat<V>(pi));
  return or_sign(upper, sign_of(z.im));
}

// atan(q) - q, where `series` is (atan(q) - q) / q^3 in powers of q^2.
template <class V>
V atan_rest(V q, const auto& series) {
  const V q2 = q * q, q4 = q2 * q2;
  return (odd_terms(q4, series) * q4 + even_terms(q4, series) * q2) * q;
}

// arg z from the smaller part over the larger, as atan(y/x) or pi/2 + atan(-x/y). `series` is
// atan(q) / q in powers of q^2, for |q| <= 1.
template <class V>
V argument_by_octants(Complex<V> z, auto divide, const auto& series) {
  constexpr RealOf<V> pi = std::numbers::pi_v<RealOf<V>>;
  const V x = abs(z.re), y = abs(z.im);
  const Mask steep = y > x;
  const V q = divide(select(steep, -x, y), max(x, y));
  const V q2 = q * q, q4 = q2 * q2;
  const V angle = (odd_terms(q4, series) * q2 + even_terms(q4, series)) * q;
  return in_quadrant_of(z, angle + only_where(steep, splat<V>(pi / 2)), pi);
}

}  // namespace zelvm
