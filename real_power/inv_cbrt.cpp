// x^(-1/3), by the methods of thirds.h. Double precision uses the table. Single precision divides
// the negated exponent by three, so that the cube root's factors serve: with |x| = 2^-(3q + k) m,
// |x|^(-1/3) = 2^q 2^(k/3) m^(-1/3).
#include "frame/loops.h"
#include "real_power/tables/inv_cbrt_table.h"
#include "real_power/thirds.h"

namespace zelvm {
namespace {

enum class Nan { Quieted, Unchanged };

template <class T>
Outcome<T> inv_cbrt_of_rare(T x, Lanes<T> of_normal(Lanes<T>), Nan nan) {
  if (is_nan(x)) return {nan == Nan::Quieted ? quieted(x) : x};
  if (is_infinite(x)) return {sign_of(x)};
  if (x == 0) return {copy_sign(infinity<T>, x), VmWarnPole};
  return {of_normal(broadcast(lifted(x)))[0] * subnormal_lift<T>};
}

template <F32x4 formula(F32x4), Nan nan>
struct Single {
  static constexpr Guard guard = Guard::MaskAll;
  static constexpr int block = 8;
  static constexpr char report_name[] = "ksInvCbrt";

  static Mask in_fast_range(F32x4 x) { return is_normal_number(x); }
  static F32x4 fast(F32x4 x) { return formula(x); }
  static Outcome<Flt32> special(Flt32 x) { return inv_cbrt_of_rare(x, fast, nan); }
};

Thirds<F32x4> negated_exponent_thirds(F32x4 x) {
  return divide_by_three<F32x4>(2 * Format<Flt32>::bias - exponent_field(x));
}

// m^(-1/3) on [1, 2], at high accuracy and at enhanced performance.
constexpr Flt64 polynomial[] = {0x1.06875c4b4938fp1,  -0x1.72244182a44c4p1,  0x1.02f6503f2b5c3p2,
                                -0x1.f77bd2a84c7a9p1, 0x1.4da6802f9b5a3p1,   -0x1.28ba6ac8d2726p0,
                                0x1.5365a036decd4p-2, -0x1.c3bf3ea4a9829p-5, 0x1.0a2ab3c7b388fp-8};
constexpr Flt32 quartic[] = {0x1.abe756p0F, -0x1.2d3228p0F, 0x1.65c24p-1F, -0x1.c7a4eap-3F,
                             0x1.d73a6ap-6F};

F32x4 high_accuracy(F32x4 x) {
  const auto [q, k] = negated_exponent_thirds(x);
  return wide_mantissa_power(significand_of(x), k, polynomial) * thirds_scale<1>(q, x);
}

F32x4 seed(F32x4 x) {
  const auto [q, k] = negated_exponent_thirds(x);
  return horner(significand_of(x), quartic) * (thirds_scale<1>(q, x) * gather(third_octaves, k));
}

// One Newton step for y^-3 = |x|. The sign goes in last, so that both signs round alike.
F32x4 refined_seed(F32x4 x) {
  constexpr Flt32 third = 0x1.555556p-2F;
  const F32x4 a = abs(x), y = seed(a);
  return or_sign(y - (((y * y) * a) * y - 1) * (y * third), sign_of(x));
}

// ((1 + t)^(-1/3) - 1)/t
constexpr Flt64 series[] = {-0x1.5555555555555p-2, 0x1.c71c71c71c71cp-3,  -0x1.61f9add3c0ca3p-3,
                            0x1.26fabb85d0196p-3,  -0x1.ff4c33f90ef5fp-4, 0x1.c67c9dd3d11bbp-4,
                            -0x1.9b33ca7a65562p-4, 0x1.791d4f50a7b47p-4};

struct Double : TableMethod<F64x2, -1, inv_cbrt_table, series> {
  static constexpr Guard guard = Guard::MaskAll;
  static constexpr int block = 4;
  static constexpr char report_name[] = "kdInvCbrt";

  static Outcome<Flt64> special(Flt64 x) { return inv_cbrt_of_rare(x, of_normal, Nan::Quieted); }
};

}  // namespace

VmStatus own_zels_sInvCbrt_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<Single<high_accuracy, Nan::Quieted>>(src, dst, count);
}

VmStatus own_zels_sInvCbrt_Q5LAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<Single<refined_seed, Nan::Unchanged>>(src, dst, count);
}

VmStatus own_zels_sInvCbrt_Q5EPnnn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<Single<seed, Nan::Unchanged>>(src, dst, count);
}

VmStatus own_zels_dInvCbrt_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<Double>(src, dst, count);
}

}  // namespace zelvm
