// Mul and MulByConj. High accuracy forms the four real products without error, so each part is
// right however deeply they cancel: in double precision for single-precision elements, and as head
// and tail for double-precision ones. Enhanced performance is the textbook formula.
#include "complex_arith/nonfinite.h"
#include "frame/loops.h"

namespace zelvm {
namespace {

template <By by>
struct Widened {
  static constexpr Guard guard = Guard::X87Ext53;
  static constexpr int block = 4;
  static constexpr char report_name[] = "";

  // A part that is not finite leaves a part of the result not finite.
  static Gated<Complex<F32x4>> fast(Complex<F32x4> a, Complex<F32x4> b) {
    const auto y = in_double([](auto u, auto v) { return product<by>(u, v); }, a, b);
    return {y, is_finite(y)};
  }

  static Outcome<Cplx32> special(Cplx32 a, Cplx32 b) {
    const auto y = is_finite(a) && is_finite(b) ? product<by>(widen(a), widen(b))
                                                : nonfinite_product<by>(widen(a), widen(b));
    return with_overflow_rule(rounded_to<Flt32>(y), a, b);
  }
};

// A factor for operands with a zero part, so that each sum has at most one term that counts. A term
// with a zero factor is left out beside such a one, which keeps its sign even if it underflows.
struct Sparse {
  Flt64 value;
  bool absent;

  friend Sparse operator*(Sparse x, Sparse y) { return {x.value * y.value, x.absent || y.absent}; }
  friend Flt64 operator-(Sparse p, Sparse q) { return p + Sparse{-q.value, q.absent}; }
  friend Flt64 operator+(Sparse p, Sparse q) {
    if (p.absent == q.absent) return p.value + q.value;
    return p.absent ? q.value : p.value;
  }
};

Complex<Sparse> sparse(Cplx64 z) { return {{z.re, is_zero(z.re)}, {z.im, is_zero(z.im)}}; }

template <By by>
struct Compensated {
  static constexpr Guard guard = Guard::X87Ext64 | Guard::RoundToNearest | Guard::GradualUnderflow;
  static constexpr int block = 4;
  static constexpr char report_name[] = "";

  static Mask in_fast_range(Complex<F64x2> a, Complex<F64x2> b) {
    return in_window(a) & in_window(b);
  }

  static Complex<F64x2> fast(Complex<F64x2> a, Complex<F64x2> b) {
    const auto [re, im] = exact_product<by>(a, b);
    return {re.head + re.tail, im.head + im.tail};
  }

  static Outcome<Cplx64> special(Cplx64 a, Cplx64 b) {
    if (is_ordinary(a) && is_ordinary(b)) {
      const Complex<Flt80> y = exact_product<by>(extended(a), extended(b));
      return with_overflow_rule(rounded_to<Flt64>(y), a, b);
    }
    a = as_operand(a);
    b = as_operand(b);
    const auto [re, im] = is_finite(a) && is_finite(b) ? product<by>(sparse(a), sparse(b))
                                                       : nonfinite_product<by>(a, b);
    return {{re, im}};
  }
};

F32x4 real_parts(F32x4 z) { return shuffle<0, 0, 2, 2>(z); }
F64x2 real_parts(F64x2 z) { return shuffle<0, 0>(z); }
F32x4 imaginary_parts(F32x4 z) { return shuffle<1, 1, 3, 3>(z); }
F64x2 imaginary_parts(F64x2 z) { return shuffle<1, 1>(z); }
F32x4 swapped(F32x4 z) { return shuffle<1, 0, 3, 2>(z); }
F64x2 swapped(F64x2 z) { return shuffle<1, 0>(z); }

template <class T, By by>
struct EnhancedPerformance {
  using V = Lanes<T>;
  static constexpr Guard guard = Guard::MaskSimd | Guard::GradualUnderflow;
  static constexpr Parts parts = Parts::Interleaved;
  static constexpr int block = 8;

  static V times(V a, V b) {
    return subtract_add(real_parts(b) * a, imaginary_parts(b) * swapped(a));
  }

  // Swapping the parts of z gives i conj(z), and i conj(i conj(a) b) = a conj(b).
  static V fast(V a, V b) { return by == By::Value ? times(a, b) : swapped(times(swapped(a), b)); }
};

}  // namespace

VmStatus own_zels_cMul_Q5HAynn(const Cplx32* src1, const Cplx32* src2, Cplx32* dst, int count) {
  return by_lanes<Widened<By::Value>>(src1, src2, dst, count);
}

VmStatus own_zels_cMul_Q5EPnnn(const Cplx32* src1, const Cplx32* src2, Cplx32* dst, int count) {
  return by_formula<EnhancedPerformance<Flt32, By::Value>>(src1, src2, dst, count);
}

VmStatus own_zels_zMul_Q5HAynn(const Cplx64* src1, const Cplx64* src2, Cplx64* dst, int count) {
  return by_lanes<Compensated<By::Value>>(src1, src2, dst, count);
}

VmStatus own_zels_zMul_Q5EPnnn(const Cplx64* src1, const Cplx64* src2, Cplx64* dst, int count) {
  return by_formula<EnhancedPerformance<Flt64, By::Value>>(src1, src2, dst, count);
}

VmStatus own_zels_cMulByConj_Q5HAynn(const Cplx32* src1, const Cplx32* src2, Cplx32* dst,
                                     int count) {
  return by_lanes<Widened<By::Conjugate>>(src1, src2, dst, count);
}

VmStatus own_zels_cMulByConj_Q5EPnnn(const Cplx32* src1, const Cplx32* src2, Cplx32* dst,
                                     int count) {
  return by_formula<EnhancedPerformance<Flt32, By::Conjugate>>(src1, src2, dst, count);
}

VmStatus own_zels_zMulByConj_Q5HAynn(const Cplx64* src1, const Cplx64* src2, Cplx64* dst,
                                     int count) {
  return by_lanes<Compensated<By::Conjugate>>(src1, src2, dst, count);
}

VmStatus own_zels_zMulByConj_Q5EPnnn(const Cplx64* src1, const Cplx64* src2, Cplx64* dst,
                                     int count) {
  return by_formula<EnhancedPerformance<Flt64, By::Conjugate>>(src1, src2, dst, count);
}

}  // namespace zelvm
