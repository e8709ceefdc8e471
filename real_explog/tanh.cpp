// tanh x is a polynomial in |x| on each of a number of intervals, with the sign of x. The intervals
// are equal parts of binades, so the leading bits of x give the row, and the last row
// is the constant 1. Single-precision elements are computed in double precision and rounded once.
#include "frame/loops.h"
#include "numeric/exact.h"
#include "numeric/gather.h"
#include "numeric/pieces.h"
#include "numeric/polynomial.h"
#include "real_explog/tables/tanh_centred_31.h"
#include "real_explog/tables/tanh_cubics_134.h"
#include "real_explog/tables/tanh_lines_134.h"
#include "real_explog/tables/tanh_scaled_tail_head_31.h"
#include "real_explog/tables/tanh_sextics_27.h"

namespace zelvm {
namespace {

constexpr Pieces<Flt32> quarters_to_10 = {2, 0x1.cp-4F, 10};
constexpr Pieces<Flt32> sixteenths_to_10 = {4, 0x1.fp-6F, 10};
constexpr Pieces<Flt64> quarters_to_20 = {2, 0x1.cp-4, 20};

// |x|, kept finite for the zero coefficients of the last row. A NaN stays.
template <Vector V>
V capped(V x, const Pieces<RealOf<V>>& pieces) {
  return min(broadcast(pieces.last), abs(x));
}

template <const auto& table, const Pieces<Flt32>& pieces>
struct Single {
  static constexpr Guard guard = Guard::MaskSimd;
  static constexpr int block = 4;

  struct Prepared {
    F32x4 x;
    Rows<4> rows;
  };

  static Prepared prepare(F32x4 x) { return {x, piece_of(abs(x), pieces)}; }

  static F32x4 fast(const Prepared& p) {
    const auto a = widen(capped(p.x, pieces));
    const auto half = [&](int h) { return horner(a[h], gather(table, halves(p.rows)[h])); };
    return or_sign(narrow(half(0), half(1)), sign_of(p.x));
  }
};

struct SingleEnhancedPerformance : Single<tanh_lines_134, sixteenths_to_10> {
  // The least normal result may come out just below that number.
  static constexpr Guard guard = Guard::MaskSimd | Guard::GradualUnderflow;
};

// Each polynomial is in an argument t reduced from |x| by its row, exactly.
template <class Scheme>
struct Double : Scheme {
  static constexpr int block = 4;

  static Mask in_fast_range(F64x2 x) { return ~is_nan(x); }

  struct Prepared {
    F64x2 sign, t, upper;
    Rows<2> rows;
  };

  // The first stage takes Horner's rule over the columns from `upper_from` to the polynomial's last.
  // To the second, its result is the highest coefficient.
  static Prepared prepare(F64x2 x) {
    const Rows<2> rows = piece_of(abs(x), quarters_to_20);
    auto row = gather(Scheme::table, rows);
    const F64x2 t = Scheme::reduced(capped(x, quarters_to_20), row);
    constexpr int count = Scheme::upper_to + 1 - Scheme::upper_from;
    return {sign_of(x), t, horner_slice<Scheme::upper_from, count>(t, row), rows};
  }

  static F64x2 fast(const Prepared& p) {
    auto row = gather(Scheme::table, p.rows);
    row[Scheme::upper_from] = p.upper;
    return or_sign(Scheme::polynomial(p.t, row), p.sign);
  }

  static Flt64 special(Flt64 nan) { return nan; }
};

// c0 + t (c1 + t p(t)), with the two outer steps in pairs of doubles. A row is b, a, the tail and
// the head of c0, those of c1, and c2 to c13.
struct HighAccuracy {
  // The tails of the least normal results are subnormal.
  static constexpr Guard guard = Guard::MaskSimd | Guard::GradualUnderflow;
  static constexpr auto& table = tanh_scaled_tail_head_31;
  static constexpr int upper_from = 8, upper_to = 17;

  // t = a |x| - b, where a is a power of two and b = a * centre: the product is exact, and so is the
  // difference of two numbers within a factor of 2 of each other.
  static F64x2 reduced(F64x2 magnitude, const auto& row) { return magnitude * row[1] - row[0]; }

  // Each correction adds both one-sided estimates of its sum's rounding error. The one whose first
  // operand is the larger is exact; the other is zero unless the sum carries into the next binade
  // or the error is half a unit in the last place.
  static F64x2 polynomial(F64x2 t, const auto& row) {
    const HeadTail<F64x2> c0 = {row[3], row[2]}, c1 = {row[5], row[4]};
    const auto [slope, slope_error] =
        two_sided_sum(c1.head, horner_slice<6, upper_from - 5>(t, row) * t);
    const auto [slope_head, slope_rest] = split_by_cutting<26>(slope);
    const F64x2 slope_tail = (slope_error + c1.tail) + slope_rest;

    const auto [t_head, t_tail] = split_by_cutting<26>(t);
    const F64x2 rise = slope_head * t_head;
    const F64x2 rise_tail = (slope_tail * t_tail + t_tail * slope_head) + t_head * slope_tail;
    const auto [sum, sum_error] = two_sided_sum(c0.head, rise);
    return ((sum_error + rise_tail) + c0.tail) + sum;
  }
};

// t = |x| - centre, where the centre is a row's last column.
struct LowAccuracy {
  static constexpr Guard guard = Guard::MaskSimd;
  static constexpr auto& table = tanh_centred_31;
  static constexpr int upper_from = 8, upper_to = 13;

  static F64x2 reduced(F64x2 magnitude, const auto& row) { return magnitude - row.back(); }

  static F64x2 polynomial(F64x2 t, const auto& row) {
    return horner_slice<0, upper_from + 1>(t, row);
  }
};

}  // namespace

VmStatus own_zels_sTanh_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_formula<Single<tanh_sextics_27, quarters_to_10>>(src, dst, count);
}

VmStatus own_zels_sTanh_Q5LAynn(const Flt32* src, Flt32* dst, int count) {
  return by_formula<Single<tanh_cubics_134, sixteenths_to_10>>(src, dst, count);
}

VmStatus own_zels_sTanh_Q5EPnnn(const Flt32* src, Flt32* dst, int count) {
  return by_formula<SingleEnhancedPerformance>(src, dst, count);
}

VmStatus own_zels_dTanh_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<Double<HighAccuracy>>(src, dst, count);
}

VmStatus own_zels_dTanh_Q5LAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<Double<LowAccuracy>>(src, dst, count);
}

}  // namespace zelvm
