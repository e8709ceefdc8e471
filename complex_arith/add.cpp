// Complex Add, Sub and Conj, which treat the parts separately and so take them as they lie in
// memory. High accuracy differs from enhanced performance only in that it reports overflow.
#include <functional>

#include "frame/complex_elements.h"
#include "frame/loops.h"

namespace zelvm {
namespace {

template <class T>
struct PartByPart {
  using V = Lanes<T>;
  static constexpr Parts parts = Parts::Interleaved;
  // This comes to 8 for single precision and 4 for double.
  static constexpr int block = 2 * lane_count<V>;
};

template <class T, class Operation>
struct HighAccuracy : PartByPart<T> {
  static constexpr Guard guard = Guard::MaskSimd;
  static constexpr char report_name[] = "";

  static Gated<Lanes<T>> fast(Lanes<T> a, Lanes<T> b) {
    const Lanes<T> y = Operation{}(a, b);
    // The result alone needs testing: an infinite or NaN operand can never give a finite sum or
    // difference, so this catches bad operands as well as overflow.
    return {y, is_finite(y)};
  }

  static Outcome<Cplx<T>> special(Cplx<T> a, Cplx<T> b) {
    // Of two NaNs the first wins, whichever way round the compiler adds them.
    const auto part = [](T x, T y) { return is_nan(x) ? quieted(x) : Operation{}(x, y); };
    const Cplx<T> y = {part(a.re, b.re), part(a.im, b.im)};
    // Only an infinity that the operation itself made counts: in single precision 3e38 + 3e38
    // exceeds the largest number, about 3.4e38, and warns, while infinity + 1 does not.
    const bool overflow = is_infinite(y) && !is_infinite(a) && !is_infinite(b);
    return {y, overflow ? VmWarnOverflow : VmOk};
  }
};

template <class T, class Operation>
struct EnhancedPerformance : PartByPart<T> {
  static constexpr Guard guard = Guard::MaskAllExt53;

  // There is no gate and no special case, so an overflow or a NaN stays as the operation leaves
  // it.
  static Lanes<T> fast(Lanes<T> a, Lanes<T> b) { return Operation{}(a, b); }
};

// No arithmetic, so even a signalling NaN keeps its other bits.
template <class T>
struct Conj : PartByPart<T> {
  static constexpr Guard guard = Guard::FlagsOnly;

  // -0.0F has only its sign bit set, so the exclusive or turns the signs of lanes 1 and 3, the
  // imaginary parts: {1, 2, 3, 4} becomes {1, -2, 3, -4}. Subtracting from zero would not do,
  // since 0 - 0 is +0 where the conjugate needs -0.
  static F32x4 fast(F32x4 z) { return xor_sign(z, F32x4{0.0F, -0.0F, 0.0F, -0.0F}); }
  // A vector holds one element here, with its imaginary part in lane 1.
  static F64x2 fast(F64x2 z) { return xor_sign(z, F64x2{0.0, -0.0}); }
};

}  // namespace

// std::plus<> names no operand type, so the one kernel can apply it to whole vectors in `fast` and
// to single parts in `special`.
VmStatus own_zels_cAdd_Q5HAynn(const Cplx32* src1, const Cplx32* src2, Cplx32* dst, int count) {
  return by_lanes<HighAccuracy<Flt32, std::plus<>>>(src1, src2, dst, count);
}

VmStatus own_zels_cAdd_Q5EPnnn(const Cplx32* src1, const Cplx32* src2, Cplx32* dst, int count) {
  return by_formula<EnhancedPerformance<Flt32, std::plus<>>>(src1, src2, dst, count);
}

VmStatus own_zels_zAdd_Q5HAynn(const Cplx64* src1, const Cplx64* src2, Cplx64* dst, int count) {
  return by_lanes<HighAccuracy<Flt64, std::plus<>>>(src1, src2, dst, count);
}

VmStatus own_zels_zAdd_Q5EPnnn(const Cplx64* src1, const Cplx64* src2, Cplx64* dst, int count) {
  return by_formula<EnhancedPerformance<Flt64, std::plus<>>>(src1, src2, dst, count);
}

// The order of the operands matters from here on: this is src1 - src2.
VmStatus own_zels_cSub_Q5HAynn(const Cplx32* src1, const Cplx32* src2, Cplx32* dst, int count) {
  return by_lanes<HighAccuracy<Flt32, std::minus<>>>(src1, src2, dst, count);
}

VmStatus own_zels_cSub_Q5EPnnn(const Cplx32* src1, const Cplx32* src2, Cplx32* dst, int count) {
  return by_formula<EnhancedPerformance<Flt32, std::minus<>>>(src1, src2, dst, count);
}

VmStatus own_zels_zSub_Q5HAynn(const Cplx64* src1, const Cplx64* src2, Cplx64* dst, int count) {
  return by_lanes<HighAccuracy<Flt64, std::minus<>>>(src1, src2, dst, count);
}

VmStatus own_zels_zSub_Q5EPnnn(const Cplx64* src1, const Cplx64* src2, Cplx64* dst, int count) {
  return by_formula<EnhancedPerformance<Flt64, std::minus<>>>(src1, src2, dst, count);
}

// Conj has only `fast`, with no gate or special case, so even its high-accuracy export goes
// through by_formula.
VmStatus own_zels_cConj_Q5HAynn(const Cplx32* src, Cplx32* dst, int count) {
  return by_formula<Conj<Flt32>>(src, dst, count);
}

VmStatus own_zels_zConj_Q5HAynn(const Cplx64* src, Cplx64* dst, int count) {
  return by_formula<Conj<Flt64>>(src, dst, count);
}

}  // namespace zelvm
