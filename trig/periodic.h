// What the kernels of Sin, Cos, SinCos, CIS and Tan share. All of them must round to nearest: other
// modes pick a multiple that leaves the remainder outside its polynomial's range.
#pragma once

#include "frame/loops.h"
#include "numeric/quadrant.h"
#include "trig/scalar_cores.h"

namespace zelvm {

// An element outside the fast range goes through one of the scalar cores.
template <class T, auto core>
struct Periodic {
  static T rounded(Flt64 y) { return static_cast<T>(y); }
  static Pair<T> rounded(Pair<Flt64> y) { return {rounded(y.first), rounded(y.second)}; }

  static Outcome<decltype(rounded(core(0)))> special(T x) {
    return {rounded(core(Flt64{x})), is_infinite(x) ? VmWarnDomain : VmOk};
  }
};

// A string literal as a template argument.
template <std::size_t size>
struct ReportName {
  char text[size];

  constexpr ReportName(const char (&literal)[size]) {
    for (std::size_t i = 0; i < size; ++i) text[i] = literal[i];
  }
};

// These kernels come from a few templates, but nearly each reports under a name of its own.
template <class Kernel, ReportName name>
struct Named : Kernel {
  static constexpr const char* report_name = name.text;
};

// cos x + i sin x from a SinCos kernel. It never warns.
template <class T, class SinCos>
struct Cis : SinCos {
  using V = Lanes<T>;

  template <class Z>
  static Z on_circle(auto sin_cos) {
    return {sin_cos.second, sin_cos.first};
  }

  static auto fast(const auto& x) { return on_circle<Complex<V>>(SinCos::fast(x)); }

  // Only if SinCos has one.
  template <class K = SinCos>
  static auto fast_last(V x) -> decltype(K::fast_last(x), Complex<V>{}) {
    return on_circle<Complex<V>>(K::fast_last(x));
  }

  static auto special(T x) { return on_circle<Cplx<T>>(SinCos::special(x).value); }
};

}  // namespace zelvm
