// The fields of IEEE numbers by name. Everything here works alike on a scalar and on lanes, and by
// integer operations, so that it rounds nothing and ignores denormals-are-zero.
#pragma once

#include "numeric/lanes.h"

namespace zelvm {

template <class R, class W, int fraction>
struct BinaryFormat {
  using Real = R;
  using Word = W;
  static constexpr int width = 8 * sizeof(W);
  static constexpr int fraction_bits = fraction;
  static constexpr int bias = (1 << (width - fraction - 2)) - 1;
  static constexpr W sign_bit = W{1} << (width - 1);
  static constexpr W fraction_mask = (W{1} << fraction) - 1;
  static constexpr W exponent_mask = ~sign_bit & ~fraction_mask;
  static constexpr W quiet_bit = W{1} << (fraction - 1);
  static constexpr W one = W{bias} << fraction;
};

// `Real` and `Word` describe one lane; `Bits` is the unsigned view of the whole.
template <class T>
struct Format;

template <>
struct Format<Flt32> : BinaryFormat<Flt32, uint32_t, 23> {
  using Bits = uint32_t;
};

template <>
struct Format<Flt64> : BinaryFormat<Flt64, uint64_t, 52> {
  using Bits = uint64_t;
};

template <>
struct Format<F32x4> : Format<Flt32> {
  using Bits = U32x4;
};

template <>
struct Format<F64x2> : Format<Flt64> {
  using Bits = U64x2;
};

template <class T>
concept Floating = requires {
  typename Format<T>::Bits;
};

template <class T>
concept Scalar = Floating<T> && !Vector<T>;

template <Floating V>
using RealOf = typename Format<V>::Real;

template <Floating V>
using BitsOf = typename Format<V>::Bits;

template <Floating V>
constexpr BitsOf<V> bits_of(V x) {
  return as<BitsOf<V>>(x);
}

constexpr Flt32 from_bits(uint32_t bits) { return as<Flt32>(bits); }
constexpr Flt64 from_bits(uint64_t bits) { return as<Flt64>(bits); }
constexpr F32x4 from_bits(U32x4 bits) { return as<F32x4>(bits); }
constexpr F64x2 from_bits(U64x2 bits) { return as<F64x2>(bits); }

template <Scalar T>
inline constexpr T infinity = from_bits(Format<T>::exponent_mask);

template <Scalar T>
inline constexpr T largest = from_bits(Format<T>::exponent_mask - 1);

template <Scalar T>
inline constexpr T least_normal = from_bits(Format<T>::fraction_mask + 1);

// What the processor makes of an invalid operation: sign set, quiet, no payload.
template <Scalar T>
inline constexpr T default_nan = from_bits(Format<T>::sign_bit | Format<T>::exponent_mask |
                                           Format<T>::quiet_bit);

template <Floating V>
constexpr V abs(V x) {
  return from_bits(bits_of(x) & ~Format<V>::sign_bit);
}

// The sign bit alone: +0 or -0.
template <Floating V>
constexpr V sign_of(V x) {
  return from_bits(bits_of(x) & Format<V>::sign_bit);
}

// `sign` is +0 or -0 in both: the first makes x negative where it is -0, the second negates x
// there.
template <Floating V>
constexpr V or_sign(V x, V sign) {
  return from_bits(bits_of(x) | bits_of(sign));
}

template <Floating V>
constexpr V xor_sign(V x, V sign) {
  return from_bits(bits_of(x) ^ bits_of(sign));
}

template <Floating V>
constexpr V copy_sign(V magnitude, V from) {
  return or_sign(abs(magnitude), sign_of(from));
}

// A NaN with its quiet bit set; sign and payload stay.
template <Floating V>
constexpr V quieted(V nan) {
  return from_bits(bits_of(nan) | Format<V>::quiet_bit);
}

// The biased exponent.
template <Floating V>
constexpr BitsOf<V> exponent_field(V x) {
  return bits_of(abs(x)) >> Format<V>::fraction_bits;
}

// The significand of a normal x, in [1, 2).
template <Floating V>
constexpr V significand_of(V x) {
  return from_bits((bits_of(x) & Format<V>::fraction_mask) | Format<V>::one);
}

// 2^m for a normal result. Only as many low bits of m count as the sign and exponent fields hold,
// so m may be negative in two's complement, or carry the high bits of a shifter.
template <Floating V>
constexpr V power_of_two(BitsOf<V> m) {
  return from_bits((m + Format<V>::bias) << Format<V>::fraction_bits);
}

// x cut toward zero to its leading `kept` significant bits.
template <int kept, Floating V>
constexpr V leading_bits(V x) {
  using Word = typename Format<V>::Word;
  return from_bits(bits_of(x) & (~Word{0} << (Format<V>::fraction_bits + 1 - kept)));
}

// The word that holds sign and exponent. The lanes of an F64x2 each get theirs twice, so that
// comparing the words gives a mask of whole lanes.
constexpr uint32_t high_word(Flt32 x) { return bits_of(x); }
constexpr uint32_t high_word(Flt64 x) { return static_cast<uint32_t>(bits_of(x) >> 32); }
inline I32x4 high_words(F32x4 x) { return as<I32x4>(x); }
inline I32x4 high_words(F64x2 x) { return shuffle<1, 1, 3, 3>(as<I32x4>(x)); }

// One word of each of four 64-bit lanes.
template <Vector V>
U32x4 low_words(V a, V b) {
  return shuffle<0, 2, 4, 6>(as<U32x4>(a), as<U32x4>(b));
}

template <Vector V>
U32x4 high_words(V a, V b) {
  return shuffle<1, 3, 5, 7>(as<U32x4>(a), as<U32x4>(b));
}

// first <= word < end as unsigned numbers, by one signed comparison: the range is slid down to
// begin at the least signed word.
inline Mask in_range(I32x4 words, uint32_t first, uint32_t end) {
  constexpr uint32_t least = 0x80000000;
  return as<I32x4>(as<U32x4>(words) + (least - first)) < as<int32_t>(end - first + least);
}

constexpr bool in_range(uint32_t word, uint32_t first, uint32_t end) {
  return word - first < end - first;
}

template <Scalar T>
constexpr bool is_nan(T x) {
  return bits_of(abs(x)) > Format<T>::exponent_mask;
}

template <Scalar T>
constexpr bool is_infinite(T x) {
  return bits_of(abs(x)) == Format<T>::exponent_mask;
}

template <Scalar T>
constexpr bool is_finite(T x) {
  return bits_of(abs(x)) < Format<T>::exponent_mask;
}

template <Scalar T>
constexpr bool is_zero(T x) {
  return bits_of(abs(x)) == 0;
}

template <Scalar T>
constexpr bool is_subnormal(T x) {
  return exponent_field(x) == 0 && !is_zero(x);
}

template <Scalar T>
constexpr bool is_finite_nonzero(T x) {
  return is_finite(x) && !is_zero(x);
}

// Whether the sign bit is set, so true of -0 and of some NaNs.
template <Scalar T>
constexpr bool is_negative(T x) {
  return bits_of(sign_of(x)) != 0;
}

template <Vector V>
Mask is_negative(V x) {
  return high_words(x) >> 31;
}

template <Vector V>
Mask is_nan(V x) {
  return x != x;
}

template <Vector V>
Mask is_finite(V x) {
  return abs(x) < infinity<RealOf<V>>;
}

template <Vector V>
Mask is_positive_normal(V x) {
  return in_range(high_words(x), high_word(least_normal<RealOf<V>>),
                  high_word(infinity<RealOf<V>>));
}

// A finite nonzero |x| as significand * 2^exponent with the significand in [1, 2), subnormals too.
template <Scalar T>
struct Normalized {
  T significand;
  int exponent;
};

template <Scalar T>
constexpr Normalized<T> normalize(T x) {
  using F = Format<T>;
  const auto magnitude = bits_of(abs(x));
  const int field = static_cast<int>(exponent_field(x));
  if (field != 0) return {significand_of(x), field - F::bias};
  const int shift = std::countl_zero(magnitude) - (F::width - F::fraction_bits - 1);
  return {significand_of(from_bits(magnitude << shift)), 1 - F::bias - shift};
}

}  // namespace zelvm
