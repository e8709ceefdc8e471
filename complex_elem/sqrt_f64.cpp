// The square root by the formulas of principal_root.h, with |z|^2, |z| and v carried as head and
// tail. A head has 26 bits and an estimate 21, so their products are exact. Huge and tiny elements
// are scaled, and a part that is far below the other is left out of v.
#include "complex_elem/principal_root.h"
#include "frame/complex_elements.h"
#include "frame/loops.h"
#include "numeric/exact.h"
#include "numeric/polynomial.h"

namespace zelvm {
namespace {

using Wide = HeadTail<F64x2>;

// 1 / sqrt(v), whose head is the estimate.
Wide inverse_root(Wide v) {
  const F64x2 r = root_seed<21>(v.head);
  const F64x2 h = (v.head * (r * r) - 1) + (r * r) * v.tail;
  return {r, in_two_chains_from_z(h, inverse_root_series<Flt64>) * r};
}

// sqrt(v), given its inverse.
Wide root(Wide v, Wide inverse) {
  return {v.head * inverse.head, v.tail * inverse.head + (v.head + v.tail) * inverse.tail};
}

Wide times(F64x2 y, Wide inverse) {
  const auto [head, tail] = split_by_cutting<26>(y);
  return {inverse.head * head, tail * inverse.head + (inverse.tail * tail + head * inverse.tail)};
}

F64x2 sum(Wide x) { return x.head + x.tail; }

Wide square(F64x2 x) {
  const auto [head, tail] = split_by_cutting<26>(x);
  return {head * head, (tail * tail + head * tail) + head * tail};
}

Wide magnitude(F64x2 x, F64x2 y) {
  const Wide x2 = square(x), y2 = square(y);
  const Wide heads = exact_sum(x2.head, y2.head);
  const Wide tails = exact_sum(x2.tail, y2.tail);
  const auto [total, error] = ordered_sum(heads.head, tails.head);
  const F64x2 head = leading_bits<26>(heads.head);
  const Wide squared = {head, ((tails.tail + heads.tail) + (total - head)) + error};
  return root(squared, inverse_root(squared));
}

// v for positive x and y of comparable size.
Wide half_sum(F64x2 x, F64x2 y) {
  const Wide length = magnitude(x, y);
  const Wide heads = exact_sum(x, length.head);
  const Wide twice_v = ordered_sum(heads.head, heads.tail + length.tail);
  return with_short_head<26>(Wide{0.5 * twice_v.head, 0.5 * twice_v.tail});
}

// The larger and the smaller part of the root.
Pair<F64x2> root_parts(Wide v, F64x2 y) {
  const Wide inverse = inverse_root(v);
  return {sum(root(v, inverse)), sum(times(0.5 * y, inverse))};
}

// y / (2 sqrt(x)) where its terms may be subnormal: they are formed 2^1200 times too large.
F64x2 tiny_part(F64x2 y, Wide inverse) {
  const auto lowered = [](F64x2 raised) { return (raised * 0x1p-1000) * 0x1p-200; };
  const Wide raised = times((y * 0x1p1000) * 0x1p199, inverse);
  // In the first binades of the subnormals, rounding twice would show.
  if (!in_range(high_word(sum(raised)[0]), high_word(0x1.1p168), high_word(0x1p178))) {
    return lowered(sum(raised));
  }
  const auto [head, tail] = with_short_head<26>(raised);
  return lowered(head) + lowered(tail);
}

// The parts where y is negligible beside x, so that v = x.
Pair<F64x2> near_real_axis(Flt64 x, Flt64 y) {
  const Wide v = split_by_cutting<26>(broadcast(x));
  const Wide inverse = inverse_root(v);
  const int exponent = normalize(y).exponent - ((normalize(x).exponent + 1) >> 1);
  const bool tiny = y < 0x1p-968 || exponent < -960;
  return {sum(root(v, inverse)),
          tiny ? tiny_part(broadcast(y), inverse) : sum(times(broadcast(0.5 * y), inverse))};
}

// The parts where x is negligible beside y, so that v = y / 2.
Pair<F64x2> near_imaginary_axis(Flt64 y) {
  const F64x2 part = broadcast(y >= 0x1p-1021 ? sqrt(y * 0.5) : sqrt(y * 0x1p199) * 0x1p-100);
  return {part, part};
}

Cplx64 nonfinite_root(Flt64 x, Flt64 y) {
  if (is_infinite(y)) return {infinity<Flt64>, y};
  if (is_infinite(x)) {
    if (is_nan(y)) return x > 0 ? Cplx64{x, quieted(y)} : Cplx64{quieted(y), -x};
    return x > 0 ? Cplx64{x, sign_of(y)} : Cplx64{0, copy_sign(x, y)};
  }
  const Flt64 nan = quieted(is_nan(x) ? x : y);
  return {nan, nan};
}

struct HighAccuracy {
  static constexpr Guard guard = Guard::FlagsOnly | Guard::GradualUnderflow;
  static constexpr int block = 4;

  // Parts whose high words differ by no more than 58 binades are comparable.
  static constexpr int32_t widest_gap = 58 << 20;

  // Here the square of a tail is normal, and the sum of the squares finite.
  static Mask needs_no_scaling(I32x4 words) {
    return in_range(words, high_word(0x1p-459), high_word(0x1p511));
  }

  static Mask in_fast_range(Complex<F64x2> z) {
    const I32x4 x = high_words(abs(z.re)), y = high_words(abs(z.im));
    return needs_no_scaling(x) & needs_no_scaling(y) & in_range(x - y, -widest_gap, widest_gap + 1);
  }

  struct Halfway {
    Complex<F64x2> z;
    Wide v;
  };

  static Halfway prepare(Complex<F64x2> z) { return {z, half_sum(abs(z.re), abs(z.im))}; }

  static Complex<F64x2> fast(const Halfway& h) {
    const auto [larger, smaller] = root_parts(h.v, abs(h.z.im));
    return principal_root(h.z, larger, smaller);
  }

  static Pair<F64x2> extreme_parts(Flt64 x, Flt64 y) {
    const auto gap = static_cast<int32_t>(high_word(x) - high_word(y));
    if (is_zero(x)) return near_imaginary_axis(y);
    if (is_zero(y)) return {broadcast(sqrt(x)), F64x2{}};
    if (gap > widest_gap) return near_real_axis(x, y);
    if (gap < -widest_gap) return near_imaginary_axis(y);

    const Flt64 scale = x >= 1 ? 0x1p-514 : 0x1p620;
    const Flt64 inverse_root_of_scale = x >= 1 ? 0x1p257 : 0x1p-310;
    const F64x2 scaled_x = broadcast(x * scale), scaled_y = broadcast(y * scale);
    const auto [larger, smaller] = root_parts(half_sum(scaled_x, scaled_y), scaled_y);
    return {larger * inverse_root_of_scale, smaller * inverse_root_of_scale};
  }

  static Cplx64 special(Cplx64 z) {
    if (!is_finite(z)) return nonfinite_root(z.re, z.im);
    const auto [larger, smaller] = extreme_parts(abs(z.re), abs(z.im));
    const auto [re, im] = principal_root({broadcast(z.re), broadcast(z.im)}, larger, smaller);
    return {re[0], im[0]};
  }
};

}  // namespace

VmStatus own_zels_zSqrt_Q5HAynn(const Cplx64* src, Cplx64* dst, int count) {
  return by_lanes<HighAccuracy>(src, dst, count);
}

}  // namespace zelvm
