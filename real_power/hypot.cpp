// sqrt(a^2 + b^2), and the magnitude of a complex number. Short heads of the operands make the bulk
// of the sum of squares exact, and the root is corrected against that head and the rest. Operands
// whose squares leave the normal range are widened (single precision) or scaled (double precision).
#include <algorithm>

#include "frame/loops.h"
#include "real_power/reciprocal_root.h"

namespace zelvm {
namespace {

template <class V>
struct Legs {
  V longer, longer_head;
  V shorter, shorter_head;

  V head_squares() const { return longer_head * longer_head + shorter_head * shorter_head; }
  V longer_rest() const { return (longer - longer_head) * (longer + longer_head); }
};

// More than `spread` binades below the longer leg, the shorter one has no head, whose square would
// make the sum of the heads' squares inexact.
template <int kept, int spread, class V>
Legs<V> split_legs(V a, V b) {
  // The operands stand in opposite orders so that a NaN in either survives.
  const V longer = max(abs(a), abs(b));
  const V shorter = min(abs(b), abs(a));
  constexpr auto widest_gap = int32_t{spread} * as<int32_t>(high_word(least_normal<RealOf<V>>));
  const Mask far = high_words(from_bits(bits_of(longer) - bits_of(shorter))) > widest_gap;
  return {longer, leading_bits<kept>(longer), shorter,
          zero_where(far, leading_bits<kept>(shorter))};
}

// Below four times the least normal number, the low terms of the sum lose too much to underflow.
template <class V>
Gated<HeadTail<V>> sum_of_squares(V head, V tail) {
  using T = RealOf<V>;
  return {
      {head, tail},
      in_range(high_words(tail + head), high_word(4 * least_normal<T>), high_word(infinity<T>))};
}

template <class Scheme, class T>
T by_vector_formula(T a, T b) {
  return Scheme::fast(Scheme::prepare(broadcast(a), broadcast(b)).value)[0];
}

// The seed's square or the sum's low terms may be subnormal, and a sum that overflows is told by
// its being infinite, which directed rounding would hide.
constexpr Guard default_modes = Guard::GradualUnderflow | Guard::RoundToNearest;

struct Single {
  using T = Flt32;
  static constexpr Guard guard = Guard::MaskAll | default_modes;

  static Gated<HeadTail<F32x4>> prepare(F32x4 a, F32x4 b) {
    const Legs legs = split_legs<5, 4>(a, b);
    const F32x4 rest = (legs.shorter_head + legs.shorter) * (legs.shorter - legs.shorter_head);
    return sum_of_squares(legs.head_squares(), legs.longer_rest() + rest);
  }

  // A Newton step for the root y and half its reciprocal h together, then one more for y from the
  // residual y^2 - s, which is taken in exact pieces.
  static F32x4 fast(const HeadTail<F32x4>& sum) {
    const F32x4 s = sum.tail + sum.head;
    const F32x4 r = reciprocal_root_estimate(s);
    const F32x4 y0 = s * r;
    const F32x4 h0 = 0.5F * r;
    const F32x4 e = 0.5F - h0 * y0;
    const F32x4 y = y0 + y0 * e;
    const F32x4 h = h0 + h0 * e;

    const auto [head, tail] = split_by_cutting<11>(y);
    const F32x4 residual = (((head * head - sum.head) + head * tail) - sum.tail) + tail * y;
    return y - residual * h;
  }

  static bool in_window(Flt32 x) { return abs(x) > 0x1p-62F && abs(x) < 0x1p63F; }
  static Flt32 nan_result(Flt32 x) { return quieted(abs(x)); }

  static Flt32 extreme(Flt64 a, Flt64 b) { return static_cast<Flt32>(sqrt(a * a + b * b)); }
};

struct Double {
  using T = Flt64;
  static constexpr Guard guard = Guard::MaskAllExt64 | default_modes;

  static Gated<HeadTail<F64x2>> prepare(F64x2 a, F64x2 b) {
    const Legs legs = split_legs<7, 6>(a, b);
    const F64x2 tail = legs.shorter - legs.shorter_head;
    return sum_of_squares(legs.head_squares(),
                          (legs.longer_rest() + tail * legs.shorter) + tail * legs.shorter_head);
  }

  static F64x2 fast(const HeadTail<F64x2>& sum) {
    const F64x2 s = sum.tail + sum.head;
    return refine(root_seed(s), sum).times(s, sum);
  }

  static bool in_window(Flt64 x) { return abs(x) >= 0x1.00001p-500 && abs(x) < 0x1p511; }
  static Flt64 nan_result(Flt64 x) { return quieted(x); }

  // The longer leg is brought as near to [1, 2) as a normal scale with a normal inverse can.
  static Flt64 extreme(Flt64 a, Flt64 b) {
    const int n = std::clamp(normalize(std::max(abs(a), abs(b))).exponent, -1022, 1022);
    const auto scale = power_of_two<Flt64>(-n);
    return by_vector_formula<Double>(a * scale, b * scale) * power_of_two<Flt64>(n);
  }
};

template <class Scheme, class T = typename Scheme::T>
struct Hypot : Scheme {
  static constexpr int block = 2 * lane_count<Lanes<T>>;
  static constexpr Tail tail = Tail::Special;

  // Any two operands from the scheme's window have a sum of squares in the fast range.
  static T special(T a, T b) {
    if (Scheme::in_window(a) && Scheme::in_window(b)) return by_vector_formula<Scheme>(a, b);
    if (is_infinite(a) || is_infinite(b)) return infinity<T>;
    if (is_nan(a) || is_nan(b)) return Scheme::nan_result(is_nan(b) ? b : a);
    if (is_zero(a) || is_zero(b)) return abs(is_zero(a) ? b : a);
    return Scheme::extreme(a, b);
  }
};

}  // namespace

VmStatus own_zels_sHypot_Q5HAynn(const Flt32* src1, const Flt32* src2, Flt32* dst, int count) {
  return by_blocks<Hypot<Single>>(src1, src2, dst, count);
}

VmStatus own_zels_sHypot_Q5LAynn(const Flt32* src1, const Flt32* src2, Flt32* dst, int count) {
  return by_blocks<Hypot<Single>>(src1, src2, dst, count);
}

VmStatus own_zels_dHypot_Q5HAynn(const Flt64* src1, const Flt64* src2, Flt64* dst, int count) {
  return by_blocks<Hypot<Double>>(src1, src2, dst, count);
}

VmStatus own_zels_cAbs_Q5HAynn(const Cplx32* src, Flt32* dst, int count) {
  return by_blocks<Hypot<Single>>(imaginary_parts(src), real_parts(src), dst, count);
}

VmStatus own_zels_zAbs_Q5HAynn(const Cplx64* src, Flt64* dst, int count) {
  return by_blocks<Hypot<Double>>(imaginary_parts(src), real_parts(src), dst, count);
}

}  // namespace zelvm
