// plain_loops<export32, export64>(f) makes the loops that the benchmark compares the library with:
// f on each element of arrays like those of the two exports. Complex elements are std::complex, and
// two results are a std::pair.
#pragma once

#include <cmath>
#include <complex>
#include <utility>

#include "tests/support/catalogue.h"

namespace zelvm::test {

// Wraps a functor type F in loops that share one signature on void pointers, so that they can run
// on the same buffers as the library's calls. An export's parameter types pick the overload of
// plain_loop and its element type T; the pointer itself is not called. StandardType maps T to the
// type in which the loop sees the elements.
template <class T>
struct StandardType {
  using type = T;
};

// The loops cast pointers from T to this type, so the class must lay out its parts as std::complex
// does.
template <class T>
requires std::is_class_v<T>
struct StandardType<T> {
  using type = std::complex<decltype(T::re)>;
};

template <class T>
using Standard = typename StandardType<T>::type;

template <class F, class T, class R>
Loop plain_loop(VmStatus (*)(const T*, R*, int)) {
  return [](const void* a, const void*, void* y, void*, int n) -> VmStatus {
    const auto* x = static_cast<const Standard<T>*>(a);
    // F is made anew for each element, so it must be default-constructible and can carry no state
    // between elements.
    for (int i = 0; i < n; ++i) static_cast<Standard<R>*>(y)[i] = F{}(x[i]);
    return VmOk;
  };
}

template <class F, class T>
Loop plain_loop(VmStatus (*)(const T*, const T*, T*, int)) {
  return [](const void* a, const void* b, void* y, void*, int n) -> VmStatus {
    const auto *x1 = static_cast<const Standard<T>*>(a), *x2 = static_cast<const Standard<T>*>(b);
    for (int i = 0; i < n; ++i) static_cast<Standard<T>*>(y)[i] = F{}(x1[i], x2[i]);
    return VmOk;
  };
}

template <class F, class T>
Loop plain_loop(VmStatus (*)(const T*, T*, T*, int)) {
  return [](const void* a, const void*, void* y, void* z, int n) -> VmStatus {
    for (int i = 0; i < n; ++i) {
      const auto [first, second] = F{}(static_cast<const T*>(a)[i]);
      static_cast<T*>(y)[i] = first;
      static_cast<T*>(z)[i] = second;
    }
    return VmOk;
  };
}

template <class F, class T>
Loop plain_loop(VmStatus (*)(const T*, T, T*, int)) {
  // The scalar comes through `b`, and is copied before the loop, so writes through `y` cannot
  // change it.
  return [](const void* a, const void* b, void* y, void*, int n) -> VmStatus {
    const auto* x = static_cast<const Standard<T>*>(a);
    const auto value = *static_cast<const Standard<T>*>(b);
    for (int i = 0; i < n; ++i) static_cast<Standard<T>*>(y)[i] = F{}(x[i], value);
    return VmOk;
  };
}

// The argument serves to deduce F, and its value is dropped.
template <auto export32, auto export64, class F>
PlainLoops plain_loops(F) {
  return {plain_loop<F>(export32), plain_loop<F>(export64)};
}

}  // namespace zelvm::test
