// Pi, rounded and in parts, and the subtraction of its multiples.
#pragma once

#include <numbers>

#include "numeric/exact.h"
#include "numeric/polynomial.h"

namespace zelvm {

template <Floating V>
inline constexpr RealOf<V> pi = std::numbers::pi_v<RealOf<V>>;

template <Floating V>
inline constexpr RealOf<V> half_pi = pi<V> / 2;

// Each list adds up to pi/2. All parts but the last are short, so that their products with the
// multiples in a kernel's fast range are exact.
inline constexpr Flt32 half_pi_in_3_f32[] = {0x1.92p0F, 0x1.fb4p-12F, 0x1.4442d2p-24F};
inline constexpr Flt32 half_pi_in_4_f32[] = {0x1.92p0F, 0x1.fb4p-12F, 0x1.444p-24F,
                                             0x1.68c234p-39F};
inline constexpr Flt64 half_pi_in_2[] = {0x1.921fb5444p0, 0x1.68c234c4c6629p-39};
inline constexpr Flt64 half_pi_in_3[] = {0x1.921fb4p0, 0x1.4442dp-24, 0x1.8469898cc517p-48};
inline constexpr Flt64 half_pi_in_4[] = {0x1.921fb4p0, 0x1.4442dp-24, 0x1.846988p-48,
                                         0x1.8cc51701b839ap-72};

inline constexpr Flt64 inverse_pi_by_32 = 0x1.45f306dc9c883p3;
// The first two have exact products with any n below 2^21.
inline constexpr Flt64 pi_by_32[] = {0x1.921fb544p-4, 0x1.0b4611a6p-38, 0x1.3198a2e037073p-73};

// For such short remainders, Taylor's (sin r - r) / r^3 and (cos r - 1) / r^2, in powers of r^2.
inline constexpr Flt64 sine_taylor[] = {-0x1.5555555555555p-3, 0x1.1111111111111p-7,
                                        -0x1.a01a01a01a01ap-13, 0x1.71de3a556c734p-19};
inline constexpr Flt64 cosine_taylor[] = {-0.5, 0x1.5555555555555p-5, -0x1.6c16c16c16c17p-10,
                                          0x1.a01a01a01a01ap-16};

template <class T, std::size_t N>
consteval std::array<T, N> doubled(const T (&parts)[N]) {
  return generate<N>([&](int i) { return 2 * parts[i]; });
}

// x - k (parts[0] + parts[1] + ...), the largest part first.
template <class V, class List>
V subtract_multiple(V x, V k, const List& parts) {
  repeat<length_of<List>>([&](int i) { x -= k * parts[i]; });
  return x;
}

// The same in double precision, as the two halves that `widen` makes.
template <class List>
std::array<F64x2, 2> subtract_multiple_in_double(F32x4 x, F32x4 k, const List& parts) {
  return generate<2>(
      [&](int half) { return subtract_multiple(widen(x)[half], widen(k)[half], parts); });
}

// The same for three parts, with what the second subtraction rounds away and the third part left in
// a tail. The first subtraction must be exact.
template <class V>
HeadTail<V> subtract_multiple_with_tail(V x, V k, const Flt64 (&parts)[3]) {
  const auto [head, error] = ordered_sum(x - k * parts[0], k * -parts[1]);
  return {head, error - k * parts[2]};
}

}  // namespace zelvm
