// What the kernels of Sin, Cos, SinCos, CIS and Tan share. All of them must round to nearest: in
// any other mode the reduction picks a multiple that leaves the remainder outside its polynomial's
// range.
#pragma once

#include "frame/loops.h"
#include "trig/pi.h"
#include "trig/scalar_cores.h"

namespace zelvm {

// An element outside the fast range goes through one of the scalar cores.
template <class T, auto core>
struct Periodic {
  static T rounded(Flt64 y) { return static_cast<T>(y); }
  static Pair<T> rounded(Pair<Flt64> y) { return {rounded(y.first), rounded(y.second)}; }

  static Outcome<decltype(rounded(core(0)))> special(T x) {
    return {rounded(core(Flt64{x})), is_infinite(x) ? VmWarnDomain : VmOk};
  }
};

// A string literal as a template argument.
template <std::size_t size>
struct ReportName {
  char text[size];

  constexpr ReportName(const char (&literal)[size]) {
    for (std::size_t i = 0; i < size; ++i) text[i] = literal[i];
  }
};

// These kernels come from a few templates, but nearly each reports under a name of its own.
template <class Kernel, ReportName name>
struct Named : Kernel {
  static constexpr const char* report_name = name.text;
};

// cos x + i sin x from a SinCos kernel. It never warns.
template <class T, class SinCos>
struct Cis : SinCos {
  using V = Lanes<T>;

  template <class Z>
  static Z on_circle(auto sin_cos) {
    return {sin_cos.second, sin_cos.first};
  }

  static auto fast(const auto& x) { return on_circle<Complex<V>>(SinCos::fast(x)); }

  template <class K = SinCos>
  static auto fast_last(V x) -> decltype(K::fast_last(x), Complex<V>{}) {
    return on_circle<Complex<V>>(K::fast_last(x));
  }

  static auto special(T x) { return on_circle<Cplx<T>>(SinCos::special(x).value); }
};

// The integer k nearest to x / (pi/2).
template <Vector V>
Rounded<V> nearest_quadrant(V x) {
  return round_by_shifter(x * (2 * std::numbers::inv_pi_v<RealOf<V>>));
}

// -0 where the given bit of k is set, and +0 elsewhere.
template <int bit, Vector Bits>
auto sign_from_bit(Bits k) {
  constexpr int top = 8 * sizeof k[0] - 1;
  return from_bits(k >> bit << top);
}

// (b, a) where k is odd, and (a, b) elsewhere.
template <Vector V>
Pair<V> exchanged_if_odd(BitsOf<V> k, V a, V b) {
  const auto difference = (bits_of(a) ^ bits_of(b)) & -(k & 1);
  return {from_bits(bits_of(a) ^ difference), from_bits(bits_of(b) ^ difference)};
}

// The sine and cosine of r + k pi/2, from those of r.
template <Vector V>
Pair<V> turned(BitsOf<V> k, V sine, V cosine) {
  const auto [first, second] = exchanged_if_odd(k, sine, cosine);
  return {xor_sign(first, sign_from_bit<1>(k)), xor_sign(second, sign_from_bit<1>(k + 1))};
}

// SinCos with no table. The Scheme has `half_pi_parts`, and the polynomials in r^2 for
// sin r / r and cos r on |r| <= pi/4.
template <Vector V, class Scheme>
struct SinCosByQuadrant {
  struct Reduced {
    V r;
    BitsOf<V> k;
  };

  static Reduced prepare(V x) {
    const auto [k, bits] = nearest_quadrant(x);
    return {subtract_multiple(x, k, Scheme::half_pi_parts), bits};
  }

  static Pair<V> fast(const Reduced& x) {
    return turned(x.k, horner(x.r * x.r, Scheme::sine) * x.r, horner(x.r * x.r, Scheme::cosine));
  }
};

// The tangent of x, where |x| = r + k pi/2, from `quotient`, which is tan r for an even k and cot r
// for an odd one.
template <Vector V>
V with_tangent_sign(V quotient, BitsOf<V> k, V x) {
  return xor_sign(quotient, xor_sign(sign_from_bit<0>(k), sign_of(x)));
}

// |x| = r + k pi/2
template <Vector V>
struct ReducedTangent {
  V x, r;
  BitsOf<V> k;

  // tan x from tan r = p / q.
  V from_ratio(V p, V q) const {
    const auto [numerator, denominator] = exchanged_if_odd(k, p, q);
    return with_tangent_sign(numerator / denominator, k, x);
  }
};

template <Vector V, class List>
ReducedTangent<V> reduce_tangent(V x, const List& half_pi_parts) {
  const auto [k, bits] = nearest_quadrant(abs(x));
  return {x, subtract_multiple(abs(x), k, half_pi_parts), bits};
}

}  // namespace zelvm
