// |x|^(2/3) = 4^q (2^k m)^(2/3), by the methods of thirds.h. The lower single-precision classes use
// a polynomial or square the cube root; the others use the table.
#include "frame/loops.h"
#include "real_power/cbrt_f32.h"
#include "real_power/tables/cut_reciprocals_f32.h"
#include "real_power/tables/pow2o3_table.h"
#include "real_power/tables/pow2o3_table_f32.h"

namespace zelvm {
namespace {

// Raises magnitudes to the power 2/3, either by squaring a cube root, by one polynomial over the
// whole significand, or by a table with a short series. Normal arguments take the vector formula
// of the chosen method. Zeros, subnormals, infinities and NaNs go to the squared any_cbrt in the
// polynomial methods and to pow2o3_cout_rare in the table methods. No path reports a warning,
// since the power is defined for both signs and at zero.
template <F32x4 root(F32x4)>
F32x4 squared(F32x4 x) {
  const F32x4 c = root(x);
  // The square removes the root's sign, so -8 gives (-2)^2 = 4. It also doubles the root's
  // relative error.
  return c * c;
}

F32x4 by_polynomial(F32x4 x) {
  // (1 + t)^(2/3) on [0, 1], and 2^(2k/3)
  static constexpr Flt32 polynomial[] = {1,
                                         0x1.555514p-1F,
                                         -0x1.c6ec12p-4F,
                                         0x1.9114dap-5F,
                                         -0x1.b80f0ap-6F,
                                         0x1.cc6c82p-7F,
                                         -0x1.5f1cdap-8F,
                                         0x1.07e984p-10F};
  static constexpr Flt32 factor[] = {1, 0x1.965feap0F, 0x1.428a3p1F};
  // The exponent splits as 3q + k with k from 0 to 2, which indexes factor. For x = 32 the
  // exponent is 5, so q = 1, k = 2 and m = 1; the polynomial gives 1, and 2.52 * 4 = 10.08.
  const auto [q, k] = exponent_thirds(x);
  return (horner(significand_of(x) - 1, polynomial) * gather(factor, k)) * thirds_scale<2>(q, x);
}

// ((1 + t)^(2/3) - 1)/t: the binomial series, and those of the classes.
template <class T>
constexpr T binomial[] = {T{2} / 3,    T{-1} / 9,     T{4} / 81,      T{-7} / 243,
                          T{14} / 729, T{-91} / 6561, T{208} / 19683, T{-494} / 59049};
constexpr Flt32 single_series[] = {0x1.555556p-1F, -0x1.c72292p-4F, 0x1.949ec6p-5F};
constexpr Flt64 high_series[] = {
    0x1.5555555555555p-1, -0x1.c71c71c71cd70p-4, 0x1.948b0fcd71f02p-5, -0x1.d7f791d664b46p-6,
    0x1.3aa50b1954e55p-6, -0x1.c69d9bf1d426fp-7, 0x1.5a6eaa3effaf7p-7};
constexpr Flt64 low_series[] = {0x1.5555555555555p-1, -0x1.c71c71c71d521p-4,
                                0x1.948b0fa0ac59dp-5, -0x1.d7f79165bafafp-6,
                                0x1.3ab53150873bcp-6, -0x1.c6a85e62359abp-7};
// These are the first three binomial coefficients themselves; the shorter the series, the larger
// the error where t is largest.
constexpr Flt64 quick_series[] = {2.0 / 3, -1.0 / 9, 4.0 / 81};

// Subnormals get the binomial series to full precision in every class.
template <const auto& table, class T>
T pow2o3_cout_rare(T x) {
  // The square already has the right limits: +0 for either zero, +infinity for either infinity,
  // and a NaN stays a NaN.
  if (x == 0 || !is_finite(x)) return x * x;

  constexpr bool single = std::same_as<T, Flt32>;
  // The argument is raised by 2^99, which makes the least subnormals of both formats normal:
  // 2^-149 becomes 2^-50 and 2^-1074 becomes 2^-975. Since 99 is a multiple of three, k stays as
  // it was and q alone has to be lowered again, by 33.
  constexpr int lift = 33;  // in thirds of the exponent
  const Lanes<T> u = broadcast(x * power_of_two<T>(3 * lift));
  const auto [q, k] = exponent_thirds(u);
  const auto [j, offset] = interval_of(u);
  // The rows come in three runs of 32, one run for each k, with j choosing the row inside the run.
  const auto [reciprocal, head, tail] = table[32 * k[0] + j[0]];
  const T t = offset[0] * (single ? T{cut_reciprocals_f32[j[0]]} : reciprocal);
  constexpr int terms = single ? 4 : 8;
  // rise is (1 + t)^(2/3) - 1. Leaving out the 1 keeps the low bits of a small t.
  const T rise = t * horner_slice<0, terms>(t, binomial<T>);
  // The small terms are summed before they meet head, so that little is lost in rounding. For
  // 2^-149, q - lift is -17 - 33 = -50 and k is 1, which gives 2^(2/3) * 4^-50, about 2^-99.3 and
  // so normal.
  return (head + (tail + rise * head)) * thirds_scale<2>(q - lift, u)[0];
}

// Too short a formula to gain from the loop's two stages.
struct TabledSingle {
  using Method = TableMethod<F32x4, 2, pow2o3_table_f32, single_series>;
  static constexpr Guard guard = Guard::MaskSimd;
  static constexpr int block = 16;

  static Mask in_fast_range(F32x4 x) { return is_normal_number(x); }
  static F32x4 fast(F32x4 x) { return Method::of_normal(x); }
  static Flt32 special(Flt32 x) { return pow2o3_cout_rare<pow2o3_table_f32>(x); }
};

// The accuracy classes differ in the series and in whether the table's tail is added; the table
// and the path for rare arguments are common to them.
template <const auto& series, TableTail use>
struct TabledDouble : TableMethod<F64x2, 2, pow2o3_table, series, use> {
  static constexpr Guard guard = Guard::MaskSimd;
  static constexpr int block = 4;

  static Flt64 special(Flt64 x) { return pow2o3_cout_rare<pow2o3_table>(x); }
};

}  // namespace

VmStatus own_zels_sPow2o3_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<TabledSingle>(src, dst, count);
}

VmStatus own_zels_sPow2o3_Q5LAynn(const Flt32* src, Flt32* dst, int count) {
  // Normal arguments take the polynomial; the fallback squares the high-accuracy cube root, which
  // also handles zeros, subnormals, infinities and NaNs.
  return by_blocks<PolynomialMethod<by_polynomial, squared<any_cbrt>>>(src, dst, count);
}

VmStatus own_zels_sPow2o3_Q5EPnnn(const Flt32* src, Flt32* dst, int count) {
  return by_blocks<PolynomialMethod<squared<quick_cbrt>, squared<any_cbrt>>>(src, dst, count);
}

VmStatus own_zels_dPow2o3_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<TabledDouble<high_series, TableTail::Added>>(src, dst, count);
}

VmStatus own_zels_dPow2o3_Q5LAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<TabledDouble<low_series, TableTail::Dropped>>(src, dst, count);
}

VmStatus own_zels_dPow2o3_Q5EPnnn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<TabledDouble<quick_series, TableTail::Dropped>>(src, dst, count);
}

}  // namespace zelvm
