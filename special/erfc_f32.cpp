// erfc(|x|) = 2^m * 2^(j/128) * e^r * erfcx(|x|), by erfc_scheme.h, in double precision, where x^2
// is exact. Enhanced performance stays in single precision and has no table: 2^m * e^r, and one
// polynomial for all of erfcx.
#include "special/erfc_scheme.h"
#include "special/tables/erfcx_pieces_f32_ha.h"
#include "special/tables/erfcx_pieces_f32_la.h"
#include "special/tables/gaussian_exp2_128.h"

namespace zelvm {
namespace {

struct Common {
  static constexpr char report_name[] = "ksErfc";

  // From about 9.19 on, erfc falls below the least normal number, 2^-126. The fast range ends at
  // the same place, so `far` has the subnormal results.
  static constexpr Flt32 subnormal_from = 0x1.2639cp3F;
  static constexpr Flt32 fast_bound = subnormal_from;
};

// The pieces must be those for which the table behind `erfcx` was made, since they alone choose
// its rows.
template <F64x2 erfcx(F64x2 a, Rows<2>), const Pieces<Flt32>& pieces>
struct Tabled : Common {
  static constexpr Guard guard = Guard::MaskSimd;
  static constexpr int block = 4;
  // Here erfc is about 2^-150, half the least subnormal number, and larger arguments round to 0.
  static constexpr Flt32 zero_from = 0x1.41bbf8p3F;
  static constexpr bool quiets_nan = true;

  // From about -3.83 down, erfc is within 2^-24 of 2. That is half the spacing of the numbers just
  // below 2, so the result rounds to 2.
  static constexpr Flt32 two_from = -0x1.ea8f94p1F;
  // With |r| up to ln2/256, the first term left out, r^5/120, is about 1e-15, far below single
  // precision.
  static constexpr Flt64 exp_series[] = {1, 1, 0.5, 0x1.5555555555555p-3, 0x1.5555555555555p-5};

  // e^(-x^2) with the sign of x.
  static F64x2 gaussian(F64x2 x) {
    const auto [r, j, m] = reduce_exp(-x * x, rounded_ln2_by_128);
    // For negative x, erfc(x) = 2 - erfc(|x|). The sign carried here turns the later addition of 2
    // into that subtraction: for -1 it is 2 - 0.1573 = 1.8427.
    const F64x2 scale = or_sign(power_of_two<F64x2>(m), sign_of(x));
    return (horner(r, exp_series) * scale) * gather(gaussian_exp2_128, j);
  }

  struct Prepared {
    F32x4 x;
    Rows<4> rows;
    std::array<F64x2, 2> gaussian;
  };

  static Prepared prepare(F32x4 x) {
    return {x, piece_of(abs(x), pieces), {gaussian(widen(x)[0]), gaussian(widen(x)[1])}};
  }

  static F32x4 fast(const Prepared& p) {
    const auto half = [&](int k) {
      const F64x2 x = widen(p.x)[k];
      return two_where_negative(x) + erfcx(abs(x), halves(p.rows)[k]) * p.gaussian[k];
    };
    // The select overrides whatever the formula gave for very negative x, -infinity included. A
    // NaN fails the comparison and keeps the formula's result.
    return select(p.x <= two_from, broadcast(2.0F), narrow(half(0), half(1)));
  }

  // Subnormal results need no other path, as they are still normal in double precision and are
  // rounded only by `narrow`.
  static F32x4 far(F32x4 x) { return fast(prepare(x)); }
};

// 10 = 8 * 1.25 is a boundary in both divisions. The piece that starts there runs to 12, or to
// 10.5 with sixteenths, and so includes zero_from.
constexpr Pieces<Flt32> quarters = {2, 0x1.cp-3F, 10};
constexpr Pieces<Flt32> sixteenths = {4, 0x1.fp-7F, 10};

F64x2 sextic(F64x2 a, Rows<2> rows) { return about_origin(a, gather(erfcx_pieces_f32_ha, rows)); }
F64x2 cubic(F64x2 a, Rows<2> rows) { return horner(a, gather(erfcx_pieces_f32_la, rows)); }

using HighAccuracy = Tabled<sextic, quarters>;
using LowAccuracy = Tabled<cubic, sixteenths>;

struct EnhancedPerformance : Common {
  // Directed rounding would double the range of r, which the short series cannot bear.
  static constexpr Guard guard = Guard::MaskSimd | Guard::RoundToNearest;
  static constexpr int block = 8;
  static constexpr Flt32 zero_from = 0x1.41bbfap3F;
  static constexpr bool quiets_nan = false;

  // Below this magnitude erfc rounds to 1, which the polynomial misses.
  static constexpr Flt32 tiny_bound = 0x1p-27F;
  // At |r| = ln2/2 the first term left out, r^5/120, is about 4e-5.
  static constexpr Flt32 exp_series[] = {1, 1, 0.5F, 0x1.555556p-3F, 0x1.555556p-5F};
  // The origin lies midway between 0 and 10, which keeps |t| to about 5 over the whole range.
  static constexpr Flt32 erfcx_origin = 5;
  static constexpr Flt32 erfcx_series[] = {
      0x1.c58834p-4F,   -0x1.5d2878p-6F,  0x1.0303ap-8F,    -0x1.93cfdap-11F, 0x1.9cdap-13F,
      -0x1.86217ap-16F, -0x1.433cf6p-17F, -0x1.aad546p-23F, 0x1.bdfe64p-20F,  -0x1.37b8c2p-23F,
      -0x1.3e58ccp-24F, 0x1.02583ap-27F,  0x1.d9b8dep-30F,  -0x1.dc54cap-33F};

  static F32x4 fast(F32x4 x) { return select(abs(x) < tiny_bound, broadcast(1.0F), far(x)); }

  // This is the full formula, and `fast` only adds the case of tiny arguments, which cannot occur
  // beyond the fast bound.
  static F32x4 far(F32x4 x) {
    // The step is a whole ln2, so j selects nothing and m alone carries the power of two.
    const auto [r, j, m] = reduce_exp(-(x * x), whole_ln2_f32);
    const F32x4 gaussian = horner(r, exp_series) * signed_scale<20>(m, x);
    const F32x4 t = abs(x) - erfcx_origin;
    const F32x4 erfcx = in_two_chains(t, erfcx_series);
    return erfcx * gaussian + two_where_negative(x);
  }
};

}  // namespace

VmStatus own_zels_sErfc_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<Erfc<Flt32, HighAccuracy>>(src, dst, count);
}

VmStatus own_zels_sErfc_Q5LAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<Erfc<Flt32, LowAccuracy>>(src, dst, count);
}

VmStatus own_zels_sErfc_Q5EPnnn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<Erfc<Flt32, EnhancedPerformance>>(src, dst, count);
}

}  // namespace zelvm
