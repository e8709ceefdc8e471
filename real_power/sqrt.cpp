// The square root as x * (1/sqrt(x)), and x^(3/2), both from the core of reciprocal_root.h. At high
// accuracy x^(3/2) = m^2 (1/sqrt(x)) P^2, where x = m P with m in [1, 2); the other classes take
// sqrt(x) x or sqrt(x)^3, with the square root of the next better class.
#include "frame/loops.h"
#include "real_power/reciprocal_root.h"

namespace zelvm {
namespace {

// The cases that the two functions have in common. K supplies `fast` and `subnormal`.
template <class K, class T>
Outcome<T> sqrt_scalar(T x) {
  if (is_nan(x)) return {quieted(x)};
  if (is_zero(x)) return {x};
  if (is_negative(x)) return {default_nan<T>, VmWarnDomain};
  if (is_infinite(x)) return {x};
  return {is_subnormal(x) ? K::subnormal(broadcast(x))[0] : K::fast(broadcast(x))[0]};
}

template <class T, Lanes<T> root(Lanes<T>), int elements, Guard form = Guard::MaskAll>
struct Sqrt {
  using V = Lanes<T>;
  static constexpr Guard guard = form;
  static constexpr int block = elements;
  static constexpr const char* report_name = std::same_as<T, Flt32> ? "ksSqrt" : "kdSqrt";

  static Mask in_fast_range(V x) { return is_zero_or_positive_normal(x); }
  static V fast(V x) { return root(x); }
  static Outcome<T> special(T x) { return sqrt_scalar<Sqrt>(x); }

  static V subnormal(V x) {
    constexpr T scale = std::same_as<T, Flt32> ? 0x1p13 : 0x1p27;
    return root(x * (scale * scale)) * (1 / scale);
  }
};

// For the largest x the square of the seed is subnormal.
constexpr Guard squaring_guard = Guard::MaskAll | Guard::GradualUnderflow;

struct AccurateDoubleSqrt : Sqrt<Flt64, accurate_sqrt, 4, squaring_guard> {
  static Outcome<Flt64> special(Flt64 x) { return sqrt_scalar<AccurateDoubleSqrt>(x); }

  // Only the reciprocal root needs the scaled argument.
  static F64x2 subnormal(F64x2 x) {
    const F64x2 raised = x * 0x1p54;
    return refine(root_seed(raised), split_for_root(raised)).times(x, split_for_root(x)) * 0x1p27;
  }
};

template <class T, Lanes<T> power(Lanes<T>), int elements, Guard form = Guard::MaskAll>
struct Pow3o2 {
  using V = Lanes<T>;
  static constexpr Guard guard = form;
  static constexpr int block = elements;
  static constexpr Tail tail = Tail::Special;
  static constexpr const char* report_name = std::same_as<T, Flt32> ? "ksPow3o2" : "kdPow3o2";

  static Mask in_fast_range(V x) { return is_zero_or_positive_normal(x); }
  static V fast(V x) { return power(x); }
  static Outcome<T> special(T x) { return sqrt_scalar<Pow3o2>(x); }

  // The power lies as surely below the least subnormal as the square does.
  static V subnormal(V x) { return x * x; }
};

// The seed and the head of m are so short that r head^2, the bulk of the result, is exact.
template <int seed_bits, int head_bits, class V>
V square_over_root(V x) {
  const auto [r, q] =
      refine(finite_at_zero(x, root_seed<seed_bits>(x)), split_by_cutting<head_bits>(x));
  const V m = significand_of(x);
  const V p = leading_bits<1>(x);
  const auto [head, tail] = split_by_cutting<head_bits>(m);
  const V small = (((q * r) * m) * m + (r * m) * tail) + (tail * head) * r;
  return ((small + r * (head * head)) * p) * p;
}

template <class V>
V root_times_x(V x) {
  return accurate_sqrt(x) * x;
}

template <auto root, class V>
V cubed(V x) {
  const V s = root(x);
  return (s * s) * s;
}

}  // namespace

VmStatus own_zels_sSqrt_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<Sqrt<Flt32, accurate_sqrt, 8, squaring_guard>>(src, dst, count);
}

VmStatus own_zels_sSqrt_Q5LAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<Sqrt<Flt32, newton_sqrt, 16>>(src, dst, count);
}

VmStatus own_zels_sSqrt_Q5EPnnn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<Sqrt<Flt32, estimated_sqrt, 8>>(src, dst, count);
}

VmStatus own_zels_dSqrt_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<AccurateDoubleSqrt>(src, dst, count);
}

VmStatus own_zels_dSqrt_Q5LAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<Sqrt<Flt64, series_sqrt<4>, 8, squaring_guard>>(src, dst, count);
}

VmStatus own_zels_dSqrt_Q5EPnnn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<Sqrt<Flt64, series_sqrt<2>, 8, squaring_guard>>(src, dst, count);
}

VmStatus own_zels_sPow3o2_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_blocks<Pow3o2<Flt32, square_over_root<8, 8>, 8>>(src, dst, count);
}

VmStatus own_zels_sPow3o2_Q5LAynn(const Flt32* src, Flt32* dst, int count) {
  return by_blocks<Pow3o2<Flt32, root_times_x, 8>>(src, dst, count);
}

VmStatus own_zels_sPow3o2_Q5EPnnn(const Flt32* src, Flt32* dst, int count) {
  // With some processors' estimates the least normal result comes out just below that number.
  constexpr Guard guard = Guard::MaskAll | Guard::GradualUnderflow;
  return by_blocks<Pow3o2<Flt32, cubed<newton_sqrt>, 16, guard>>(src, dst, count);
}

VmStatus own_zels_dPow3o2_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_blocks<Pow3o2<Flt64, square_over_root<11, 21>, 4>>(src, dst, count);
}

VmStatus own_zels_dPow3o2_Q5LAynn(const Flt64* src, Flt64* dst, int count) {
  return by_blocks<Pow3o2<Flt64, root_times_x, 4>>(src, dst, count);
}

VmStatus own_zels_dPow3o2_Q5EPnnn(const Flt64* src, Flt64* dst, int count) {
  return by_blocks<Pow3o2<Flt64, cubed<series_sqrt<4>>, 8>>(src, dst, count);
}

}  // namespace zelvm
