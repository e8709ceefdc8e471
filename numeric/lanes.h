// Lane types, and the masks that choose between lanes. The types are the compiler's own vectors, so
// a formula uses ordinary operators, and a scalar operand stands for itself in every lane.
#pragma once

#include <pmmintrin.h>

#include <array>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace zelvm {

using Flt32 = float;
using Flt64 = double;

using std::int32_t;
using std::int64_t;
using std::uint32_t;
using std::uint64_t;

using F32x4 [[gnu::vector_size(16)]] = Flt32;
using F64x2 [[gnu::vector_size(16)]] = Flt64;
using I32x4 [[gnu::vector_size(16)]] = int32_t;
using U32x4 [[gnu::vector_size(16)]] = uint32_t;
// SSE2 adds and shifts 64-bit lanes but cannot compare them: compare `high_words` instead.
using U64x2 [[gnu::vector_size(16)]] = uint64_t;

template <class V>
concept Vector = sizeof(V) == 16 && !std::is_class_v<V> && requires(V v) {
  v[0];
};

// The vector of a given element type: Lanes<Flt32> is F32x4.
template <class T>
using Lanes = std::conditional_t<std::same_as<T, Flt32>, F32x4, F64x2>;

template <Vector V>
inline constexpr int lane_count = sizeof(V) / sizeof(V{}[0]);

// Complex numbers with their parts apart: lane k of `re` and of `im` make element k.
template <class V>
struct Complex {
  V re, im;
};

// The two results of a function that has two.
template <class V>
struct Pair {
  V first, second;
};

// The same bits as another type of the same size.
template <class To, class From>
constexpr To as(From x) {
  return std::bit_cast<To>(x);
}

constexpr F32x4 broadcast(Flt32 x) { return F32x4{x, x, x, x}; }
constexpr F64x2 broadcast(Flt64 x) { return F64x2{x, x}; }
constexpr I32x4 broadcast(int32_t x) { return I32x4{x, x, x, x}; }
constexpr U32x4 broadcast(uint32_t x) { return U32x4{x, x, x, x}; }
constexpr U64x2 broadcast(uint64_t x) { return U64x2{x, x}; }

// x as a V, whether V is a vector or a scalar: for formulas written once for both.
template <class V, class T>
constexpr V splat(T x) {
  if constexpr (Vector<V> && !Vector<T>) {
    return broadcast(static_cast<std::remove_cvref_t<decltype(V{}[0])>>(x));
  } else {
    return static_cast<V>(x);
  }
}

// {f(0), ..., f(N - 1)}, unrolled.
template <int N, class F>
constexpr auto generate(F f) {
  return [&]<int... k>(std::integer_sequence<int, k...>) {
    return std::array<decltype(f(0)), N>{f(k)...};
  }
  (std::make_integer_sequence<int, N>{});
}

// f(0), ..., f(N - 1) in turn, unrolled.
template <int N, class F>
constexpr void repeat(F f) {
  [&]<int... k>(std::integer_sequence<int, k...>) { (f(k), ...); }
  (std::make_integer_sequence<int, N>{});
}

// All ones or all zeros in each lane. Any comparison of vectors converts to it.
struct Mask {
  U32x4 bits;

  constexpr Mask(U32x4 words) : bits(words) {}

  template <Vector V>
  constexpr Mask(V comparison) : bits(as<U32x4>(comparison)) {}
};

constexpr Mask operator&(Mask a, Mask b) { return a.bits & b.bits; }
constexpr Mask operator|(Mask a, Mask b) { return a.bits | b.bits; }
constexpr Mask operator^(Mask a, Mask b) { return a.bits ^ b.bits; }
constexpr Mask operator~(Mask a) { return ~a.bits; }

inline constexpr Mask all_lanes = broadcast(~uint32_t{0});

// One bit for each 32-bit word of the mask, so two for a 64-bit lane.
inline int word_bits(Mask m) { return _mm_movemask_ps(as<F32x4>(m.bits)); }
inline bool all(Mask m) { return word_bits(m) == 0xF; }
inline bool any(Mask m) { return word_bits(m) != 0; }

// x in the lanes of the mask, +0 in the others.
template <Vector V>
V only_where(Mask m, V x) {
  return as<V>(_mm_and_ps(as<F32x4>(m.bits), as<F32x4>(x)));
}

// +0 in the lanes of the mask, x in the others.
template <Vector V>
V zero_where(Mask m, V x) {
  return as<V>(_mm_andnot_ps(as<F32x4>(m.bits), as<F32x4>(x)));
}

template <Vector V>
V select(Mask m, V if_set, V if_clear) {
  return as<V>(_mm_or_ps(as<F32x4>(only_where(m, if_set)), as<F32x4>(zero_where(m, if_clear))));
}

