// The processor's square root, and its estimates of 1/x and 1/sqrt(x).
#pragma once

#include "numeric/bits.h"

namespace zelvm {

inline F32x4 sqrt(F32x4 x) { return _mm_sqrt_ps(x); }
inline F64x2 sqrt(F64x2 x) { return _mm_sqrt_pd(x); }
inline Flt32 sqrt(Flt32 x) { return __builtin_sqrtf(x); }
inline Flt64 sqrt(Flt64 x) { return __builtin_sqrt(x); }

// Both estimates are within a relative 1.5 * 2^-12; their bits differ between processors. Hardware
// reads a subnormal as zero and emulators may not, so test the argument, never the estimate.
inline F32x4 reciprocal_estimate(F32x4 x) { return _mm_rcp_ps(x); }
inline F32x4 reciprocal_root_estimate(F32x4 x) { return _mm_rsqrt_ps(x); }

// An estimate with at most 13 significant bits, for algorithms that need its products exact.
// Hardware gives no more than that; emulators do.
inline F32x4 shortened(F32x4 estimate) { return leading_bits<13>(estimate); }

}  // namespace zelvm
