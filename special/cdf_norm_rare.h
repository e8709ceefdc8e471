// The standard normal distribution function of one element, over the whole real line.
#pragma once

#include "frame/outcome.h"

namespace zelvm {

// The least argument whose result does not round to zero.
template <class T>
inline constexpr T cdf_norm_lower_bound = -0x1.33e21dc3f3bd7p5;

template <>
inline constexpr Flt32 cdf_norm_lower_bound<Flt32> = -0x1.c57228p3F;

// e^(-a^2/2) = 2^m (head + tail) for a > 0, with a head of 26 bits. m is in the low bits, as
// power_of_two takes it.
struct ScaledGaussian {
  Flt64 head, tail;
  uint64_t m;
};

ScaledGaussian scaled_gaussian(Flt64 a);

// Underflow for a finite x below that bound.
Outcome<Flt64> kdcdfnorm_cout_rare(Flt64 x);
Outcome<Flt32> kscdfnorm_cout_rare(Flt32 x);

}  // namespace zelvm
