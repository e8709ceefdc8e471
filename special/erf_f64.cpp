// erf(x) = sign(x) P(s|x| - c), with a polynomial P, a scale s and an origin c for each quarter
// binade from 1/8 to 6. Below 1/8, P is the Taylor series; from 6 on, it is 1. Only high accuracy
// scales: s = 1 in the other classes.
#include "frame/loops.h"
#include "numeric/x87.h"
#include "special/pieces.h"
#include "special/tables/erf_pieces_ep.h"
#include "special/tables/erf_pieces_ha.h"
#include "special/tables/erf_pieces_la.h"

namespace zelvm {
namespace {

constexpr Flt64 one_from = 6;
constexpr Pieces<Flt64> pieces = {2, 0x1.cp-4, one_from};

F64x2 bounded_magnitude(F64x2 x) { return min(abs(x), broadcast(one_from)); }

// A NaN comes back as it is, even a signalling one.
F64x2 result_for(F64x2 x, F64x2 magnitude) { return select(is_nan(x), x, copy_sign(magnitude, x)); }

struct Erf {
  static constexpr int block = 4;

  static Located<F64x2> prepare(F64x2 x) { return locate(x, pieces); }
};

struct HighAccuracy : Erf {
  // The small products are subnormal for the least arguments of the fast range.
  static constexpr Guard guard = Guard::MaskAllExt64 | Guard::GradualUnderflow;

  static constexpr Flt64 tiny_bound = 0x1p-1015;
  static constexpr Flt80 slope_at_zero = 0x9.06EBA8214DB688Dp-3L;

  static Mask in_fast_range(F64x2 x) { return ~Mask(abs(x) < tiny_bound); }

  // The row's scale is a power of two and brings a within a factor of two of its origin, so t is
  // exact.
  static F64x2 fast(const Located<F64x2>& at) {
    const auto [x, rows] = at;
    const auto row = gather(erf_pieces_ha, rows);
    const F64x2 t = row[1] * bounded_magnitude(x) - row[0];
    const auto y = compensated<2>(t, row);
    return result_for(x, y.tail + y.head);
  }

  static Flt64 special(Flt64 x) { return static_cast<Flt64>(x * slope_at_zero); }
};

template <auto& table>
struct Plain : Erf {
  static constexpr Guard guard = Guard::MaskSimd;

  static F64x2 fast(const Located<F64x2>& at) {
    const auto [x, rows] = at;
    const F64x2 y = about_origin(bounded_magnitude(x), gather(table, rows));
    // Where erf is nearer to 1 than the polynomial to erf, the polynomial may pass 1.
    return result_for(x, min(y, broadcast(1.0)));
  }
};

using LowAccuracy = Plain<erf_pieces_la>;
using EnhancedPerformance = Plain<erf_pieces_ep>;

}  // namespace

VmStatus own_zels_dErf_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<HighAccuracy>(src, dst, count);
}

VmStatus own_zels_dErf_Q5LAynn(const Flt64* src, Flt64* dst, int count) {
  return by_formula<LowAccuracy>(src, dst, count);
}

VmStatus own_zels_dErf_Q5EPnnn(const Flt64* src, Flt64* dst, int count) {
  return by_formula<EnhancedPerformance>(src, dst, count);
}

}  // namespace zelvm
