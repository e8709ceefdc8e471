// erfc(a) = e^(-a^2) erfcx(a) for a >= 0, where erfcx falls only like 1/a and so suits polynomials.
// For x < 0, erfc(x) = 2 - erfc(|x|): the sign of x travels with the exponential's power of two.
#pragma once

#include "frame/loops.h"
#include "numeric/exp_step.h"
#include "special/pieces.h"

namespace zelvm {

// 2^m with the sign of x. The detour by 2^(m + lift) makes it exact among the subnormals too.
template <int lift, Vector V>
V signed_scale(BitsOf<V> m, V x) {
  constexpr auto drop = 1 / power_of_two<RealOf<V>>(lift);
  return or_sign(power_of_two<V>(m + lift), sign_of(x)) * drop;
}

template <Vector V>
V two_where_negative(V x) {
  return only_where(is_negative(x), splat<V>(2));
}

// What all kernels share. A Scheme has `fast` for magnitudes below fast_bound and `far` for the
// positive arguments from there to zero_from. Results are subnormal from subnormal_from on.
template <class T, class Scheme>
struct Erfc : Scheme {
  static constexpr VmStatus reported_last = VmWarnUnderflow;

  static Mask in_fast_range(Lanes<T> x) { return abs(x) < Scheme::fast_bound; }

  static Outcome<T> special(T x) {
    if (is_nan(x)) return {Scheme::quiets_nan ? quieted(x) : x};
    if (is_negative(x)) return {2};
    if (is_infinite(x)) return {0};
    if (x >= Scheme::zero_from) return {0, VmWarnUnderflow};
    return {Scheme::far(broadcast(x))[0], x >= Scheme::subnormal_from ? VmWarnUnderflow : VmOk};
  }
};

}  // namespace zelvm
