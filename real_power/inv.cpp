// 1/x. High accuracy divides. The other single-precision classes use the processor's estimate. In
// double precision one division serves four elements: with R = 1/(x0 x1 x2 x3), 1/x0 = x1 x2 x3 R.
#include "frame/loops.h"
#include "real_power/reciprocal.h"

namespace zelvm {
namespace {

// Fills dst with reciprocals through a small method type that each entry point hands to a loop
// driver. A method's in_fast_range tells which lanes its vector formula may take, and special
// computes one element outside that path, with a pole warning for zero. SharedDivision mixes four
// elements in one quotient, so the last place of a result can depend on its neighbours.
template <class T>
struct Inv {
  static constexpr Guard guard = Guard::MaskAll;
  static constexpr int block = 8;
  static constexpr const char* report_name = std::same_as<T, Flt32> ? "ksInv" : "kdInv";
};

template <class T, Guard form>
struct Divided : Inv<T> {
  static constexpr Guard guard = form;

  // Zero is held back because it has to report a pole. An infinity passes and divides to a signed
  // zero.
  static Mask in_fast_range(Lanes<T> x) { return x != 0; }
  static Lanes<T> fast(Lanes<T> x) { return 1 / x; }
  static Outcome<T> special(T x) { return {1 / x, pole_if(is_zero(x))}; }
};

template <F32x4 reciprocal(F32x4)>
struct Estimated : Inv<Flt32> {
  static Mask in_fast_range(F32x4 x) { return has_normal_reciprocal(x); }
  static F32x4 fast(F32x4 x) { return reciprocal(x); }
  static Outcome<Flt32> special(Flt32 x) { return {x87_quotient(1.0F, x), pole_if(is_zero(x))}; }
};

struct SharedDivision : Inv<Flt64> {
  static constexpr Tail tail = Tail::Special;

  // Just inside 2^-255.5 and 2^255.5, so that a product of four and its reciprocal are normal.
  static constexpr Flt64 least = 0x1.6a09fp-256;
  static constexpr Flt64 bound = 0x1.6a09ep255;

  // Both bounds have zero low words, so comparing the high words decides exactly. Zeros,
  // infinities and NaNs fall outside.
  static Mask in_fast_range(F64x2 x) {
    return in_range(high_words(abs(x)), high_word(least), high_word(bound));
  }

  // Lanes stay apart, so one vector division serves two groups of four. With 2, 4, 5 and 10 in a
  // lane, front is 8, back is 50 and r is 1/400; back * r is then 1/8, and times 4 it gives 1/2.
  static std::array<F64x2, 4> fast_block(const std::array<F64x2, 4>& x) {
    const F64x2 front = x[0] * x[1];
    const F64x2 back = x[2] * x[3];
    const F64x2 r = 1 / (front * back);
    const F64x2 over_front = back * r;
    const F64x2 over_back = front * r;
    return {x[1] * over_front, x[0] * over_front, x[3] * over_back, x[2] * over_back};
  }

  // A value in range goes through the block formula as four equal copies, because a plain division
  // could round differently.
  static Outcome<Flt64> special(Flt64 x) {
    const F64x2 v = broadcast(x);
    if (all(in_fast_range(v))) return {fast_block({v, v, v, v})[0][0]};
    return {1 / x, pole_if(is_zero(x))};
  }
};

}  // namespace

VmStatus own_zels_sInv_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<Divided<Flt32, Guard::MaskAll>>(src, dst, count);
}

VmStatus own_zels_sInv_Q5LAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<Estimated<refined_reciprocal>>(src, dst, count);
}

VmStatus own_zels_sInv_Q5EPnnn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<Estimated<reciprocal_estimate>>(src, dst, count);
}

VmStatus own_zels_dInv_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<Divided<Flt64, Guard::MaskSimd>>(src, dst, count);
}

VmStatus own_zels_dInv_Q5LAynn(const Flt64* src, Flt64* dst, int count) {
  return by_blocks<SharedDivision>(src, dst, count);
}

}  // namespace zelvm
