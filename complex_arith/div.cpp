// a / b = a conj(b) * (1 / |b|^2). High accuracy takes the numerator from exact products, so each
// part is right however deeply it cancels, and works where |b|^2 can neither overflow nor vanish:
// in a wider format, or within a window of magnitudes. Enhanced performance is the bare formula.
#include "complex_arith/nonfinite.h"
#include "frame/loops.h"

namespace zelvm {
namespace {

constexpr auto quotient = [](auto a, auto b) {
  return scaled(product<By::Conjugate>(a, b), 1 / squared_magnitude(b));
};

// The flags that this kernel raises stay raised, so its vector formula must see no lane that it
// does not serve: whole blocks are redone, and the last elements are taken one by one.
struct Widened {
  static constexpr Guard guard = Guard::X87Ext53Only;
  static constexpr int block = 4;
  static constexpr Tail tail = Tail::Special;
  static constexpr char report_name[] = "";

  static Mask in_fast_range(Complex<F32x4> a, Complex<F32x4> b) {
    const auto finite_nonzero = [](F32x4 x) {
      return in_range(high_words(abs(x)), 1, high_word(infinity<Flt32>));
    };
    return finite_nonzero(a.re) & finite_nonzero(a.im) & finite_nonzero(b.re) &
           finite_nonzero(b.im);
  }

  static Gated<Complex<F32x4>> fast(Complex<F32x4> a, Complex<F32x4> b) {
    const auto y = in_double(quotient, a, b);
    return {y, is_finite(y)};
  }

  static Complex<Flt64> irregular_quotient(Cplx64 a, Cplx64 b) {
    if (is_zero(b)) return quotient_by_zero(a, b);
    if (!is_finite(a) || !is_finite(b)) return nonfinite_quotient(a, b);
    const auto [re, im] = product<By::Conjugate>(a, b);
    return {re / squared_magnitude(b), im / squared_magnitude(b)};
  }

  static Outcome<Cplx32> special(Cplx32 a, Cplx32 b) {
    const auto y = is_ordinary(a) && is_ordinary(b) ? quotient(widen(a), widen(b))
                                                    : irregular_quotient(widen(a), widen(b));
    return with_overflow_rule(rounded_to<Flt32>(y), a, b);
  }
};

// 1 / |b|^2, with a head of 26 bits.
HeadTail<F64x2> inverse_squared_magnitude(Complex<F64x2> b) {
  const F64x2 large = max(abs(b.re), abs(b.im));
  const F64x2 small = min(abs(b.re), abs(b.im));
  const F64x2 large_head = leading_bits<26>(large);
  const F64x2 small_head = leading_bits<26>(small);
  const auto [sum, error] = ordered_sum(large_head * large_head, small_head * small_head);
  const F64x2 rest = error + ((large - large_head) * (large + large_head) +
                              (small - small_head) * (small + small_head));

  // The residual e = 1 - |b|^2 r is free of rounding in its first two terms.
  const F64x2 r = leading_bits<26>(1 / sum);
  const auto [sum_head, sum_tail] = split_by_cutting<26>(sum);
  const F64x2 e = ((1 - sum_head * r) - sum_tail * r) - rest * r;
  return {r, ((1 + e) * e) * r};
}

// x r, where the product of the heads is exact.
F64x2 times(HeadTail<F64x2> x, HeadTail<F64x2> r) {
  const auto [head, tail] = with_short_head<26>(ordered_sum(x.head, x.tail));
  return r.head * head + (r.head * tail + (head * r.tail + tail * r.tail));
}

// The operands are finite, b is not zero, and some part is.
Complex<Flt64> sparse_quotient(Cplx64 a, Cplx64 b) {
  const auto zero = product<By::Conjugate>(a, b);  // where a part is zero, this has its sign
  const auto part = [](Flt64 x, Flt64 y, Flt64 if_zero) { return is_zero(x) ? if_zero : x / y; };
  if (is_zero(b.re)) return {part(a.im, b.im, zero.re), part(a.re, -b.im, zero.im)};
  if (is_zero(b.im)) return {part(a.re, b.re, zero.re), part(a.im, b.re, zero.im)};
  if (is_zero(a)) return zero;
  const auto [re, im] = rounded_to<Flt64>(quotient(extended(a), extended(b)));
  return {re, im};
}

struct Compensated {
  static constexpr Guard guard = Guard::X87Ext64 | Guard::RoundToNearest | Guard::GradualUnderflow;
  static constexpr int block = 4;
  static constexpr char report_name[] = "";

  // Below this no part of a quotient comes near the subnormal numbers, even one that cancels in all
  // but the last of its 106 bits.
  static constexpr Flt64 divisor_end = 0x1p400;
  // The dividend's window takes in every number whose high word is that of 2^511. No product in
  // the numerator then reaches 2^912.
  static constexpr Flt64 dividend_end = 0x1.00001p511;

  static Mask in_fast_range(Complex<F64x2> a, Complex<F64x2> b) {
    return in_window(a, dividend_end) & in_window(b, divisor_end);
  }

  static Complex<F64x2> fast(Complex<F64x2> a, Complex<F64x2> b) {
    const auto inverse = inverse_squared_magnitude(b);
    const auto [re, im] = exact_product<By::Conjugate>(a, b);
    return {times(re, inverse), times(im, inverse)};
  }

  static Complex<Flt64> irregular_quotient(Cplx64 a, Cplx64 b) {
    if (is_zero(b)) return quotient_by_zero(a, b);
    return is_finite(a) && is_finite(b) ? sparse_quotient(a, b) : nonfinite_quotient(a, b);
  }

  static Outcome<Cplx64> special(Cplx64 a, Cplx64 b) {
    if (is_ordinary(a) && is_ordinary(b)) {
      const Complex<Flt80> numerator = exact_product<By::Conjugate>(extended(a), extended(b));
      const Complex<Flt80> y = scaled(numerator, 1 / squared_magnitude(extended(b)));
      return with_overflow_rule(rounded_to<Flt64>(y), a, b);
    }
    const auto [re, im] = irregular_quotient(as_operand(a), as_operand(b));
    return {{re, im}};
  }
};

template <class T>
struct EnhancedPerformance {
  using V = Lanes<T>;
  static constexpr Guard guard = Guard::MaskSimd | Guard::GradualUnderflow;
  static constexpr int block = 2 * lane_count<V>;

  static Complex<V> fast(Complex<V> a, Complex<V> b) { return quotient(a, b); }
};

}  // namespace

VmStatus own_zels_cDiv_PXHAynn(const Cplx32* src1, const Cplx32* src2, Cplx32* dst, int count) {
  return by_blocks<Widened>(src1, src2, dst, count);
}

VmStatus own_zels_cDiv_Q5EPnnn(const Cplx32* src1, const Cplx32* src2, Cplx32* dst, int count) {
  return by_formula<EnhancedPerformance<Flt32>>(src1, src2, dst, count);
}

VmStatus own_zels_zDiv_Q5HAynn(const Cplx64* src1, const Cplx64* src2, Cplx64* dst, int count) {
  return by_lanes<Compensated>(src1, src2, dst, count);
}

VmStatus own_zels_zDiv_Q5EPnnn(const Cplx64* src1, const Cplx64* src2, Cplx64* dst, int count) {
  return by_formula<EnhancedPerformance<Flt64>>(src1, src2, dst, count);
}

}  // namespace zelvm
