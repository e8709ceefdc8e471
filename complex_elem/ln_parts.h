// ln z = ln(x^2 + y^2) / 2 + i arg z. Next to the unit circle the real part comes from
// d = x^2 + y^2 - 1, which must be formed without losing what cancels. The argument is that
// of numeric/angle.h.
#pragma once

#include "complex_elem/scalar_step.h"
#include "frame/guard.h"
#include "numeric/angle.h"
#include "numeric/exact.h"
#include "numeric/log_step.h"
#include "numeric/polynomial.h"

namespace zelvm {

// What the kernels share. A Class supplies the guard, `reduce` from |x| and |y| to an Angle, and
// for one in working precision its `atan_series`.
template <class T, class Class>
struct Ln {
  using V = Lanes<T>;
  static constexpr Guard guard = Class::guard;

  static Mask both_parts_within(Complex<V> z, T begin, T end) {
    return in_range(high_words(abs(z.re)), high_word(begin), high_word(end)) &
           in_range(high_words(abs(z.im)), high_word(begin), high_word(end));
  }

  struct Halfway {
    Complex<V> z;
    decltype(Class::reduce(V{}, V{})) angle;
  };

  static Halfway prepare(Complex<V> z) { return {z, Class::reduce(abs(z.re), abs(z.im))}; }

  static V argument(Complex<V> z, const Angle<V>& angle) {
    return angle_of(z.im, z.re, angle, Class::atan_series);
  }

  static V argument(Complex<V> z, const Angle<HeadTail<V>>& angle) {
    return angle_of(z.im, z.re, angle);
  }

  static Cplx<T> special(Cplx<T> z) { return through_scalar<own_zels_clog_scalar>(z); }
};

}  // namespace zelvm
