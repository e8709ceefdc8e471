// With a = |x| = a0 + r, P = e^a0 / 2 and M = e^-a0 / 2,
//
//   sinh a = (P - M) cosh r + (P + M) sinh r,   cosh a = (P + M) cosh r + (P - M) sinh r,
//
// so the two functions differ by one sign. The reduction of exp_reduction.h gives r, P and M.
#pragma once

#include "frame/loops.h"
#include "real_explog/exp_reduction.h"

namespace zelvm {

// Given P and M, `value` and `slope` are the function and its derivative at a0.
struct Sinh {
  static constexpr bool odd = true;
  static auto value(auto p, auto m) { return p - m; }
  static auto slope(auto p, auto m) { return p + m; }
};

struct Cosh {
  static constexpr bool odd = false;
  static auto value(auto p, auto m) { return p + m; }
  static auto slope(auto p, auto m) { return p - m; }
};

// The kernel of a Scheme, which derives from Sinh or Cosh and works on the magnitude a: `formula`
// for the lanes that it `covers`, and `elsewhere` for any other a below `overflow_from`.
template <Scalar T, class Scheme>
struct Hyperbolic : Scheme {
  template <class V>
  static V signed_like(V x, V y) {
    return Scheme::odd ? or_sign(y, sign_of(x)) : y;
  }

  static Mask in_fast_range(Lanes<T> x) { return Scheme::covers(abs(x)); }

  static Lanes<T> fast(Lanes<T> x) { return signed_like(x, Scheme::formula(abs(x))); }

  static Outcome<T> special(T x) {
    if (is_nan(x)) return {Scheme::nan_result(x)};
    if (abs(x) < Scheme::overflow_from) return {signed_like(x, Scheme::elsewhere(abs(x)))};
    return {signed_like(x, infinity<T>), is_finite(x) ? VmWarnOverflow : VmOk};
  }
};

}  // namespace zelvm
