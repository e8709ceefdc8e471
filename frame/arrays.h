// The arrays of one call, as the loops see them: elements or lanes in, elements or lanes out, at
// any alignment.
#pragma once

#include <tuple>

#include "frame/hooks.h"
#include "frame/outcome.h"

namespace zelvm {

using Index = std::ptrdiff_t;

// How complex elements reach a formula: as a Complex of lanes, or as they lie in memory.
enum class Parts { Split, Interleaved };

template <class T>
concept ComplexElement = std::same_as<T, Cplx32> || std::same_as<T, Cplx64>;

// How many elements a formula takes at once.
template <class T, Parts parts>
inline constexpr int width_of = (ComplexElement<T> && parts == Parts::Split ? 32 : 16) / sizeof(T);

// The lanes of elements as they lie in memory, given as 16-byte vectors: raw(0), then raw(1).
template <Parts parts, class T>
auto lanes_of(auto raw) {
  if constexpr (!ComplexElement<T>) {
    return raw(0);
  } else {
    using V = Lanes<decltype(T::re)>;
    const V low = raw(0);
    if constexpr (parts == Parts::Interleaved) {
      return low;
    } else if constexpr (std::same_as<T, Cplx32>) {
      const V high = raw(1);
      return Complex<V>{shuffle<0, 2, 4, 6>(low, high), shuffle<1, 3, 5, 7>(low, high)};
    } else {
      const V high = raw(1);
      return Complex<V>{shuffle<0, 2>(low, high), shuffle<1, 3>(low, high)};
    }
  }
}

// The vectors that hold elements of type T as they lie in memory.
template <class T>
struct Raw {
  using type = Lanes<T>;
};

template <ComplexElement T>
struct Raw<T> {
  using type = Lanes<decltype(T::re)>;
};

template <class T>
using RawLanes = typename Raw<T>::type;

template <Parts parts, class T>
auto load_lanes(const T* from) {
  return lanes_of<parts, T>(
      [from](int v) { return load<RawLanes<T>>(from + v * (16 / sizeof(T))); });
}

// The same from elements anywhere, element k of raw vector v at(v * 16 / sizeof(T) + k).
template <Parts parts, class T>
auto gather_lanes(auto at) {
  using V = RawLanes<T>;
  return lanes_of<parts, T>([at](int v) {
    constexpr int per_vector = 16 / sizeof(T);
    const int k = v * per_vector;
    if constexpr (per_vector == 4) {
      return load_each(at(k), at(k + 1), at(k + 2), at(k + 3));
    } else if constexpr (per_vector == 2) {
      return as<V>(load_each(at(k), at(k + 1)));
    } else {
      return load<V>(at(k));
    }
  });
}

template <Vector V>
void store_lanes(void* to, V y) {
  store(to, y);
}

inline void store_lanes(Cplx32* to, Complex<F32x4> z) {
  store(to, shuffle<0, 4, 1, 5>(z.re, z.im));
  store(to + 2, shuffle<2, 6, 3, 7>(z.re, z.im));
}

inline void store_lanes(Cplx64* to, Complex<F64x2> z) {
  store(to, shuffle<0, 2>(z.re, z.im));
  store(to + 1, shuffle<1, 3>(z.re, z.im));
}

template <class T>
struct Source {
  const T* base;

  bool is_null() const { return base == nullptr; }
  void fence() {}
  T element(Index i) const { return load<T>(base + i); }

  template <Parts parts>
  auto lanes(Index i) const {
    return load_lanes<parts>(base + i);
  }

  // Only n elements are read; the first fills the other lanes.
  template <Parts parts>
  auto lanes(Index i, int n) const {
    if (n == width_of<T, parts>) return lanes<parts>(i);
    return gather_lanes<parts, T>([at = base + i, n](int k) { return at + (k < n ? k : 0); });
  }
};

// One part of each complex element, as a real operand of a function of two that never warns.
template <class Z, bool imaginary>
struct PartSource : Source<Z> {
  static auto part(const auto& z) { return imaginary ? z.im : z.re; }

  auto element(Index i) const { return part(Source<Z>::element(i)); }

