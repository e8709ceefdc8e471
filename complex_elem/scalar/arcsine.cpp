// The method of Hull, Fairgrieve and Tang. The point a + ib lies on an ellipse with foci -1 and 1,
// whose semi-major axis A is the mean of its distances R and S from them, and
//   asin(a + ib) = asin(a/A) + i ln(A + sqrt(A^2 - 1)).
// Where a/A or A is near 1, the differences A - a and A - 1 are put together from positive terms.
// The other three functions turn or reflect this one.
#include "complex_elem/ext/asin_acos.h"
#include "complex_elem/ext/atan.h"
#include "complex_elem/ext/inverse_hyperbolic.h"
#include "complex_elem/scalar/parts.h"
#include "complex_elem/scalar/routines.h"

namespace zelvm {
namespace {

using namespace ext;

// The values of A, and of a/A, at which the plain formulas give way.
constexpr Flt80 Across = 1.5L;
constexpr Flt80 Bcross_asin = 0x1.ccccccccccccccccp-1L;
constexpr Flt80 Bcross_acos = 0x1.488ce703afb7e91p-1L;

constexpr Flt64 three_quarters_pi = 0x1.2d97c7f3321d2p1;

Flt80 root(Flt80 x) { return own_zels_sqrtl_scalar(x); }

class Ellipse {
 public:
  // For finite nonzero parts, whose signs do not count.
  Ellipse(Flt64 re, Flt64 im) : a(extended(abs(re))), b(extended(abs(im))) {}

  // asin(a/A)
  Flt80 arcsine() const {
    return a <= Bcross_asin * A ? own_zels_asinl_scalar(a / A) : own_zels_atan2l_scalar(a, leg());
  }

  // acos(a/A), or its supplement.
  Flt80 arccosine(bool leftward) const {
    const Flt80 angle =
        a < Bcross_acos * A ? own_zels_acosl_scalar(a / A) : own_zels_atan2l_scalar(leg(), a);
    return leftward ? pi80 - angle : angle;
  }

  // ln(A + sqrt(A^2 - 1))
  Flt80 logarithm() const {
    if (A > Across) return own_zels_logl_scalar(A + root(A * A - 1));
    const Flt80 right_excess = a < 1 ? b * b / (S - (a - 1)) : (a - 1) + S;
    const Flt80 A_minus_1 = (right_excess + left_excess()) * 0.5L;
    return own_zels_log1pl_scalar(root((A + 1) * A_minus_1) + A_minus_1);
  }

 private:
  // R - (a + 1)
  Flt80 left_excess() const { return b * b / ((a + 1) + R); }

  // sqrt(A^2 - a^2)
  Flt80 leg() const {
    if (a <= 1) return root(((a + A) * 0.5L) * (left_excess() + (S - (a - 1))));
    return b * root(((a + A) / ((a + 1) + R) + (a + A) / ((a - 1) + S)) * 0.5L);
  }

  Flt80 a, b;
  Flt80 R = root(b * b + (a + 1) * (a + 1));
  Flt80 S = root(b * b + (a - 1) * (a - 1));
  Flt80 A = (R + S) * 0.5L;
};

Flt64 asinh_of(Flt64 x) { return rounded(own_zels_asinhl_scalar(extended(x))); }
Flt64 acosh_of_magnitude(Flt64 x) { return rounded(own_zels_acoshl_scalar(extended(abs(x)))); }

// The angle in [0, pi] of x + i|y|, where a part is infinite or y is zero.
Flt64 limiting_angle(Flt64 x, Flt64 y) {
  if (!is_infinite(y)) return is_negative(x) ? inexact(2 * quarter_turn) : 0;
  if (is_finite(x)) return inexact(quarter_turn);
  return inexact(is_negative(x) ? three_quarters_pi : quarter_turn / 2);
}

[[gnu::noinline]] Cplx64 asinh_of_special(Cplx64 z) {
  const auto [x, y] = z;
  if (is_zero(y)) return {asinh_of(x), y};
  if (has_nan(z)) return is_infinite(x) ? Cplx64{x, nan_parts(z).im} : logarithm_of_nan(z);
  if (is_infinite(z)) {
    return {copy_sign(infinity<Flt64>, x), copy_sign(limiting_angle(abs(x), y), y)};
  }
  // On the imaginary axis.
  if (is_below(y, 1)) return {x, rounded(own_zels_asinl_scalar(extended(y)))};
  return {copy_sign(acosh_of_magnitude(y), x), copy_sign(inexact(quarter_turn), y)};
}

// The real part of acos z and the magnitude of its imaginary part, for a z without a NaN that is
// real or infinite.
Pair<Flt64> limiting_arccosine(Cplx64 z) {
  const auto [x, y] = z;
  if (is_infinite(z)) return {limiting_angle(x, y), infinity<Flt64>};
  if (is_below(x, 1)) return {rounded(own_zels_acosl_scalar(extended(x))), 0};
  return {limiting_angle(x, y), acosh_of_magnitude(x)};
}

[[gnu::noinline]] Cplx64 acos_of_special(Cplx64 z) {
  const auto [x, y] = z;
  if (is_zero(x)) return {inexact(quarter_turn), negated(asinh_of(y))};
  if (has_nan(z)) {
    const auto [size, nan] = logarithm_of_nan(z);
    return {nan, is_infinite(y) ? negated(y) : size};
  }
  const auto [angle, size] = limiting_arccosine(z);
  return {angle, negated(copy_sign(size, y))};
}

[[gnu::noinline]] Cplx64 acosh_of_special(Cplx64 z) {
  const auto [x, y] = z;
  if (has_nan(z)) return logarithm_of_nan(z);
  if (is_zero(x)) return {asinh_of(abs(y)), copy_sign(quarter_turn, y)};
  const auto [angle, size] = limiting_arccosine(z);
  return {size, copy_sign(angle, y)};
}

}  // namespace

[[gnu::flatten]] Cplx64 own_zels_casinh_scalar(Cplx64 z) {
  if (!is_ordinary(z)) [[unlikely]]
    return with_subnormal_signal(asinh_of_special(z));
  const Ellipse e(z.im, z.re);
  const auto [size, angle] = rounded(e.logarithm(), e.arcsine());
  return {copy_sign(size, z.re), copy_sign(angle, z.im)};
}

[[gnu::flatten]] Cplx64 own_zels_cacos_scalar(Cplx64 z) {
  if (!is_ordinary(z)) [[unlikely]]
    return with_subnormal_signal(acos_of_special(z));
  const Ellipse e(z.re, z.im);
  const auto [angle, size] = rounded(e.arccosine(is_negative(z.re)), e.logarithm());
  return {angle, negated(copy_sign(size, z.im))};
}

// acosh z = +-i acos z, with the sign that makes the real part positive.
Cplx64 own_zels_cacosh_scalar(Cplx64 z) {
  if (!is_ordinary(z)) [[unlikely]]
    return with_subnormal_signal(acosh_of_special(z));
  const Cplx64 acos = own_zels_cacos_scalar(z);
  return {abs(acos.im), copy_sign(acos.re, z.im)};
}

Cplx64 own_zels_casin_scalar(Cplx64 z) { return over_i(own_zels_casinh_scalar(times_i(z))); }

}  // namespace zelvm
