// Products and quotients of operands that are not all finite, and division by zero. An operand with
// an infinite part is a point at infinity, even if its other part is a NaN, and only its direction
// counts. Single-precision elements come here widened, which keeps the payloads of NaNs.
#pragma once

#include <initializer_list>

#include "complex_arith/product.h"

namespace zelvm {

// The parts as arithmetic sees them: NaNs quiet.
inline Cplx64 as_operand(Cplx64 z) { return {z.re * opaque(1.0), z.im * opaque(1.0)}; }

// Of an infinite z: 1 for an infinite part and 0 for any other, with their signs.
inline Cplx64 direction(Cplx64 z) {
  const auto box = [](Flt64 x) { return copy_sign(is_infinite(x) ? 1.0 : 0.0, x); };
  return {box(z.re), box(z.im)};
}

// The choice that the processor would make if compilers kept operands in their order.
inline Flt64 first_nan(std::initializer_list<Flt64> candidates) {
  for (const Flt64 x : candidates) {
    if (is_nan(x)) return x;
  }
  return default_nan<Flt64>;
}

template <By by>
Complex<Flt64> nonfinite_product(Cplx64 a, Cplx64 b) {
  const auto has_direction = [](Cplx64 z) { return is_infinite(z) || !(has_nan(z) || is_zero(z)); };
  if (!has_direction(a) || !has_direction(b)) {
    return {first_nan({a.re, b.re, a.im, b.im}), first_nan({a.im, b.re, a.re, b.im})};
  }
  const auto finite = [](Cplx64 z) { return is_infinite(z) ? direction(z) : z; };
  return scaled(product<by>(finite(a), finite(b)), infinity<Flt64>);
}

inline Complex<Flt64> quotient_by_zero(Cplx64 a, Cplx64 b) {
  if (has_nan(a) && !is_infinite(a)) return {first_nan({a.re, a.im}), first_nan({a.re, a.im})};
  return scaled({a.re, a.im}, copy_sign(infinity<Flt64>, b.re));
}

// b is not zero.
inline Complex<Flt64> nonfinite_quotient(Cplx64 a, Cplx64 b) {
  if (is_finite(a) && is_infinite(b)) {
    const auto [re, im] = product<By::Conjugate>(a, direction(b));
    return {sign_of(re), sign_of(im)};  // not times zero, for the sums may have overflowed
  }
  if (is_infinite(a) && is_finite(b)) {
    return scaled(product<By::Conjugate>(direction(a), b), infinity<Flt64>);
  }
  const auto [re, im] = scaled(product<By::Conjugate>(a, b), 0.0);
  return {first_nan({a.re, b.re, a.re * b.re, a.im, b.im, re}),
          first_nan({a.im, b.re, a.im * b.re, a.re, b.im, im})};
}

}  // namespace zelvm
