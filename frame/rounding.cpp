// Rounding to integral values. From 2^23 on (2^52 in double precision) numbers are one apart, so
// adding that shifter to a smaller magnitude and taking it away again rounds to an integer, in the
// direction that the guard has set. Larger numbers are integers already.
#include "frame/loops.h"
#include "numeric/bits.h"

namespace zelvm {
namespace {

template <class T, Guard form>
struct Rounding {
  using V = Lanes<T>;
  static constexpr Guard guard = form;
  static constexpr int block = 4 * lane_count<V>;
  static constexpr T all_integers_from = power_of_two<T>(Format<T>::fraction_bits);

  // Zero for larger magnitudes, which then pass through exactly, and for a NaN, which is quieted.
  static V shifter_for(V a) {
    return only_where(a < all_integers_from, broadcast(all_integers_from));
  }

  static V round_magnitude(V a) { return (a + shifter_for(a)) - shifter_for(a); }
};

// The shifter takes the sign of x, so that the sum rounds in the same direction as x should.
template <class T, Guard form>
struct InCurrentMode : Rounding<T, form> {
  using V = Lanes<T>;

  static V fast(V x) {
    const V c = or_sign(InCurrentMode::shifter_for(abs(x)), sign_of(x));
    return copy_sign((x + c) - c, x);  // c - c has the sign of the mode, not that of x
  }
};

template <class T>
using Rint = InCurrentMode<T, Guard::FlagsOnly>;

template <class T>
using Ceil = InCurrentMode<T, Guard::SimdRoundUp>;

template <class T>
using Floor = InCurrentMode<T, Guard::SimdRoundDown>;

template <class T>
struct Trunc : Rounding<T, Guard::SimdRoundZero> {
  using V = Lanes<T>;

  static V fast(V x) { return or_sign(Trunc::round_magnitude(abs(x)), sign_of(x)); }
};

// To nearest even, then up by one where a half was rounded down; a - r is exact.
template <class T>
struct Round : Rounding<T, Guard::MaskSimd | Guard::RoundToNearest> {
  using V = Lanes<T>;

  static V fast(V x) {
    const V a = abs(x);
    const V r = Round::round_magnitude(a);
    return or_sign(r + only_where(a - r == T{0.5}, splat<V>(1)), sign_of(x));
  }
};

template <class T>
struct Modf : Rounding<T, Guard::SimdRoundZero> {
  using V = Lanes<T>;

  static Pair<V> fast(V x) {
    const V a = abs(x);
    const V whole = Modf::round_magnitude(a);
    const V fraction = zero_where(a == whole, a - whole);  // an infinity has none either
    return {or_sign(whole, sign_of(x)), or_sign(fraction, sign_of(x))};
  }
};

}  // namespace

VmStatus own_zels_sCeil_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_formula<Ceil<Flt32>>(src, dst, count);
}

VmStatus own_zels_dCeil_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_formula<Ceil<Flt64>>(src, dst, count);
}

VmStatus own_zels_sFloor_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_formula<Floor<Flt32>>(src, dst, count);
}

VmStatus own_zels_dFloor_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_formula<Floor<Flt64>>(src, dst, count);
}

VmStatus own_zels_sTrunc_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_formula<Trunc<Flt32>>(src, dst, count);
}

VmStatus own_zels_dTrunc_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_formula<Trunc<Flt64>>(src, dst, count);
}

VmStatus own_zels_sRound_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_formula<Round<Flt32>>(src, dst, count);
}

VmStatus own_zels_dRound_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_formula<Round<Flt64>>(src, dst, count);
}

VmStatus own_zels_sRint_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_formula<Rint<Flt32>>(src, dst, count);
}

VmStatus own_zels_dRint_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_formula<Rint<Flt64>>(src, dst, count);
}

VmStatus own_zels_sNearbyInt_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_formula<Rint<Flt32>>(src, dst, count);
}

VmStatus own_zels_dNearbyInt_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_formula<Rint<Flt64>>(src, dst, count);
}

VmStatus own_zels_sModf_Q5HAynn(const Flt32* src, Flt32* dst1, Flt32* dst2, int count) {
  return by_formula<Modf<Flt32>>(src, dst1, dst2, count);
}

VmStatus own_zels_dModf_Q5HAynn(const Flt64* src, Flt64* dst1, Flt64* dst2, int count) {
  return by_formula<Modf<Flt64>>(src, dst1, dst2, count);
}

}  // namespace zelvm