  template <Parts>
  auto lanes(auto... where) const {
    return part(Source<Z>::template lanes<Parts::Split>(where...));
  }
};

template <ComplexElement Z>
PartSource<Z, false> real_parts(const Z* src) {
  return {{src}};
}

template <ComplexElement Z>
PartSource<Z, true> imaginary_parts(const Z* src) {
  return {{src}};
}

// An operand passed by value, which is the same for every element.
template <class T>
struct Constant {
  T value;

  bool is_null() const { return false; }
  // Keeps work on the value from being moved ahead of this point, and so out of the guard.
  void fence() { asm volatile("" : "+m"(value)); }
  T element(Index) const { return value; }

  template <Parts parts>
  auto lanes(Index, int = 0) const {
    return broadcast(value);
  }
};

template <class T>
struct Destination {
  T* base;

  bool is_null() const { return base == nullptr; }
  Pair<T*> bases() const { return {base, base}; }
  void put_element(Index i, const T& y) const { store(base + i, y); }
  void put_lanes(Index i, const auto& y) const { store_lanes(base + i, y); }

  void put_lane(Index i, const auto& y, int lane) const {
    if constexpr (Vector<std::remove_cvref_t<decltype(y)>> && !ComplexElement<T>) {
      put_element(i, y[lane]);
    } else {
      T elements[sizeof y / sizeof(T)];
      store_lanes(elements, y);
      put_element(i, elements[lane]);
    }
  }
};

template <class T>
struct TwoDestinations {
  Destination<T> first, second;

  bool is_null() const { return first.is_null() || second.is_null(); }
  Pair<T*> bases() const { return {first.base, second.base}; }

  void put_element(Index i, const Pair<T>& y) const {
    first.put_element(i, y.first);
    second.put_element(i, y.second);
  }

  void put_lanes(Index i, const Pair<Lanes<T>>& y) const {
    first.put_lanes(i, y.first);
    second.put_lanes(i, y.second);
  }

  void put_lane(Index i, const Pair<Lanes<T>>& y, int lane) const {
    first.put_lane(i, y.first, lane);
    second.put_lane(i, y.second, lane);
  }
};

// T is the element type of the sources.
template <class T, class Results, class... Operands>
struct Call {
  std::tuple<Operands...> operands;
  Results results;
  Index count;

  template <Parts parts>
  static constexpr int width = width_of<T, parts>;

  VmStatus check() const {
    if (count <= 0) return VmErrLength;
    const bool null = with([](const auto&... in) { return (in.is_null() || ...); });
    return null || results.is_null() ? VmErrNullPointer : VmOk;
  }

  auto with(auto f) const { return std::apply(f, operands); }

  void report(VmStatus code, Index i, const char* name) const {
    const T* src1 = std::get<0>(operands).base;
    const T* src2 = src1;
    if constexpr (requires { std::get<sizeof...(Operands) - 1>(operands).base; }) {
      src2 = std::get<sizeof...(Operands) - 1>(operands).base;
    }
    constexpr auto hook = std::get<ErrorHook<T>*>(
        std::tuple{&own_zels_sError, &own_zels_dError, &own_zels_cError, &own_zels_zError});
    const auto [dst1, dst2] = results.bases();
    hook(code, static_cast<int>(i), src1, src2, dst1, dst2, name);
  }
};

// The four argument lists that exported functions have.
template <class T, class R>
auto call_of(const T* src, R* dst, int count) {
  return Call<T, Destination<R>, Source<T>>{{Source<T>{src}}, {dst}, count};
}

template <class T>
auto call_of(const T* src1, const T* src2, T* dst, int count) {
  return Call<T, Destination<T>, Source<T>, Source<T>>{{{src1}, {src2}}, {dst}, count};
}

template <class T>
auto call_of(const T* src, T* dst1, T* dst2, int count) {
  return Call<T, TwoDestinations<T>, Source<T>>{{Source<T>{src}}, {{dst1}, {dst2}}, count};
}

template <class T>
auto call_of(const T* src, T value, T* dst, int count) {
  return Call<T, Destination<T>, Source<T>, Constant<T>>{{{src}, {value}}, {dst}, count};
}

// A function of complex elements, as one of their two parts.
template <class Z, bool a, bool b, class T>
auto call_of(PartSource<Z, a> first, PartSource<Z, b> second, T* dst, int count) {
  return Call<T, Destination<T>, PartSource<Z, a>, PartSource<Z, b>>{{first, second}, {dst}, count};
}

}  // namespace zelvm
