// The parts of a Cplx64 on their way into Flt80 and back, and the SSE flags that go with them.
// Parts are classified by their bits, which raises no flag and ignores denormals-are-zero.
#pragma once

#include "complex_elem/ext/arithmetic.h"
#include "frame/complex_elements.h"

namespace zelvm {

// Hidden from the optimiser, which would move comparisons of it back into the SSE unit.
inline Flt80 extended(Flt64 x) { return opaque(Flt80{x}); }

inline Flt64 rounded(Flt80 x) { return static_cast<Flt64>(x); }

// |x| < bound, and so false of a NaN.
constexpr bool is_below(Flt64 x, Flt64 bound) { return bits_of(abs(x)) < bits_of(bound); }

// From here on e^x times any nonzero Flt64 is far outside that type's range.
inline constexpr Flt64 huge_exponent = 0x1p11;

// Within this of 1, a logarithm is found from the distance to 1 instead.
inline constexpr Flt80 near_band = 0x1.eb851eb851eb8p-6L;

inline void raise_inexact() { evaluate_for_flags(opaque(1.0) + least_normal<Flt64>); }
inline void raise_overflow() { evaluate_for_flags(opaque(largest<Flt64>) * largest<Flt64>); }

// The denormal flag, if the infinite z has a subnormal part.
inline void raise_denormal_beside_infinity(Cplx64 z) {
  evaluate_for_flags(opaque(abs(z.re)) + abs(z.im));
}

template <Scalar T>
void raise_underflow() {
  evaluate_for_flags(opaque(least_normal<T>) * least_normal<T>);
}

// Every result leaves through this, since the x87 unit's own underflow flag is never seen.
template <ComplexElement Z>
Z with_subnormal_signal(Z z) {
  if (is_subnormal(z.re) || is_subnormal(z.im)) [[unlikely]]
    raise_underflow<PartOf<Z>>();
  return z;
}

inline Cplx64 rounded(Flt80 re, Flt80 im) {
  return with_subnormal_signal(Cplx64{rounded(re), rounded(im)});
}

inline constexpr Flt64 quarter_turn = 0x1.921fb54442d18p0;

// A constant result that is not the exact one.
inline Flt64 inexact(Flt64 constant) {
  raise_inexact();
  return constant;
}

// Quiet NaNs for a z that has one: each part keeps its own if it can. A signalling NaN raises the
// invalid flag.
inline Cplx64 nan_parts(Cplx64 z) {
  const Flt64 re = opaque(is_nan(z.re) ? z.re : z.im);
  const Flt64 im = opaque(is_nan(z.im) ? z.im : z.re);
  return {re * re, im * im};
}

// The same for a function that grows like ln|z|, which one infinite part settles.
inline Cplx64 logarithm_of_nan(Cplx64 z) {
  const Cplx64 nan = nan_parts(z);
  return is_infinite(z) ? Cplx64{infinity<Flt64>, nan.im} : nan;
}

// Quarter turns, which make the circular functions of the hyperbolic ones. A NaN keeps its sign.
inline Flt64 negated(Flt64 x) { return is_nan(x) ? x : xor_sign(x, -0.0); }
inline Cplx64 times_i(Cplx64 z) { return {negated(z.im), z.re}; }
inline Cplx64 over_i(Cplx64 z) { return {z.im, negated(z.re)}; }

}  // namespace zelvm
