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

// Where the destination is the first source, the array is cut as for aligned stores: a peel of p
// elements, passes of whole vectors up to e, and (in single precision) groups of four up to g. The
// passes take the second source first when it is not aligned at p, and the groups always do. Sums
// and products do not care which operand comes first, except which of two NaNs survives.
struct Stretches {
  Index p = 0, e = 0, g = 0;
  bool swapped = false;
};

// The offset of an address within its 16 bytes.
int misalignment(const void* p) {
  return static_cast<int>(reinterpret_cast<std::uintptr_t>(p) % 16);
}

Stretches stretches(const Flt32* dst, const Flt32* src2, int count) {
  constexpr int pass = 32;
  const int r = misalignment(dst);
  const int p = r == 0 ? 0 : (16 - r) / 4;
  if (count < pass || r % 4 != 0 || count < p + pass) return {};
  const int e = count - (count - p) % pass;
  return {p, e, e + (count - e) / 4 * 4, misalignment(src2 + p) != 0};
}

Stretches stretches(const Flt64* dst, const Flt64* src2, int count) {
  constexpr int pass = 8;
  const int r = misalignment(dst);
  const int p = r == 8 ? 1 : 0;
  if (count <= 6 || overlap(src2, dst, count) || r % 8 != 0 || count < p + pass) return {};
  const int e = count - (count - p) % pass;
  return {p, e, e, misalignment(src2 + p) != 0};
}

template <class Operation, class T>
VmStatus in_place(Operation, T* dst, const T* src2, int count) {
  using K = Arithmetic<T, Operation>;
  constexpr auto reversed = [](auto a, auto b) { return Operation{}(b, a); };
  using Reversed = Arithmetic<T, decltype(reversed)>;
  const Stretches s = stretches(dst, src2, count);
  if (s.g == 0) return ascending(Operation{}, dst, count, dst, src2);
  return detail::guarded<K::guard>(call_of(dst, src2, dst, count), [&](const auto& call) {
    const auto run = [&]<class L>(L, Index first, Index end) {
      if (first == end) return;
      const auto part = call_of(call.results.base + first, src2 + first, call.results.base + first,
                                static_cast<int>(end - first));
      detail::VectorLoop<L, detail::Redo::Lane, decltype(part)>(part).run();
    };
    run(K{}, 0, s.p);
    s.swapped ? run(Reversed{}, s.p, s.e) : run(K{}, s.p, s.e);
    run(Reversed{}, s.e, s.g);
    run(K{}, s.g, count);
    return VmOk;
  });
}

// Sums and products in place over the first source; see `stretches`.
template <class Operation, class T>
VmStatus commutative(Operation, const T* src1, const T* src2, T* dst, int count) {
  if (src1 == dst && dst != nullptr && src2 != nullptr)
    return in_place(Operation{}, dst, src2, count);
  return ascending(Operation{}, dst, count, src1, src2);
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
  return commutative(sum, src1, src2, dst, count);
}

VmStatus own_zels_dAdd_Q5HAynn(const Flt64* src1, const Flt64* src2, Flt64* dst, int count) {
  return commutative(sum, src1, src2, dst, count);
}

VmStatus own_zels_sSub_Q5HAynn(const Flt32* src1, const Flt32* src2, Flt32* dst, int count) {
  return ascending(difference, dst, count, src1, src2);
}

VmStatus own_zels_dSub_Q5HAynn(const Flt64* src1, const Flt64* src2, Flt64* dst, int count) {
  return ascending(difference, dst, count, src1, src2);
}

VmStatus own_zels_sMul_Q5HAynn(const Flt32* src1, const Flt32* src2, Flt32* dst, int count) {
  return commutative(product, src1, src2, dst, count);
}

VmStatus own_zels_dMul_Q5HAynn(const Flt64* src1, const Flt64* src2, Flt64* dst, int count) {
  return commutative(product, src1, src2, dst, count);
}

VmStatus own_zels_sSqr_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return ascending(square, dst, count, src);
}

VmStatus own_zels_dSqr_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return ascending(square, dst, count, src);
}

}  // namespace zelvm
