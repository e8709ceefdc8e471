// What all the extended-precision routines share. They need the x87 unit set to round to nearest,
// to 64 bits, with its exceptions masked, and are good to a few units of that last place: a small
// fraction of a Flt64's. They are inline because a call would pass each Flt80 through memory.
//
// Every guard clears the x87 flags, so no routine tends them. The SSE flags do reach the caller:
// only `domain_error` and `pole` raise any on purpose.
#pragma once

#include "numeric/exact.h"
#include "numeric/x87.h"

namespace zelvm::ext {

using Split = HeadTail<Flt80>;

inline constexpr Flt80 infinity80 = __builtin_infl();
inline constexpr Flt80 pi80 = 0x1.921fb54442d1846ap1L;

inline bool is_nan(Flt80 x) { return __builtin_isnan(x); }
inline bool is_finite(Flt80 x) { return abs(x) < infinity80; }

// The NaN of an argument outside the domain, with the invalid flag.
inline Flt80 domain_error() { return opaque(infinity<Flt64>) * opaque(0.0); }

// The infinity with this sign, with the divide-by-zero flag.
inline Flt80 pole(Flt64 sign) { return opaque(sign) / opaque(0.0); }

// By a product, because signs are as good as random to the branch predictor.
inline Flt80 negated_if(bool negate, Flt80 x) {
  static constexpr Flt64 unit[] = {1, -1};
  return x * unit[negate];
}

// The head is x rounded to a multiple of 2^place.
template <int place>
Split split_at(Flt80 x) {
  constexpr Flt80 shifter = 1.5 * power_of_two<Flt64>(63 + place);
  const Flt80 head = (x + shifter) - shifter;
  return {head, x - head};
}

// The head is x rounded to about `kept` significant bits: x makes its own shifter.
template <int kept>
Split split_keeping(Flt80 x) {
  constexpr Flt80 factor = 1.5 * power_of_two<Flt64>(63 - kept);
  const Flt80 shifter = factor * x;
  const Flt80 head = (x + shifter) - shifter;
  return {head, x - head};
}

inline Flt80 nearest_integer(Flt80 x) { return split_at<0>(x).head; }

// x 2^n, rounded once. Nearly every n lets the factor be a Flt64, which is much quicker to make.
inline Flt80 scaled(Flt80 x, int n) {
  if (-Format<Flt64>::bias < n && n <= Format<Flt64>::bias) [[likely]]
    return x * power_of_two<Flt64>(n);
  const auto factor = [](int m) {
    return from_fields({uint64_t{1} << 63, static_cast<std::uint16_t>(m + Flt80Fields::bias)});
  };
  return (x * factor(n / 2)) * factor(n - n / 2);
}

// A finite nonzero |x| is (1 + fraction / 2^63) 2^exponent, even if it is subnormal.
struct Binade {
  int exponent;
  uint64_t fraction;
};

inline Binade binade_of(Flt80 x) {
  constexpr uint64_t fraction_mask = ~uint64_t{0} >> 1;
  const Flt80Fields fields = fields_of(x);
  if (fields.exponent_field() != 0) [[likely]]
    return {fields.exponent(), fields.significand & fraction_mask};
  const int shift = std::countl_zero(fields.significand);
  return {fields.exponent() + 1 - shift, (fields.significand << shift) & fraction_mask};
}

// 1/d, given as `rounded` and then again with the error of that division taken out of the tail.
struct Reciprocal {
  Flt80 rounded, head, tail;
};

template <Split split(Flt80)>
Reciprocal reciprocal_of(Split d) {
  const Flt80 q = 1 / (d.head + d.tail);
  const auto [head, tail] = split(q);
  const Flt80 excess = d.head * q + (d.tail * q - 1);
  return {q, head, tail - excess * q};
}

}  // namespace zelvm::ext
