// erfc(|x|) = 2^m * 2^(j/128) * e^r * erfcx(|x|), by erfc_scheme.h, with a polynomial for erfcx on
// each quarter binade. High accuracy holds both of the inexact factors as head and tail.
#include "special/erfc_scheme.h"
#include "special/tables/erfcx_pieces_ha.h"
#include "special/tables/erfcx_pieces_la.h"
#include "special/tables/gaussian_exp2_128.h"
#include "special/tables/gaussian_exp2_split_128.h"

namespace zelvm {
namespace {

constexpr Pieces<Flt64> pieces = {2, 0x1.cp-3, 24};
constexpr ExpStep<Flt64> step = {7, 0x1.71547652b82fep7, 0x1.62e43p-8, -0x1.05c610ca86c39p-36};
constexpr Flt64 expm1_series[] = {1, 0.5, 0x1.5555555555555p-3, 0x1.5555555555555p-5,
                                  0x1.1111111111111p-7};

// e^(-x^2) = |scale| 2^(j/128) e^r, and the scale has the sign of x.
struct Reduced {
  F64x2 x, scale, r;
  Rows<2> j, piece;
};

// The rounding error of x^2 would grow by the factor x^2, so the square is formed in parts.
Reduced reduce(F64x2 x) {
  const auto [head, tail] = split_by_cutting<26>(abs(x));
  const auto exponent = split_by_cutting<26>(-head * head);
  const F64x2 cross = -head * tail;
  const auto reduced = reduce_exp(exponent.head, step);
  const F64x2 r = reduced.r + (exponent.tail + ((cross + cross) - tail * tail));
  return {x, signed_scale<154>(reduced.m, x), r, rows_of<2>(reduced.j), piece_of(abs(x), pieces)};
}

F64x2 expm1(F64x2 r) { return horner(r, expm1_series) * r; }

struct Common {
  static constexpr int block = 4;
  static constexpr char report_name[] = "kdErfc";

  static constexpr Flt64 fast_bound = 0x1.a8b12p4;
  static constexpr Flt64 subnormal_from = 0x1.a8b12fc6e4892p4;

  static Reduced prepare(F64x2 x) { return reduce(x); }
};

struct HighAccuracy : Common {
  // The scaled tail is subnormal for the least normal results.
  static constexpr Guard guard = Guard::MaskSimd | Guard::GradualUnderflow;
  static constexpr Flt64 zero_from = 0x1.b39ddp4;
  static constexpr bool quiets_nan = true;

  // The heads of both factors have 26 bits, so the head of their product is exact.
  static HeadTail<F64x2> unscaled(const Reduced& e) {
    const auto [e_head, table_tail] = gather(gaussian_exp2_split_128, e.j);
    const F64x2 e_tail = expm1(e.r) * (e_head + table_tail) + table_tail;

    const auto erfcx = compensated_about_origin(abs(e.x), gather(erfcx_pieces_ha, e.piece));
    const auto [head, cut_off] = split_by_cutting<26>(erfcx.head);
    const F64x2 tail = erfcx.tail + cut_off;
    return {head * e_head, (tail * e_tail + head * e_tail) + tail * e_head};
  }

  static F64x2 fast(const Reduced& e) {
    const auto [head, tail] = unscaled(e);
    const auto sum = ordered_sum(two_where_negative(e.x), e.scale * head);
    return (sum.tail + e.scale * tail) + sum.head;
  }

  // Scaling comes last, so that head and tail are not rounded to the subnormals separately.
  static F64x2 far(F64x2 x) {
    const Reduced e = reduce(x);
    const auto [head, tail] = unscaled(e);
    return (tail + head) * e.scale;
  }
};

struct LowAccuracy : Common {
  static constexpr Guard guard = Guard::MaskSimd;
  static constexpr Flt64 zero_from = 0x1.b39dc41e48bfdp4;
  static constexpr bool quiets_nan = false;

  static F64x2 fast(const Reduced& e) {
    const F64x2 power = gather(gaussian_exp2_128, e.j);
    const F64x2 erfcx = about_origin(abs(e.x), gather(erfcx_pieces_la, e.piece));
    return (erfcx * (power * expm1(e.r) + power)) * e.scale + two_where_negative(e.x);
  }

  static F64x2 far(F64x2 x) { return fast(reduce(x)); }
};

}  // namespace

VmStatus own_zels_dErfc_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<Erfc<Flt64, HighAccuracy>>(src, dst, count);
}

VmStatus own_zels_dErfc_Q5LAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<Erfc<Flt64, LowAccuracy>>(src, dst, count);
}

}  // namespace zelvm
