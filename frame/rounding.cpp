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
  static constexpr T shifter = power_of_two<T>(Format<T>::fraction_bits);

  static Mask in_fast_range(V x) { return abs(x) < shifter; }

  static V round_magnitude(V a) { return (a + shifter) - shifter; }

  static T special(T x) { return is_nan(x) ? quieted(x) : x; }
};

// The shifter takes the sign of x, so that the sum rounds in the same direction as x should.
template <class T, Guard form>
struct InCurrentMode : Rounding<T, form> {
  using V = Lanes<T>;

  static V fast(V x) {
    const V c = or_sign(broadcast(InCurrentMode::shifter), sign_of(x));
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
    const V whole = Modf::round_magnitude(abs(x));
    return {or_sign(whole, sign_of(x)), or_sign(abs(x) - whole, sign_of(x))};
  }

  static Pair<T> special(T x) {
    if (is_nan(x)) return {quieted(x), quieted(x)};
    return {x, sign_of(x)};
  }
};

}  // namespace

VmStatus own_zels_sCeil_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<Ceil<Flt32>>(src, dst, count);
}

VmStatus own_zels_dCeil_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<Ceil<Flt64>>(src, dst, count);
}

VmStatus own_zels_sFloor_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<Floor<Flt32>>(src, dst, count);
}

VmStatus own_zels_dFloor_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<Floor<Flt64>>(src, dst, count);
}

VmStatus own_zels_sTrunc_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<Trunc<Flt32>>(src, dst, count);
}

VmStatus own_zels_dTrunc_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<Trunc<Flt64>>(src, dst, count);
}

VmStatus own_zels_sRound_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<Round<Flt32>>(src, dst, count);
}

VmStatus own_zels_dRound_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<Round<Flt64>>(src, dst, count);
}

VmStatus own_zels_sRint_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<Rint<Flt32>>(src, dst, count);
}

VmStatus own_zels_dRint_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<Rint<Flt64>>(src, dst, count);
}

VmStatus own_zels_sNearbyInt_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<Rint<Flt32>>(src, dst, count);
}

VmStatus own_zels_dNearbyInt_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<Rint<Flt64>>(src, dst, count);
}

VmStatus own_zels_sModf_Q5HAynn(const Flt32* src, Flt32* dst1, Flt32* dst2, int count) {
  return by_lanes<Modf<Flt32>>(src, dst1, dst2, count);
}

VmStatus own_zels_dModf_Q5HAynn(const Flt64* src, Flt64* dst1, Flt64* dst2, int count) {
  return by_lanes<Modf<Flt64>>(src, dst1, dst2, count);
}

}  // namespace zelvm
