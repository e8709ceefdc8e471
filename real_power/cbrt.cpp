// x^(1/3) = 2^q (2^k m)^(1/3), by the methods of thirds.h: the polynomial in single precision and
// the table in double precision.
#include "frame/loops.h"
#include "real_power/cbrt_f32.h"
#include "real_power/tables/cbrt_table.h"

namespace zelvm {
namespace {

// With x = 2^(3q + k) m, the polynomial at t = m - 1 gives m^(1/3), the table supplies 2^(k/3) and
// the scale 2^q. For 16 = 2^(3 + 1) * 1, t is 0 and the product is 1 * 2^(1/3) * 2, about 2.52.
F32x4 low_accuracy_cbrt(F32x4 x) {
  // (1 + t)^(1/3) on [0, 1]
  static constexpr Flt32 polynomial[] = {1,
                                         0x1.5554b2p-2F,
                                         -0x1.c6d1a4p-4F,
                                         0x1.f3f56p-5F,
                                         -0x1.35ee1cp-5F,
                                         0x1.5bb9e4p-6F,
                                         -0x1.1321c8p-7F,
                                         0x1.a4fd4ep-10F};
  const auto [q, k] = exponent_thirds(x);
  // The constant term is exactly 1, so a power of two gets no error from the polynomial.
  return (horner(significand_of(x) - 1, polynomial) * gather(third_octaves, k)) *
         thirds_scale<1>(q, x);
}

// ((1 + t)^(1/3) - 1)/t: the binomial series, and a shorter one fitted to the interval.
constexpr Flt64 long_series[] = {1.0 / 3,    -1.0 / 9,      5.0 / 81,      -10.0 / 243,
                                 22.0 / 729, -154.0 / 6561, 374.0 / 19683, -935.0 / 59049};
// The first two coefficients stay next to 1/3 and -1/9; the later ones drift from the binomial
// values to make up for the two terms left out.
constexpr Flt64 short_series[] = {0x1.55555555555f1p-2, -0x1.c71c71c71d347p-4,
                                  0x1.f9add36935873p-5, -0x1.511e8c911a960p-5,
                                  0x1.ee8e4463c649dp-6, -0x1.80b1460624130p-6};

template <const auto& series, TableTail use>
struct Tabled : TableMethod<F64x2, 1, cbrt_table, series, use> {
  static constexpr Guard guard = Guard::MaskAll;
  static constexpr int block = 4;

  // Since (L^3 x)^(1/3) = L x^(1/3), the final factor undoes the lift only while `lifted`
  // multiplies by the cube of `subnormal_lift`.
  static Flt64 special(Flt64 x) {
    // The sum keeps the sign of a zero or an infinity and quiets a signalling NaN.
    if (x == 0 || !is_finite(x)) return x + x;
    return Tabled::of_normal(broadcast(lifted(x)))[0] * (1 / subnormal_lift<Flt64>);
  }
};

}  // namespace

VmStatus own_zels_sCbrt_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_blocks<PolynomialMethod<accurate_cbrt, any_cbrt>>(src, dst, count);
}

VmStatus own_zels_sCbrt_Q5LAynn(const Flt32* src, Flt32* dst, int count) {
  return by_blocks<PolynomialMethod<low_accuracy_cbrt, any_cbrt>>(src, dst, count);
}

VmStatus own_zels_sCbrt_Q5EPnnn(const Flt32* src, Flt32* dst, int count) {
  return by_blocks<PolynomialMethod<quick_cbrt, any_cbrt>>(src, dst, count);
}

VmStatus own_zels_dCbrt_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<Tabled<long_series, TableTail::Added>>(src, dst, count);
}

// Shares the table and `special` with the high-accuracy kernel, but has six terms for eight and
// drops the table's tail.
VmStatus own_zels_dCbrt_Q5LAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<Tabled<short_series, TableTail::Dropped>>(src, dst, count);
}

}  // namespace zelvm
