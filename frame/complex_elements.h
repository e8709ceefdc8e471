// Single complex elements: their kinds, their conversions, and the rule by which the complex
// functions report overflow. The predicates read bits, so a subnormal part is nonzero in any mode.
#pragma once

#include "frame/arrays.h"
#include "numeric/bits.h"

namespace zelvm {

template <ComplexElement Z>
using PartOf = decltype(Z::re);

constexpr bool is_zero(ComplexElement auto z) { return is_zero(z.re) && is_zero(z.im); }
constexpr bool is_finite(ComplexElement auto z) { return is_finite(z.re) && is_finite(z.im); }
constexpr bool has_nan(ComplexElement auto z) { return is_nan(z.re) || is_nan(z.im); }

// One infinite part is enough, even beside a NaN.
constexpr bool is_infinite(ComplexElement auto z) { return is_infinite(z.re) || is_infinite(z.im); }

constexpr bool is_ordinary(ComplexElement auto z) {
  return is_finite_nonzero(z.re) && is_finite_nonzero(z.im);
}

// An infinite result is an overflow only if every part of every operand is finite and nonzero.
template <ComplexElement Z>
constexpr Outcome<Z> with_overflow_rule(Z result, std::same_as<Z> auto... operands) {
  const bool overflow = is_infinite(result) && (is_ordinary(operands) && ...);
  return {result, overflow ? VmWarnOverflow : VmOk};
}

// Exact, but for quieting a signalling NaN.
inline Cplx64 widen(Cplx32 z) { return {z.re, z.im}; }
inline Cplx64 widen(Cplx64 z) { return z; }

}  // namespace zelvm
