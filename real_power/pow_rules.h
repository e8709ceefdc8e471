// What x^y does in both precisions: the special operands, negative bases, and the exponents that
// need only multiplications.
#pragma once

#include "frame/guard.h"
#include "frame/outcome.h"
#include "numeric/bits.h"
#include "numeric/log_step.h"

namespace zelvm {

// Infinities count as even integers.
struct IntegerKind {
  Mask integer, odd;
};

template <Vector V>
IntegerKind TestInt(V y) {
  const auto is_integer = [](V a) {
    constexpr auto all_integers_from = power_of_two<RealOf<V>>(Format<V>::fraction_bits);
    return Mask(a >= all_integers_from) | ((a + all_integers_from) - all_integers_from == a);
  };
  const Mask integer = is_integer(abs(y));
  return {integer, integer & ~is_integer(abs(y) / 2)};
}

// x^y from |x|^y, in the lanes where x is normal and the power is real.
template <Vector V>
Gated<V> signed_power(V x, V y, Gated<V> magnitude) {
  const auto [integer, odd] = TestInt(y);
  return {or_sign(magnitude.value, only_where(odd, sign_of(x))),
          magnitude.valid & is_positive_normal(abs(x)) & (integer | ~is_negative(x))};
}

// x^y for any operands. `magnitude` is the power of a positive finite x to a finite nonzero y.
template <Scalar T>
Outcome<T> pow_scalar(T x, T y, T magnitude(T x, T y)) {
  if (y == 0 || x == 1 || (x == -1 && is_infinite(y))) return {1};
  if (is_nan(x)) return {x};
  if (is_nan(y)) return {y};

  const auto [integer, odd] = TestInt(broadcast(y));
  const T sign = any(odd) ? sign_of(x) : 0;
  if (x == 0 && y < 0) return {or_sign(infinity<T>, sign), VmWarnDomain};
  if (x == 0 || is_infinite(x) || is_infinite(y)) {
    return {or_sign((abs(x) > 1) == (y > 0) ? infinity<T> : 0, sign)};
  }
  if (x < 0 && !any(integer)) return {default_nan<T>, VmWarnDomain};
  return {or_sign(magnitude(abs(x), y), sign)};
}

// x^2, x^3 and x^4.
template <class T, int n>
struct SmallPower {
  static constexpr Guard guard = Guard::MaskAllExt53;
  static constexpr int block = 2 * lane_count<Lanes<T>>;

  static bool serves(T exponent) { return bits_of(exponent) == bits_of(T{n}); }

  static Lanes<T> fast(Lanes<T> x) {
    const Lanes<T> square = x * x;
    return n == 2 ? square : square * (n == 3 ? x : square);
  }
};

}  // namespace zelvm
