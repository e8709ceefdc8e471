// The three schemes of the natural and the decimal logarithm, one for each accuracy. Each takes
// its tables and coefficients from a Base.
#pragma once

#include "frame/loops.h"
#include "numeric/x87.h"
#include "real_explog/three_part_log.h"

namespace zelvm {

// The logarithm of anything but a NaN; `of_positive` takes the finite positive numbers.
template <Scalar T>
Outcome<T> any_log(T x, auto of_positive) {
  if (is_zero(x)) return {-infinity<T>, VmWarnPole};
  if (is_negative(x)) return {default_nan<T>, VmWarnDomain};
  return {is_infinite(x) ? x : of_positive(x)};
}

// log_2 log2(x) on the x87 unit, to which subnormal numbers are nothing special.
template <Scalar T>
Outcome<T> x87_log(T x, Flt80 log_2) {
  if (is_nan(x)) return {quieted(x)};
  return any_log(x, [=](T positive) { return static_cast<T>(x87_scaled_log2(log_2, positive)); });
}

// A subnormal x times 2^fraction_bits, which is normal. Denormals-are-zero would spoil a product.
template <Scalar T>
Lanes<T> raised(T x) {
  const auto [significand, exponent] = normalize(x);
  return broadcast(significand * power_of_two<T>(exponent + Format<T>::fraction_bits));
}

// The scheme of ThreePartLog. A subnormal x is raised first, and that is undone by the Base's
// `log_of_raising` where it has one, and otherwise in k.
template <Scalar T, class Base>
struct ThreePart : Base {
  using Log = ThreePartLog<Base, Lanes<T>>;

  static Mask in_fast_range(Lanes<T> x) { return is_positive_normal(x); }

  static Log prepare(Lanes<T> x) { return Log::of(x); }
  static Lanes<T> fast(const Log& log) { return log.sum(); }

  static T of_subnormal(T x) {
    const Lanes<T> normal = raised(x);
    if constexpr (requires { Base::log_of_raising; }) {
      return Log::of(normal).sum(Base::log_of_raising)[0];
    } else {
      return Log::of(normal, reduce_log(normal).k - T{Format<T>::fraction_bits}).sum()[0];
    }
  }

  static Outcome<T> special(T x) {
    if (is_nan(x)) return {Base::quiets_nan ? quieted(x) : x};
    return any_log(x, of_subnormal);
  }
};

// log x = k log 2 + log c + log(1 + r), where c is the nearest row's centre and r = (m - c) / c.
// The heads of log 2 and log c add up exactly; in double precision they are all that is needed.
template <Scalar T, class Base>
struct RowCentre : Base {
  using V = Lanes<T>;

  static Mask in_fast_range(V x) { return is_positive_normal(x); }

  struct Prepared {
    V k, offset;
    RowsFor<T> j;
  };

  static Prepared prepare(V x) {
    const auto [k, m] = reduce_log(x);
    const BitsOf<V> j = nearest_row<Base::row_bits>(x);
    const V centre = from_bits((j << (Format<T>::fraction_bits - Base::row_bits)) + Format<T>::one);
    return {k, m - centre, rows_of<lane_count<V>>(j)};
  }

  static V fast(const Prepared& x) {
    const auto row = gather(Base::table, x.j);
    const V k = x.k, r = x.offset * row[0];
    V small = (r * r) * horner(r, Base::series);
    if constexpr (std::same_as<T, Flt32>) small += k * Base::log_2.tail + row[2];
    return (small + r * Base::log_e) + (k * Base::log_2.head + row[1]);
  }

  static Outcome<T> special(T x) { return x87_log(x, Base::extended_log_2); }
};

// log x = k log 2 + log m with m between the roots of 1/2 and 2, by one polynomial and no table.
template <class Base>
struct RootTwoSplit : Base {
  static Mask in_fast_range(F32x4 x) { return is_positive_normal(x); }

  static F32x4 fast(F32x4 x) {
    return log_by_polynomial(reduce_log(x, root_half), Base::series, Base::log_2);
  }

  static Outcome<Flt32> special(Flt32 x) { return x87_log(x, Base::extended_log_2); }
};

}  // namespace zelvm
