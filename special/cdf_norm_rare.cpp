// Phi(-a) = P(a) for small a, and P(a) e^(-a^2/2) for the others, with a polynomial P for each
// piece between the numbers 2^(k/4) - 1; and Phi(a) = 1 - Phi(-a). Everything is held as head and
// tail, with heads of 26 bits where they are to be multiplied, and rounded once at the end.
#include "special/cdf_norm_rare.h"

#include "numeric/exp_step.h"
#include "numeric/polynomial.h"
#include "special/tables/gaussian_exp2_split_64.h"
#include "special/tables/tupdCdfNormHATab.h"

namespace zelvm {
namespace {

using Wide = HeadTail<Flt64>;

using Scaled = ScaledGaussian;

// For factors with short heads.
Wide times(Wide a, Wide b) {
  return {a.head * b.head, a.tail * b.head + (a.tail * b.tail + a.head * b.tail)};
}

// For a coefficient c that outweighs x.
Wide plus(Wide c, Wide x) {
  const Wide sum = ordered_sum(c.head, x.head);
  return {sum.head, (sum.tail + x.tail) + c.tail};
}

Wide polynomial(Flt64 a, const Flt64 (&row)[23]) {
  const auto coefficient = [&](int k) { return Wide{row[1 + 2 * k], row[2 + 2 * k]}; };
  const Wide offset = exact_sum(a, -row[0]);
  const Wide t = with_short_head<26>(offset);
  Wide p = plus(coefficient(5), {offset.head * horner_slice<13, 10>(offset.head, row), 0});
  for (int k = 4; k >= 0; --k) p = plus(coefficient(k), times(with_short_head<26>(p), t));
  return ordered_sum(p.head, p.tail);
}

}  // namespace

// e^(-a^2/2) = 2^m * 2^(j/64) * e^r, where e^r - 1 = r + rest is held as its sum and the error
// r + (rest - sum), with a short head.
Scaled scaled_gaussian(Flt64 a) {
  constexpr auto step = fine_ln2_by_64;
  const auto [head, tail] = split_by_rounding<27>(a);
  const Wide exponent = {(head * head) * -0.5, (tail * tail + tail * head + tail * head) * -0.5};
  const auto [n, bits] = round_by_shifter(exponent.head * step.inverse);
  const Wide partial = exact_sum(exponent.head - n * step.head, -n * step.tail);
  const auto [r, r_error] = exact_sum(exponent.tail, partial.head);

  const Flt64 rest = (horner(r, fine_exp_series_64) * r) * r, whole = r + rest;
  Wide expm1_r = with_short_head<26>(Wide{whole, r + (rest - whole)});
  expm1_r.tail += r_error + partial.tail;

  const auto& row = gaussian_exp2_split_64[bits % 64];
  const Wide power = {row[0], row[1]};
  const Wide e = with_short_head<26>(plus(power, times(power, expm1_r)));
  return {e.head, e.tail, bits >> step.k};
}

namespace {

// Phi(-a)
Scaled upper_tail(Flt64 a) {
  constexpr int first_with_gaussian = 6;
  const Flt64 square = (a + 1) * (a + 1);
  const int k = normalize(square * square).exponent;
  const Wide p = polynomial(a, tupdCdfNormHATab[k]);
  if (k < first_with_gaussian) return {p.head, p.tail, 0};

  const Scaled e = scaled_gaussian(a);
  const Wide product = times(with_short_head<26>(p), {e.head, e.tail});
  return {product.head, product.tail, e.m};
}

// Where x is so low that the result is subnormal, the sum is formed 2^200 times too large.
Flt64 subnormal_result(Flt64 x, Scaled y) {
  // From here on the result has so few bits that the sum's own rounding does not count.
  constexpr Flt64 short_from = -0x1.2dec104973ddcp5;
  constexpr Flt64 drop = 0x1p-200;
  const Flt64 scale = power_of_two<Flt64>(y.m + 200);
  const Wide sum = ordered_sum(y.head * scale, y.tail * scale);
  if (x < short_from) return sum.head * drop;
  const auto [head, tail] = with_short_head<26>(sum);
  return head * drop + tail * drop;
}

Flt64 middle_range(Flt64 x) {
  constexpr Flt64 normal_bound = -0x1.2c27b05bf1a0bp5;
  const Scaled y = upper_tail(abs(x));
  if (x < normal_bound) return subnormal_result(x, y);

  const Flt64 scale = power_of_two<Flt64>(y.m);
  if (x < 0) return (y.tail + y.head) * scale;
  const Wide first = ordered_sum(1.0, -y.head * scale);
  const Wide second = exact_sum(first.head, -y.tail * scale);
  return second.head + (second.tail + first.tail);
}

// Above `upper_bound` the result rounds to 1.
template <class T>
Outcome<T> cdf_norm(T x, T upper_bound) {
  constexpr T tiny_bound = 0x1p-70;
  if (is_nan(x)) return {quieted(x)};
  if (x > upper_bound) return {1};
  if (is_infinite(x)) return {0};
  if (x < cdf_norm_lower_bound<T>) return {0, VmWarnUnderflow};
  if (abs(x) < tiny_bound) return {T{0.5} + x};
  return {static_cast<T>(middle_range(x))};
}

}  // namespace

Outcome<Flt64> kdcdfnorm_cout_rare(Flt64 x) { return cdf_norm(x, 0x1.095b059d67c4cp3); }
Outcome<Flt32> kscdfnorm_cout_rare(Flt32 x) { return cdf_norm(x, 0x1.5ae1p2F); }

}  // namespace zelvm