// Lanes picked by number, from one vector or from the lanes of `a` followed by those of `b`.
template <int... lane, Vector V>
V shuffle(V a, V b) {
  return __builtin_shufflevector(a, b, lane...);
}

template <int... lane, Vector V>
V shuffle(V a) {
  return __builtin_shufflevector(a, a, lane...);
}

// Four Flt32 lanes in double precision, exactly: lanes 0 and 1, then lanes 2 and 3.
inline std::array<F64x2, 2> widen(F32x4 x) {
  return {_mm_cvtps_pd(x), _mm_cvtps_pd(_mm_movehl_ps(x, x))};
}

inline F32x4 narrow(F64x2 low, F64x2 high) {
  return _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high));
}

// A double-precision formula applied to single-precision lanes, and rounded once.
template <class F, std::same_as<F32x4>... V>
F32x4 in_double(F formula, V... x) {
  return narrow(formula(widen(x)[0]...), formula(widen(x)[1]...));
}

template <class F, std::same_as<Complex<F32x4>>... Z>
Complex<F32x4> in_double(F formula, Z... z) {
  Complex<F64x2> low = formula(Complex<F64x2>{widen(z.re)[0], widen(z.im)[0]}...);
  Complex<F64x2> high = formula(Complex<F64x2>{widen(z.re)[1], widen(z.im)[1]}...);
  return {narrow(low.re, high.re), narrow(low.im, high.im)};
}

inline F32x4 to_f32x4(I32x4 n) { return _mm_cvtepi32_ps(as<__m128i>(n)); }

// Lanes 0 and 1 of n.
inline F64x2 to_f64x2(I32x4 n) { return _mm_cvtepi32_pd(as<__m128i>(n)); }

// n * factor / 2^16 rounded down, for lanes below 2^16.
template <Vector V>
V high_product(V n, std::uint16_t factor) {
  return as<V>(_mm_mulhi_epu16(as<__m128i>(n), _mm_set1_epi32(factor)));
}

// Both give their second operand when either is a NaN.
inline F32x4 min(F32x4 a, F32x4 b) { return _mm_min_ps(a, b); }
inline F64x2 min(F64x2 a, F64x2 b) { return _mm_min_pd(a, b); }
inline F32x4 max(F32x4 a, F32x4 b) { return _mm_max_ps(a, b); }
inline F64x2 max(F64x2 a, F64x2 b) { return _mm_max_pd(a, b); }

// Of two NaNs the processor returns the first. These keep the compiler from exchanging them.
template <Vector V>
V sum_in_order(V a, V b) {
  if constexpr (std::same_as<V, F32x4>) {
    asm("addps %1, %0" : "+x"(a) : "x"(b));
  } else {
    asm("addpd %1, %0" : "+x"(a) : "x"(b));
  }
  return a;
}

template <Vector V>
V product_in_order(V a, V b) {
  if constexpr (std::same_as<V, F32x4>) {
    asm("mulps %1, %0" : "+x"(a) : "x"(b));
  } else {
    asm("mulpd %1, %0" : "+x"(a) : "x"(b));
  }
  return a;
}

// a - b in the even lanes, a + b in the odd ones.
inline F32x4 subtract_add(F32x4 a, F32x4 b) { return _mm_addsub_ps(a, b); }
inline F64x2 subtract_add(F64x2 a, F64x2 b) { return _mm_addsub_pd(a, b); }

// Memory access at any alignment.
template <class T>
T load(const void* from) {
  T x;
  __builtin_memcpy(&x, from, sizeof x);
  return x;
}

template <class T>
void store(void* to, const T& x) {
  __builtin_memcpy(to, &x, sizeof x);
}

// A vector of elements that lie apart, each loaded by itself. A wide load that overlaps a recent
// narrower store waits for the store to reach the cache; element loads are forwarded at once.
inline F32x4 load_each(const Flt32* a, const Flt32* b, const Flt32* c, const Flt32* d) {
  return F32x4{load<Flt32>(a), load<Flt32>(b), load<Flt32>(c), load<Flt32>(d)};
}

// Two elements of eight bytes, whatever their type, as the two halves of a vector.
inline F64x2 load_each(const void* a, const void* b) {
  return F64x2{load<Flt64>(a), load<Flt64>(b)};
}

// x, hidden from the optimiser, which would otherwise fold x * 1 or 0 / 0.
template <class T>
T opaque(T x) {
  asm volatile("" : "+x"(x));
  return x;
}

// Has x computed, for the flags that this raises, although nothing uses it.
template <class T>
void evaluate_for_flags(T x) {
  asm volatile("" : : "x"(x));
}

}  // namespace zelvm
