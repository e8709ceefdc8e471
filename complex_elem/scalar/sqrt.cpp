// One part of sqrt(x + iy) has the magnitude t = sqrt((|x| + |z|) / 2), in which nothing cancels,
// and the other |y| / 2t. The real part is the larger in the right half plane.
#include "complex_elem/ext/sqrt.h"

#include "complex_elem/scalar/parts.h"
#include "complex_elem/scalar/routines.h"

namespace zelvm {
namespace {

using namespace ext;

// The larger part and the smaller, for a z without a NaN and with a finite y.
Pair<Flt64> root_magnitudes(Cplx64 z) {
  const Flt80 a = extended(abs(z.re));
  const Flt80 b = extended(abs(z.im));
  if (is_zero(z.im) || is_infinite(z.re)) return {rounded(own_zels_sqrtl_scalar(a)), 0};
  if (is_zero(z.re)) {
    const Flt64 root = rounded(own_zels_sqrtl_scalar(0.5L * b));
    return {root, root};
  }
  const Flt80 t = own_zels_sqrtl_scalar(0.5L * (a + own_zels_sqrtl_scalar(a * a + b * b)));
  return {rounded(t), rounded(0.5L * b / t)};
}

}  // namespace

[[gnu::flatten]] Cplx64 own_zels_csqrt_scalar(Cplx64 z) {
  const auto [x, y] = z;
  if (is_infinite(y)) return {infinity<Flt64>, y};
  if (has_nan(z)) {
    const Cplx64 nan = nan_parts(z);
    if (!is_infinite(x)) return nan;
    return is_negative(x) ? Cplx64{nan.re, infinity<Flt64>} : Cplx64{x, nan.im};
  }
  const auto [large, small] = root_magnitudes(z);
  return with_subnormal_signal(is_negative(x) ? Cplx64{small, copy_sign(large, y)}
                                              : Cplx64{large, copy_sign(small, y)});
}

}  // namespace zelvm
