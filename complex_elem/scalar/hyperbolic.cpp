// sinh(x + iy) = sinh x cos y + i cosh x sin y, cosh(x + iy) = cosh x cos y + i sinh x sin y, and
// tanh(x + iy) = (sinh x cosh x + i sin y cos y) / (sinh^2 x + cos^2 y): nothing cancels in any of
// them. The circular functions are these, turned by a quarter.
#include "complex_elem/ext/hyperbolic.h"

#include "complex_elem/ext/sin_cos.h"
#include "complex_elem/ext/tan.h"
#include "complex_elem/scalar/parts.h"
#include "complex_elem/scalar/routines.h"

namespace zelvm {
namespace {

using namespace ext;

// From here on the imaginary part of tanh z, about 2 sin 2y / e^(2|x|), rounds to zero.
constexpr Flt64 tanh_flat_from = 0x1p9;

struct Factors {
  Flt80 sinh, cosh, sin, cos;
};

Factors factors_of(Cplx64 z) {
  const auto [sin, cos] = own_zels_sincosl_scalar(extended(z.im));
  const auto [sinh, cosh] = own_zels_sinhcoshl_scalar(extended(z.re));
  return {sinh, cosh, sin, cos};
}

Flt64 sin_of(Flt64 y) { return rounded(own_zels_sinl_scalar(extended(y))); }
Flt64 cos_of(Flt64 y) { return rounded(own_zels_cosl_scalar(extended(y))); }
Flt64 sinh_of(Flt64 x) { return rounded(own_zels_sinhl_scalar(extended(x))); }
Flt64 cosh_of(Flt64 x) { return rounded(own_zels_coshl_scalar(extended(x))); }

// sinh x and cosh x for an x that is zero, huge or infinite, with the flag that the complex result
// deserves.
Pair<Flt64> limiting_sinh_cosh(Flt64 x) {
  if (is_zero(x)) {
    raise_inexact();
    return {x, 1};
  }
  if (is_finite(x)) raise_overflow();
  return {copy_sign(infinity<Flt64>, x), infinity<Flt64>};
}

[[gnu::noinline]] Cplx64 sinh_of_special(Cplx64 z) {
  const auto [x, y] = z;
  if (is_zero(y)) return {sinh_of(x), y};
  if (!is_finite(y)) return {is_finite_nonzero(x) ? sin_of(y) : sinh_of(x), sin_of(y)};
  if (is_nan(x)) return nan_parts(z);
  const auto [sinh, cosh] = limiting_sinh_cosh(x);
  return {sinh * cos_of(y), is_zero(x) ? sin_of(y) : cosh * sin_of(y)};
}

[[gnu::noinline]] Cplx64 cosh_of_special(Cplx64 z) {
  const auto [x, y] = z;
  if (is_zero(y)) return {cosh_of(x), is_nan(x) ? y : xor_sign(y, sign_of(x))};
  if (!is_finite(y)) {
    if (is_zero(x)) return {cos_of(y), is_nan(y) ? negated(x) : xor_sign(x, sign_of(y))};
    return {is_finite(x) ? cos_of(y) : cosh_of(x), sin_of(y)};
  }
  if (is_nan(x)) return nan_parts(z);
  const auto [sinh, cosh] = limiting_sinh_cosh(x);
  return {cosh * cos_of(y), sinh * sin_of(y)};
}

[[gnu::noinline]] Cplx64 tanh_of_special(Cplx64 z) {
  const auto [x, y] = z;
  const Flt64 unit = copy_sign(1.0, x);
  if (is_infinite(x) && !is_finite(y)) return {unit, is_nan(y) ? 0 : sign_of(y)};
  if (has_nan(z)) return is_zero(y) ? Cplx64{nan_parts(z).re, y} : nan_parts(z);
  if (is_infinite(y) || is_zero(x)) {
    const Flt64 tan = rounded(own_zels_tanl_scalar(extended(y)));
    return {is_infinite(y) ? tan : x, tan};
  }

  const auto [sin, cos] = own_zels_sincosl_scalar(extended(y));
  const Flt64 zero = sign_of(rounded(sin * cos));
  if (is_infinite(x)) return {unit, zero};
  if (!is_zero(y)) raise_underflow<Flt64>();
  return {opaque(unit) - least_normal<Flt64>, zero};
}

}  // namespace

[[gnu::flatten]] Cplx64 own_zels_csinh_scalar(Cplx64 z) {
  if (!is_ordinary(z) || !is_below(z.re, huge_exponent)) [[unlikely]]
    return with_subnormal_signal(sinh_of_special(z));
  const Factors f = factors_of(z);
  return rounded(f.sinh * f.cos, f.cosh * f.sin);
}

[[gnu::flatten]] Cplx64 own_zels_ccosh_scalar(Cplx64 z) {
  if (!is_ordinary(z) || !is_below(z.re, huge_exponent)) [[unlikely]]
    return with_subnormal_signal(cosh_of_special(z));
  const Factors f = factors_of(z);
  return rounded(f.cosh * f.cos, f.sinh * f.sin);
}

[[gnu::flatten]] Cplx64 own_zels_ctanh_scalar(Cplx64 z) {
  if (is_zero(z.re) || !is_below(z.re, tanh_flat_from) || !is_finite(z.im)) [[unlikely]]
    return with_subnormal_signal(tanh_of_special(z));
  const Factors f = factors_of(z);
  const Flt80 d = f.sinh * f.sinh + f.cos * f.cos;
  return rounded(f.sinh * f.cosh / d, f.sin * f.cos / d);
}

Cplx64 own_zels_csin_scalar(Cplx64 z) { return over_i(own_zels_csinh_scalar(times_i(z))); }
Cplx64 own_zels_ccos_scalar(Cplx64 z) { return own_zels_ccosh_scalar(times_i(z)); }
Cplx64 own_zels_ctan_scalar(Cplx64 z) { return over_i(own_zels_ctanh_scalar(times_i(z))); }

}  // namespace zelvm
