// What the reciprocal and the quotient share: 1/x from the processor's estimate r, as it is or
// after the Newton step r (2 - x r), and the division that takes over outside the estimate's range.
#pragma once

#include "frame/outcome.h"
#include "numeric/roots.h"
#include "numeric/x87.h"

namespace zelvm {

// Between these magnitudes both x and 1/x are normal numbers.
inline Mask has_normal_reciprocal(F32x4 x) {
  return in_range(high_words(abs(x)), high_word(0x1p-126F), high_word(0x1p126F));
}

// The x87 unit divides subnormals whatever the caller's flush-to-zero setting.
template <Scalar T>
T x87_quotient(T a, T b) {
  return static_cast<T>(opaque(Flt80{a}) / b);
}

constexpr VmStatus pole_if(bool condition) { return condition ? VmWarnPole : VmOk; }

}  // namespace zelvm
