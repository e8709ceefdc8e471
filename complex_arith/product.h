// The products a b and a conj(b), of which the second is also the numerator of a / b. A part is a
// sum of two products that may cancel to any depth, so the one textbook formula is run in several
// arithmetics: plain, in double precision with the products' errors, and likewise on the x87 unit.
#pragma once

#include "frame/complex_elements.h"
#include "numeric/exact.h"
#include "numeric/x87.h"

namespace zelvm {

enum class By { Value, Conjugate };

// b's imaginary part is not negated first, since that would turn the sign of a NaN.
template <By by, class Z>
auto product(Z a, Z b) -> Complex<decltype(a.re * b.re + a.im * b.im)> {
  if constexpr (by == By::Value) {
    return {a.re * b.re - a.im * b.im, a.im * b.re + a.re * b.im};
  } else {
    return {a.re * b.re + a.im * b.im, a.im * b.re - a.re * b.im};
  }
}

template <class V>
Complex<V> scaled(Complex<V> z, V factor) {
  return {z.re * factor, z.im * factor};
}

template <class Z>
auto squared_magnitude(Z z) {
  return z.re * z.re + z.im * z.im;
}

inline Mask is_finite(Complex<F32x4> z) { return is_finite(z.re) & is_finite(z.im); }

namespace exact {

// A number with its split into pieces whose products are exact, and a product without error.
template <class V>
struct Factor {
  V whole;
  HeadTail<V> pieces;
};

template <class V>
struct Term : HeadTail<V> {};

inline Factor<F64x2> factor(F64x2 x) { return {x, split_by_rounding<27>(x)}; }
inline Factor<Flt80> factor(Flt80 x) { return {x, split_by_rounding<33>(x)}; }

inline Term<F64x2> operator*(Factor<F64x2> x, Factor<F64x2> y) {
  const F64x2 rounded = x.whole * y.whole;
  return {{rounded, product_error(x.pieces, y.pieces, rounded)}};
}

// The factors have only 53 bits, so the sum of the cross products is exact too.
inline Term<Flt80> operator*(Factor<Flt80> x, Factor<Flt80> y) {
  const auto [xh, xl] = x.pieces;
  const auto [yh, yl] = y.pieces;
  const auto [head, rest] = ordered_sum(xh * yh, xh * yl + xl * yh);
  return {{head, xl * yl + rest}};
}

// Where the heads cancel, their sum is exact and so is that of the tails.
inline HeadTail<F64x2> operator+(Term<F64x2> p, Term<F64x2> q) {
  const auto [sum, error] = exact_sum(p.head, q.head);
  const Mask p_larger = abs(q.head) <= abs(p.head);
  return {sum, (error + select(p_larger, p.tail, q.tail)) + select(p_larger, q.tail, p.tail)};
}

inline Flt80 operator+(Term<Flt80> p, Term<Flt80> q) {
  const auto heads = exact_sum(p.head, q.head);
  const auto tails = exact_sum(p.tail, q.tail);
  return ((heads.head + tails.head) + heads.tail) + tails.tail;
}

template <class V>
auto operator-(Term<V> p, Term<V> q) {
  return p + Term<V>{{-q.head, -q.tail}};
}

}  // namespace exact

// Parts as head + tail from lanes within the window, or as Flt80 from any finite Flt64 parts. Needs
// rounding to nearest.
template <By by, class V>
auto exact_product(Complex<V> a, Complex<V> b) {
  using exact::factor;
  return product<by, Complex<exact::Factor<V>>>({factor(a.re), factor(a.im)},
                                                {factor(b.re), factor(b.im)});
}

// Between these bounds the last bit of a product is no less than the least subnormal number, and a
// sum of two products is finite.
inline constexpr Flt64 window_begin = 0x1p-484;
inline constexpr Flt64 window_end = 0x1p511;

// Unlike other masks this has a word for each part, so it is only fit to gate whole elements.
inline Mask in_window(Complex<F64x2> z, Flt64 end = window_end) {
  const F32x4 words = shuffle<1, 3, 5, 7>(as<F32x4>(z.re), as<F32x4>(z.im));
  return in_range(shuffle<0, 2, 1, 3>(as<I32x4>(abs(words))), high_word(window_begin),
                  high_word(end));
}

inline Complex<Flt80> extended(Cplx64 z) { return {z.re, z.im}; }

template <class T, class Wider>
Cplx<T> rounded_to(Complex<Wider> z) {
  return {static_cast<T>(z.re), static_cast<T>(z.im)};
}

}  // namespace zelvm
