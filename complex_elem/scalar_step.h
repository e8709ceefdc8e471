// One element of either precision through a complex scalar routine. The kernel's guard must set
// the x87 precision to 64 bits.
#pragma once

#include "complex_elem/scalar/parts.h"
#include "complex_elem/scalar/routines.h"

namespace zelvm {

// Rounded in the caller's SSE mode. A subnormal part raises the underflow flag even if it is exact.
inline Cplx32 NarrowCplx32(Cplx64 z) {
  return with_subnormal_signal(Cplx32{static_cast<Flt32>(z.re), static_cast<Flt32>(z.im)});
}

template <auto routine, ComplexElement Z>
Z through_scalar(Z z, std::same_as<Z> auto... others) {
  const Cplx64 result = routine(widen(z), widen(others)...);
  if constexpr (std::same_as<Z, Cplx32>) {
    return NarrowCplx32(result);
  } else {
    return result;
  }
}

// The same for a function that reports overflow.
template <auto routine, ComplexElement Z>
Outcome<Z> through_scalar_checked(Z z, std::same_as<Z> auto... others) {
  return with_overflow_rule(through_scalar<routine>(z, others...), z, others...);
}

}  // namespace zelvm
