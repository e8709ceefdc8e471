// Arithmetic that loses nothing: rounding to an integer by a shifter, head and tail splits, and
// sums and products with their rounding errors. All of it assumes no overflow and no underflow, and
// works alike on scalars and lanes.
#pragma once

#include "numeric/bits.h"

namespace zelvm {

// Numbers near 1.5 * 2^fraction_bits are one apart, so adding this rounds to an integer, which then
// stands in two's complement in the low bits of the sum.
template <Floating V>
inline constexpr RealOf<V> integer_shifter = RealOf<V>{1.5} *
                                             power_of_two<RealOf<V>>(Format<V>::fraction_bits);

template <Floating V>
struct Rounded {
  V value;
  BitsOf<V> bits;  // the shifter's pattern plus the integer
};

// x rounded in the current mode to a multiple of the shifter's last place. |x| must be small enough
// to leave the sum in the shifter's binade.
template <Floating V>
Rounded<V> round_by_shifter(V x, RealOf<V> shifter = integer_shifter<V>) {
  const V sum = x + shifter;
  return {sum - shifter, bits_of(sum)};
}

// The unevaluated sum head + tail.
template <class V>
struct HeadTail {
  V head, tail;
};

// The head is x cut to `kept` significant bits. Exact in every rounding mode.
template <int kept, Floating V>
HeadTail<V> split_by_cutting(V x) {
  const V head = leading_bits<kept>(x);
  return {head, x - head};
}

// The same sum, with what is cut from its head moved to its tail.
template <int kept, Floating V>
HeadTail<V> with_short_head(HeadTail<V> x) {
  const auto [head, rest] = split_by_cutting<kept>(x.head);
  return {head, rest + x.tail};
}

// Veltkamp's split: the head is x rounded to `dropped` bits fewer than the format has, and the tail
// needs only dropped - 1 bits because it has a sign. Needs rounding to nearest.
template <int dropped, class V>
HeadTail<V> split_by_rounding(V x) {
  const V scaled = x * splat<V>((uint64_t{1} << dropped) + 1);
  const V head = scaled - (scaled - x);
  return {head, x - head};
}

// The head keeps about 17 bits: both products are multiples of a unit near 2^-16 x, and their
// difference is x but for their rounding errors. Exact in every rounding mode.
inline HeadTail<Flt64> split_by_scaling(Flt64 x) {
  const Flt64 head = x * (0x1.8p36 + 1) - x * 0x1.8p36;
  return {head, x - head};
}

// a + b and its rounding error, given that a is zero or has an exponent no less than b's. Needs
// rounding to nearest to be exact.
template <class V>
HeadTail<V> ordered_sum(V a, V b) {
  const V sum = a + b;
  return {sum, (a - sum) + b};
}

// a + b and its rounding error, whichever is larger. Needs rounding to nearest to be exact.
template <class V>
HeadTail<V> exact_sum(V a, V b) {
  const V sum = a + b;
  const V b_part = sum - a;
  return {sum, (a - (sum - b_part)) + (b - b_part)};
}

// a + b, and a correction for its rounding error that adds two estimates of it: b - (s - a) is
// exact where |a| >= |b|, and (b - s) + a where |b| >= |a|. Where one of them vanishes the other
// is the whole error; where both hold it, it counts twice. The correction is never further than
// one unit in the last place of the sum from the error.
template <class V>
HeadTail<V> two_sided_sum(V a, V b) {
  const V sum = a + b;
  return {sum, (b - (sum - a)) + ((b - sum) + a)};
}

// Dekker's a * b - product, where `product` is a * b rounded and the factors are split so that the
// products of their pieces are exact.
template <class V>
V product_error(HeadTail<V> a, HeadTail<V> b, V product) {
  return (((a.head * b.head - product) + a.head * b.tail) + a.tail * b.head) + a.tail * b.tail;
}

}  // namespace zelvm
