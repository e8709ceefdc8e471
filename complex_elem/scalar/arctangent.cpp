// atanh z = (ln(1 + z) - ln(1 - z)) / 2. With z = x + iy the real part is
// ln(|1 + z|^2 / |1 - z|^2) / 4 and the imaginary part is atan2(2y, 1 - x^2 - y^2) / 2. Each has
// another form for where it would cancel.
#include "complex_elem/ext/atan.h"
#include "complex_elem/ext/inverse_hyperbolic.h"
#include "complex_elem/scalar/parts.h"
#include "complex_elem/scalar/routines.h"

namespace zelvm {
namespace {

using namespace ext;

Flt80 real_part(Flt80 x, Flt80 y) {
  const Flt80 p = (1 + x) * (1 + x) + y * y;
  const Flt80 q = (1 - x) * (1 - x) + y * y;
  if (abs(p - q) > near_band * q) return 0.25L * own_zels_logl_scalar(p / q);
  return 0.5L * own_zels_atanhl_scalar(2 * x / ((x * x + 1) + y * y));
}

Flt80 imaginary_part(Flt80 x, Flt80 y) {
  const Flt80 d = (1 - x * x) - y * y;
  if (abs(d) >= near_band) return 0.5L * own_zels_atan2l_scalar(2 * y, d);
  return 0.5L * (own_zels_atan2l_scalar(y, 1 + x) - own_zels_atan2l_scalar(-y, 1 - x));
}

[[gnu::noinline]] Cplx64 atanh_of_special(Cplx64 z) {
  const auto [x, y] = z;
  if (is_infinite(z) && (is_subnormal(x) || is_subnormal(y))) {
    raise_denormal_beside_infinity(z);
    raise_inexact();
  }
  if (is_nan(x) && is_infinite(y)) return {0, copy_sign(inexact(quarter_turn), y)};
  if (is_infinite(x) && is_finite(y)) return {sign_of(x), copy_sign(inexact(quarter_turn), y)};
  if (is_zero(x) || is_infinite(z))
    return {sign_of(x), rounded(own_zels_atanl_scalar(extended(y)))};
  if (has_nan(z)) return nan_parts(z);
  // On the real axis.
  if (abs(extended(x)) <= 1) return {rounded(own_zels_atanhl_scalar(extended(x))), y};
  return {rounded(real_part(extended(x), 0)), copy_sign(inexact(quarter_turn), y)};
}

}  // namespace

[[gnu::flatten]] Cplx64 own_zels_catanh_scalar(Cplx64 z) {
  if (!is_ordinary(z)) [[unlikely]]
    return with_subnormal_signal(atanh_of_special(z));
  const Flt80 x = extended(z.re);
  const Flt80 y = extended(z.im);
  return rounded(real_part(x, y), imaginary_part(x, y));
}

Cplx64 own_zels_catan_scalar(Cplx64 z) { return over_i(own_zels_catanh_scalar(times_i(z))); }

}  // namespace zelvm
