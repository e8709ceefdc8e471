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

  // In single precision the sign of y is copied in, not OR-ed: a zero angle that a downward
  // rounding made -0 still takes the sign of y.
  static V with_sign_of_y(V r, Complex<V> z) {
    return std::same_as<T, Flt32> ? copy_sign(r, z.im) : r;
  }

  static V argument(Complex<V> z, const Angle<V>& angle) {
    return with_sign_of_y(angle_of(z.im, z.re, angle, Class::atan_series), z);
  }

  static V argument(Complex<V> z, const Angle<HeadTail<V>>& angle) {
    return with_sign_of_y(angle_of(z.im, z.re, angle), z);
  }

  static Cplx<T> special(Cplx<T> z) { return through_scalar<own_zels_clog_scalar>(z); }
};

}  // namespace zelvm
