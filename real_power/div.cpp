// a/b. High accuracy divides. The other single-precision classes multiply by an estimate of 1/b. In
// double precision one extended division serves four elements: with R = 1/(b0 b1 b2 b3),
// a0/b0 = a0 b1 b2 b3 R.
#include "frame/loops.h"
#include "real_power/reciprocal.h"

namespace zelvm {
namespace {

struct Single {
  static constexpr Guard guard = Guard::MaskAll;
  static constexpr int block = 8;
  static constexpr char report_name[] = "ksDiv";

  static VmStatus warning(Flt32 a, Flt32 b) { return pole_if(is_zero(b) && !is_nan(a)); }
};

struct Double {
  static constexpr Guard guard = Guard::MaskSimd;
  static constexpr int block = 4;
  static constexpr char report_name[] = "kdDiv";

  static VmStatus warning(Flt64 a, Flt64 b) { return pole_if(is_zero(b) && is_finite(a)); }
};

template <class T, class Precision>
struct Divided : Precision {
  static Mask in_fast_range(Lanes<T> /*a*/, Lanes<T> b) { return b != 0; }
  static Lanes<T> fast(Lanes<T> a, Lanes<T> b) { return a / b; }
  static Outcome<T> special(T a, T b) { return {a / b, Precision::warning(a, b)}; }
};

template <F32x4 reciprocal(F32x4)>
struct Estimated : Single {
  // The estimate's error can take a quotient just below the least normal number.
  static constexpr Guard guard = Guard::MaskAll | Guard::GradualUnderflow;

  static Mask in_fast_range(F32x4 /*a*/, F32x4 b) { return has_normal_reciprocal(b); }
  static F32x4 fast(F32x4 a, F32x4 b) { return reciprocal(b) * a; }
  static Outcome<Flt32> special(Flt32 a, Flt32 b) { return {x87_quotient(a, b), warning(a, b)}; }
};

struct SharedDivision : Double {
  static constexpr Guard guard = Guard::X87Ext64;
  static constexpr Tail tail = Tail::Special;

  using Block = std::array<F64x2, 2>;

  // A zero, an infinity or a NaN among the divisors shows in their product.
  static Gated<Block> fast_block(const Block& a, const Block& b) {
    const Flt80 front = Flt80{b[0][0]} * b[0][1];
    const Flt80 back = Flt80{b[1][0]} * b[1][1];
    const Flt80 product = front * back;
    if (!is_finite_nonzero(static_cast<Flt32>(product))) return {{}, ~all_lanes};

    const Flt80 r = 1 / product;
    return {{quotients(a[0], b[0], back * r), quotients(a[1], b[1], front * r)}, all_lanes};
  }

  static F64x2 quotients(F64x2 a, F64x2 b, Flt80 over_both) {
    return F64x2{static_cast<Flt64>(a[0] * (b[1] * over_both)),
                 static_cast<Flt64>(a[1] * (b[0] * over_both))};
  }

  // As in a block of four equal divisors, whose product always fits the extended format.
  static Outcome<Flt64> special(Flt64 a, Flt64 b) {
    if (!is_finite_nonzero(b)) return {x87_quotient(a, b), pole_if(is_zero(b))};
    const Flt80 square = Flt80{b} * b;
    return {static_cast<Flt64>(a * (b * (square * (1 / (square * square)))))};
  }
};

}  // namespace

VmStatus own_zels_sDiv_Q5HAynn(const Flt32* src1, const Flt32* src2, Flt32* dst, int count) {
  return by_lanes<Divided<Flt32, Single>>(src1, src2, dst, count);
}

VmStatus own_zels_sDiv_Q5LAynn(const Flt32* src1, const Flt32* src2, Flt32* dst, int count) {
  return by_lanes<Estimated<refined_reciprocal>>(src1, src2, dst, count);
}

VmStatus own_zels_sDiv_Q5EPnnn(const Flt32* src1, const Flt32* src2, Flt32* dst, int count) {
  return by_lanes<Estimated<reciprocal_estimate>>(src1, src2, dst, count);
}

VmStatus own_zels_dDiv_Q5HAynn(const Flt64* src1, const Flt64* src2, Flt64* dst, int count) {
  return by_lanes<Divided<Flt64, Double>>(src1, src2, dst, count);
}

VmStatus own_zels_dDiv_Q5LAynn(const Flt64* src1, const Flt64* src2, Flt64* dst, int count) {
  return by_blocks<SharedDivision>(src1, src2, dst, count);
}

}  // namespace zelvm
