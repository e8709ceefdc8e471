// e^(x + iy) = e^x (cos y + i sin y), ln z = ln(x^2 + y^2)/2 + i atan2(y, x), and z^w = e^(w ln z).
// The range of Flt80 holds every square and product, so nothing is scaled.
#include "complex_elem/ext/atan.h"
#include "complex_elem/ext/exp.h"
#include "complex_elem/ext/log.h"
#include "complex_elem/ext/sin_cos.h"
#include "complex_elem/scalar/parts.h"
#include "complex_elem/scalar/routines.h"

namespace zelvm {
namespace {

using namespace ext;

constexpr Flt80 INVLN10A = 0x1.bcb7b1526e50e32ap-2L;

// For a finite y.
Cplx64 exp_of_finite(Flt80 x, Flt80 y) {
  const auto [s, c] = own_zels_sincosl_scalar(y);
  const Flt80 magnitude = own_zels_expl_scalar(x);
  return rounded(magnitude * c, magnitude * s);
}

[[gnu::noinline]] Cplx64 exp_of_special(Cplx64 z) {
  const auto [x, y] = z;
  if (is_nan(x) && !is_finite(y)) return nan_parts(z);
  if (!is_finite(y)) {
    if (is_infinite(x) && is_negative(x)) return {0, is_nan(y) ? 0 : sign_of(y)};
    const Flt64 nan = rounded(no_angle(extended(y)));
    return {is_infinite(x) ? x : nan, nan};
  }
  const Flt64 magnitude = rounded(own_zels_expl_scalar(extended(x)));
  if (is_zero(y)) return {magnitude, y};
  // The magnitude is 0, 1, infinite or a NaN.
  return {magnitude * rounded(own_zels_cosl_scalar(extended(y))),
          magnitude * rounded(own_zels_sinl_scalar(extended(y)))};
}

Flt80 square_error(Flt80 x) {
  const Split parts = split_by_rounding<33>(x);
  return product_error(parts, parts, x * x);
}

// ln(x^2 + y^2)
Flt80 log_of_norm(Flt80 x, Flt80 y) {
  const Flt80 norm = x * x + y * y;
  if (abs(norm - 1) > near_band) return own_zels_logl_scalar(norm);

  // Near the unit circle all but the last bits of norm - 1 can cancel. Taking the 1 from the
  // squares before they are added is exact, and so then is whatever cancels.
  const Flt80 large = abs(x) > abs(y) ? x : y;
  const Flt80 small = abs(x) > abs(y) ? y : x;
  const Flt80 major = large * large;
  const Flt80 minor = small * small;
  const Flt80 excess = major < 0.5L ? (major - 0.5L) + (minor - 0.5L) : (major - 1) + minor;
  return own_zels_log1pl_scalar((excess + square_error(large)) + square_error(small));
}

// For a z without a NaN.
Complex<Flt80> extended_log(Cplx64 z) {
  const Flt80 x = extended(z.re);
  const Flt80 y = extended(z.im);
  return {0.5L * log_of_norm(x, y), own_zels_atan2l_scalar(y, x)};
}

// Zeros, infinities and NaNs take their course through the two functions.
[[gnu::noinline]] Cplx64 power_of_special(Cplx64 z, Cplx64 w) {
  const Cplx64 log = own_zels_clog_scalar(z);
  return own_zels_cexp_scalar({w.re * log.re - w.im * log.im, w.re * log.im + w.im * log.re});
}

}  // namespace

[[gnu::flatten]] Cplx64 own_zels_cexp_scalar(Cplx64 z) {
  if (!is_ordinary(z) || !is_below(z.re, huge_exponent)) [[unlikely]]
    return with_subnormal_signal(exp_of_special(z));
  return exp_of_finite(extended(z.re), extended(z.im));
}

[[gnu::flatten]] Cplx64 own_zels_clog_scalar(Cplx64 z) {
  if (has_nan(z)) return logarithm_of_nan(z);
  const auto [re, im] = extended_log(z);
  return rounded(re, im);
}

[[gnu::flatten]] Cplx64 own_zels_clog10_scalar(Cplx64 z) {
  if (has_nan(z)) return logarithm_of_nan(z);
  if (is_infinite(z)) raise_denormal_beside_infinity(z);
  const auto [re, im] = extended_log(z);
  return rounded(re * INVLN10A, im * INVLN10A);
}

// An absolute error in w ln z is a relative error in the power, so nothing is rounded on the way.
[[gnu::flatten]] Cplx64 own_zels_cpow_scalar(Cplx64 z, Cplx64 w) {
  if (is_zero(z) || !is_finite(z) || !is_finite(w)) [[unlikely]]
    return power_of_special(z, w);
  const Complex<Flt80> log = extended_log(z);
  const Flt80 x = w.re * log.re - w.im * log.im;
  const Flt80 y = w.re * log.im + w.im * log.re;
  // A real power stays real even where it overflows.
  if (y == 0) return rounded(own_zels_expl_scalar(x), y);
  return exp_of_finite(x, y);
}

}  // namespace zelvm
