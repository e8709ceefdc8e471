// What the inverses of erfc and of the normal distribution function share. Both run from a pole at
// 0 to the opposite pole at the end of their domain, and only next to 0 can an argument come nearer
// to a pole than the tables reach.
#pragma once

#include "frame/loops.h"
#include "special/far_tail.h"
#include "special/inverse_scheme.h"

namespace zelvm {

// A Function supplies `fast` and `report_name`, and domain_end, at_zero and far_tail.
template <class Function>
struct BetweenPoles : Function {
  using T = typename Function::T;
  using Function::at_zero;
  using Function::domain_end;

  static constexpr Guard guard = Guard::FlagsOnly;
  static constexpr int block = 2 * lane_count<Lanes<T>>;

  static Mask in_fast_range(Lanes<T> x) {
    constexpr T first = least_tabled<T> * (domain_end / 2);
    return in_range(high_words(x), high_word(first), high_word(domain_end));
  }

  static Outcome<T> special(T x) {
    if (is_nan(x)) return {quieted(x)};
    if (is_zero(x)) return {at_zero, VmWarnPole};
    if (x == domain_end) return {-at_zero, VmWarnPole};
    if (is_negative(x) || x > domain_end) return {default_nan<T>, VmWarnDomain};
    return {static_cast<T>(Function::far_tail(widened(x)))};
  }

 private:
  static Flt64 widened(Flt64 x) { return x; }

  // A conversion would turn a subnormal into 0 under denormals-are-zero.
  static Flt64 widened(Flt32 x) {
    const auto [significand, exponent] = normalize(x);
    return Flt64{significand} * power_of_two<Flt64>(exponent);
  }
};

}  // namespace zelvm
