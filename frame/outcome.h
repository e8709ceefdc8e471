// What a kernel's routines hand back to the loops.
#pragma once

#include "numeric/lanes.h"
#include "zelvm.h"

namespace zelvm {

// The complex element of a precision: Cplx<Flt32> is Cplx32.
template <class T>
using Cplx = std::conditional_t<std::same_as<T, Flt32>, Cplx32, Cplx64>;

// The result of one element, and perhaps a warning.
template <class T>
struct Outcome {
  T value;
  VmStatus warning = VmOk;
};

// The results of a vector formula, and the lanes in which they can be trusted.
template <class R>
struct Gated {
  R value;
  Mask valid;
};

}  // namespace zelvm
