// sqrt(a^2 + b^2) at enhanced performance: the plain sum of squares s times the estimate of
// 1/sqrt(s), which in double precision gets two terms of the series of reciprocal_root.h. Where s
// is far from 1, a scalar routine scales the operands and works to full double precision.
#include <algorithm>

#include "frame/loops.h"
#include "numeric/tables/sqrtl_seeds.h"
#include "real_power/reciprocal_root.h"

namespace zelvm {
namespace {

// sqrt(x) and half its reciprocal, for x in [1, 4).
struct CoupledRoot {
  Flt64 root, half_reciprocal;
};

CoupledRoot coupled_root(Flt64 x) {
  const uint64_t row = (x >= 2 ? 256 : 0) + (bits_of(x) >> 44) % 256;
  Flt64 g = x * sqrtl_seeds[row];
  Flt64 h = 0.5 * sqrtl_seeds[row];
  repeat<3>([&](int) {
    const Flt64 e = 0.5 - g * h;
    h += h * e;
    g += g * e;
  });
  return {g, h};
}

// For legs that are scaled so that their squares are safe. A single-precision result, which is
// rounded again, can do with the rounded sum of squares in its residual.
template <class T>
Flt64 scaled_hypot(Flt64 longer, Flt64 shorter) {
  constexpr bool single = std::same_as<T, Flt32>;
  const bool far = exponent_field(longer) - exponent_field(shorter) > 6;
  const auto a = split_by_rounding<27>(longer);
  const auto b = far ? HeadTail<Flt64>{0, shorter} : split_by_rounding<27>(shorter);
  const Flt64 high = a.head * a.head + b.head * b.head;
  const Flt64 longer_rest = a.tail * (longer + a.head);
  const Flt64 low = single ? (b.head + shorter) * b.tail + longer_rest
                           : (longer_rest + shorter * b.tail) + b.head * b.tail;
  const Flt64 s = high + low;

  const int k = normalize(s).exponent >> 1;
  const auto down = power_of_two<Flt64>(-2 * k);
  const auto [g, h] = coupled_root(s * down);
  const auto [head, tail] = split_by_rounding<27>(g);
  const Flt64 residual =
      single ? s * down + ((-head - 2 * tail) * head - tail * tail)
             : (((high * down - head * head) - (2 * head) * tail) - tail * tail) + low * down;
  return (g + residual * h) * power_of_two<Flt64>(k);
}

template <class T>
T hypot_cout_rare(T a, T b) {
  if (is_infinite(a) || is_infinite(b)) return infinity<T>;
  if (is_nan(a) || is_nan(b)) return quieted(is_nan(a) ? a : b);
  if (a == 0 && b == 0) return 0;

  const Flt64 longer = std::max(abs(a), abs(b));
  const Flt64 shorter = std::min(abs(a), abs(b));
  // The longer leg goes to [4, 8), unless the scale for that would come near overflow.
  const int field = static_cast<int>(exponent_field(longer));
  const int n = (field >= 25 ? 1025 : 1002) - field;
  const auto scale = power_of_two<Flt64>(n);
  return static_cast<T>(scaled_hypot<T>(longer * scale, shorter * scale) * power_of_two<Flt64>(-n));
}

template <class T>
struct Hypot {
  static constexpr Guard guard = Guard::MaskSimd;
  static constexpr int block = 8;

  // The sums whose high words lie between those of 2^-67 and 2^66.
  static Mask is_moderate(Lanes<T> s) {
    return in_range(high_words(s), high_word(T{0x1p-67}), high_word(T{0x1p66}) + 1);
  }

  static T special(T a, T b) { return hypot_cout_rare(a, b); }
};

struct Single : Hypot<Flt32> {
  static Gated<F32x4> fast(F32x4 a, F32x4 b) {
    const F32x4 s = a * a + b * b;
    return {s * reciprocal_root_estimate(s), is_moderate(s)};
  }
};

struct Double : Hypot<Flt64> {
  static Gated<F64x2> fast(F64x2 a, F64x2 b) {
    const F64x2 s = a * a + b * b;
    const auto [r, q] = refine<2>(widen(reciprocal_root_estimate(narrow(s, s)))[0], s);
    return {s * r + (q * r) * s, is_moderate(s)};
  }
};

}  // namespace

VmStatus own_zels_sHypot_Q5EPnnn(const Flt32* src1, const Flt32* src2, Flt32* dst, int count) {
  return by_lanes<Single>(src1, src2, dst, count);
}

VmStatus own_zels_dHypot_Q5EPnnn(const Flt64* src1, const Flt64* src2, Flt64* dst, int count) {
  return by_lanes<Double>(src1, src2, dst, count);
}

}  // namespace zelvm
