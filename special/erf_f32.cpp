// erf(x) = sign(x) P(|x|), with a polynomial P for each piece up to 4, and 1 beyond. Double
// precision leaves room for P to be a polynomial in |x| itself. Enhanced performance has no table:
// erf(x) = x P(x^2) up to 3, in single precision.
#include "frame/loops.h"
#include "special/pieces.h"
#include "special/tables/erf_pieces_f32_ha.h"
#include "special/tables/erf_pieces_f32_la.h"

namespace zelvm {
namespace {

template <auto& table, const Pieces<Flt32>& pieces>
struct Tabled {
  static constexpr Guard guard = Guard::MaskSimd;
  static constexpr int block = 4;

  static Located<F32x4> prepare(F32x4 x) { return locate(x, pieces); }

  static F32x4 fast(const Located<F32x4>& at) {
    const auto x = widen(at.x);
    const auto rows = halves(at.rows);
    return narrow(formula(x[0], rows[0]), formula(x[1], rows[1]));
  }

  static F64x2 formula(F64x2 x, Rows<2> rows) {
    // A NaN passes through.
    const F64x2 a = min(broadcast(Flt64{pieces.last}), abs(x));
    return or_sign(horner(a, gather(table, rows)), sign_of(x));
  }
};

constexpr Pieces<Flt32> quarters = {2, 0x1.cp-4F, 4};
constexpr Pieces<Flt32> sixteenths = {4, 0x1.fp-6F, 4};

using HighAccuracy = Tabled<erf_pieces_f32_ha, quarters>;
using LowAccuracy = Tabled<erf_pieces_f32_la, sixteenths>;

struct EnhancedPerformance {
  static constexpr Guard guard = Guard::MaskSimd;
  static constexpr int block = 8;

  static constexpr Flt32 series_bound = 3;
  static constexpr Flt32 series[] = {0x1.20d52cp0F,   -0x1.7f7ae6p-2F, 0x1.bec8b2p-4F,
                                     -0x1.7e9abcp-6F, 0x1.c95eaap-9F,  -0x1.62bd96p-12F,
                                     0x1.3c4538p-16F, -0x1.e79522p-22F};

  static F32x4 fast(F32x4 x) {
    const F32x4 one = broadcast(1.0F);
    // The series passes 1 shortly before its bound. A NaN passes through `min`.
    const F32x4 y = min(one, abs(horner(x * x, series) * x));
    return or_sign(select(abs(x) > series_bound, one, y), sign_of(x));
  }
};

}  // namespace

VmStatus own_zels_sErf_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_formula<HighAccuracy>(src, dst, count);
}

VmStatus own_zels_sErf_Q5LAynn(const Flt32* src, Flt32* dst, int count) {
  return by_formula<LowAccuracy>(src, dst, count);
}

VmStatus own_zels_sErf_Q5EPnnn(const Flt32* src, Flt32* dst, int count) {
  return by_formula<EnhancedPerformance>(src, dst, count);
}

}  // namespace zelvm
