// The inverse sine and cosine from one series, asin v = v + v P(v^2) for v <= 1/2. Up to a half, v
// is |x|. On the outer range beyond, v = sqrt w with w = (1 - |x|) / 2, which is exact. Then
//
//                 asin |x|           acos |x|          acos -|x|
//   inner range   asin v             pi/2 - asin v     pi/2 + asin v
//   outer range   pi/2 - 2 asin v    2 asin v          pi - 2 asin v
#pragma once

#include "frame/loops.h"
#include "numeric/pi.h"
#include "numeric/polynomial.h"
#include "numeric/roots.h"

namespace zelvm {

enum class Arc { Sine, Cosine };

template <class T, Arc arc>
struct InverseSine {
  static constexpr Guard guard = Guard::MaskAll;
  static constexpr int block = 32 / sizeof(T);
  static constexpr VmStatus reported_last = VmWarnDomain;
  static constexpr const char* report_name = std::same_as<T, Flt32>
                                                 ? (arc == Arc::Sine ? "ksAsin" : "ksAcos")
                                                 : (arc == Arc::Sine ? "kdAsin" : "kdAcos");

  static Mask in_fast_range(Lanes<T> x) { return abs(x) < 1; }

  static Outcome<T> special(T x) {
    if (is_nan(x)) return {x};
    if (abs(x) > 1) return {default_nan<T>, VmWarnDomain};
    if (arc == Arc::Sine) return {copy_sign(half_pi<T>, x)};
    return {is_negative(x) ? pi<T> : 0};
  }
};

template <Vector V>
struct HalfAngle {
  V x;
  Mask outer;
  V a = abs(x);
  V w = (1 - a) * RealOf<V>{0.5};
  V z = min(a * a, w);  // v^2: the two cross at a half

  V by_range(RealOf<V> if_inner, RealOf<V> if_outer) const {
    return select(outer, broadcast(if_outer), broadcast(if_inner));
  }

  V on_outer(RealOf<V> value) const { return only_where(outer, broadcast(value)); }

  // The result is base + factor * asin v, as in the table above.
  V asin_factor() const { return by_range(1, -2); }
  V acos_factor() const { return xor_sign(by_range(-1, 2), sign_of(x)); }

  // Given the head or the tail of pi/2, it is that part of the base.
  V acos_base(RealOf<V> right_angle = half_pi<V>) const {
    return select(outer, only_where(is_negative(x), broadcast(2 * right_angle)),
                  broadcast(right_angle));
  }

  // Either function in working precision, from sqrt w and P(z).
  template <Arc arc>
  V plainly(V root, V p) const {
    const V v = select(outer, root, a);
    const V asin_v = v * p + v;
    if constexpr (arc == Arc::Cosine) return asin_v * acos_factor() + acos_base();
    return or_sign(asin_v * asin_factor() + on_outer(half_pi<V>), sign_of(x));
  }
};

}  // namespace zelvm
