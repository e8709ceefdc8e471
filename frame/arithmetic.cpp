// Real Abs, Add, Sub, Mul and Sqr: one IEEE operation for each element.
#include "frame/loops.h"
#include "numeric/bits.h"

namespace zelvm {
namespace {

constexpr auto sum = [](auto a, auto b) { return sum_in_order(a, b); };
constexpr auto difference = [](auto a, auto b) { return a - b; };
constexpr auto product = [](auto a, auto b) { return product_in_order(a, b); };
constexpr auto square = [](auto x) { return x * x; };

template <class T, class Operation>
struct Arithmetic {
  static constexpr Guard guard = Guard::MaskSimd;
  static constexpr int block = 8 * lane_count<Lanes<T>>;

  static Lanes<T> fast(auto... x) { return Operation{}(x...); }
  static T element(auto... x) { return fast(broadcast(x)...)[0]; }
};

// Whether the arrays share elements without being the same array.
template <class T>
bool overlap(const T* src, const T* dst, int count) {
  const auto a = reinterpret_cast<std::uintptr_t>(src);
  const auto b = reinterpret_cast<std::uintptr_t>(dst);
  return a != b && (a < b ? b - a : a - b) / sizeof(T) < static_cast<unsigned>(count);
}

// Overlapping arrays get the results of a plain ascending loop.
template <class Operation, class T>
VmStatus ascending(Operation, T* dst, int count, const auto*... src) {
  using K = Arithmetic<T, Operation>;
  if ((overlap(src, dst, count) || ...)) return by_elements<K>(src..., dst, count);
  return by_formula<K>(src..., dst, count);
}

// x times 1 with the sign of x. Unlike clearing the sign bit this is arithmetic: it quiets a NaN
// and leaves its sign, and it obeys the caller's flush modes.
template <class T>
struct Abs {
  using V = Lanes<T>;
  static constexpr Guard guard = Guard::FlagsOnly;
  static constexpr int block = 8 * lane_count<V>;

  static V fast(V x) { return x * or_sign(splat<V>(1), sign_of(x)); }
};

}  // namespace

VmStatus own_zels_sAbs_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_formula<Abs<Flt32>>(src, dst, count);
}

VmStatus own_zels_dAbs_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_formula<Abs<Flt64>>(src, dst, count);
}

VmStatus own_zels_sAdd_Q5HAynn(const Flt32* src1, const Flt32* src2, Flt32* dst, int count) {
  return ascending(sum, dst, count, src1, src2);
}

VmStatus own_zels_dAdd_Q5HAynn(const Flt64* src1, const Flt64* src2, Flt64* dst, int count) {
  return ascending(sum, dst, count, src1, src2);
}

VmStatus own_zels_sSub_Q5HAynn(const Flt32* src1, const Flt32* src2, Flt32* dst, int count) {
  return ascending(difference, dst, count, src1, src2);
}

VmStatus own_zels_dSub_Q5HAynn(const Flt64* src1, const Flt64* src2, Flt64* dst, int count) {
  return ascending(difference, dst, count, src1, src2);
}

VmStatus own_zels_sMul_Q5HAynn(const Flt32* src1, const Flt32* src2, Flt32* dst, int count) {
  return ascending(product, dst, count, src1, src2);
}

VmStatus own_zels_dMul_Q5HAynn(const Flt64* src1, const Flt64* src2, Flt64* dst, int count) {
  return ascending(product, dst, count, src1, src2);
}

VmStatus own_zels_sSqr_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return ascending(square, dst, count, src);
}

VmStatus own_zels_dSqr_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return ascending(square, dst, count, src);
}

}  // namespace zelvm
