// A kernel is a struct of constants and pure functions:
//
//   guard                its Guard
//   block                elements per pass, a whole number of vectors
//   fast(x...)           the vector formula, with one argument for each operand of the function
//   in_fast_range(x...)  the Mask of the lanes that `fast` gets right; where that depends on the
//                        formula's own values, `fast` returns a Gated instead
//   special(x...)        any one element: its value, or an Outcome if it can warn
//   report_name          the name that the hook gets with a warning
//
// Real operands come as F32x4 or F64x2, complex ones as a Complex of those; two results go back as
// a Pair. The formulas may see lanes outside their range. These members are optional:
//
//   prepare(x...)        the first stage of a long formula, perhaps Gated; `fast` takes its result
//   fast_block(x...)     in place of `fast`, on std::arrays of a block's vectors, for a formula
//                        that shares work between them; each last element fills a block by itself
//   fast_last(x...)      the formula of the last elements, where it differs from that of the blocks
//   fallback(x...)       a slower vector formula, perhaps Gated, tried before `special`
//   parts                Parts::Interleaved to get complex elements as they lie in memory
//   tail                 what becomes of the last elements, if not Tail::Fast
//   run                  blocks end at a multiple of this many elements
//   reported_last        a warning whose reports come after the block's others
//
// `special`, `prepare`, `fallback` and `fast_block` are looked for by address, so these cannot be
// templates or overloaded.
#pragma once

#include "frame/arrays.h"

namespace zelvm {

// The elements after the last whole block.
enum class Tail {
  Fast,      // each takes the fast formula if it can
  Special,   // all are treated like a block that has failed
  Together,  // they make a block of their own, filled up with copies
};

namespace detail {

// A kernel's optional members, with their defaults.
template <class K>
struct Options {
  static constexpr Parts parts = [] {
    if constexpr (requires { K::parts; }) return K::parts;
    return Parts::Split;
  }();
  static constexpr Tail tail = [] {
    if constexpr (requires { K::tail; }) return K::tail;
    return Tail::Fast;
  }();
  static constexpr int run = [] {
    if constexpr (requires { K::run; }) return K::run;
    return K::block;
  }();
  static constexpr VmStatus reported_last = []() -> VmStatus {
    if constexpr (requires { K::reported_last; }) return K::reported_last;
    return VmOk;
  }();
};

template <class R>
Gated<R> gated(R y) {
  return {y, all_lanes};
}

template <class R>
Gated<R> gated(Gated<R> y) {
  return y;
}

template <class R>
Gated<R> restricted(Gated<R> y, Mask to) {
  return {y.value, y.valid & to};
}

// A kernel's vector formulas, whichever of them it has, as functions that give a Gated.
template <class K, int vectors>
struct Formulas {
  static constexpr bool staged = requires { &K::prepare; };
  static constexpr bool shares_work = requires { &K::fast_block; };

  static Mask gate(const auto&... x) {
    if constexpr (requires { K::in_fast_range(x...); }) return K::in_fast_range(x...);
    return all_lanes;
  }

  static Mask block_gate(const auto&... x) {
    Mask inside = all_lanes;
    repeat<vectors>([&](int v) { inside = inside & gate(x[v]...); });
    return inside;
  }

  // A formula, Gated or not, on each vector of a block.
  static auto each_vector(auto formula, const auto&... x) {
    Mask valid = all_lanes;
    auto y = generate<vectors>([&](int v) {
      auto one = gated(formula(x[v]...));
      valid = valid & one.valid;
      return one.value;
    });
    return Gated<decltype(y)>{y, valid};
  }

  static auto first_stage(const auto&... x) {
    auto y = each_vector([](const auto&... one) { return K::prepare(one...); }, x...);
    y.valid = y.valid & block_gate(x...);
    return y;
  }

  // Of the prepared vectors, or of the operands if there is only one stage.
  static auto last_stage(const auto&... x) {
    if constexpr (shares_work) {
      return gated(K::fast_block(x...));
    } else {
      return each_vector([](const auto&... one) { return K::fast(one...); }, x...);
    }
  }

  static auto of_block(const auto&... x) {
    if constexpr (staged) {
      auto prepared = first_stage(x...);
      return restricted(last_stage(prepared.value), prepared.valid);
    } else {
      return restricted(last_stage(x...), block_gate(x...));
    }
  }

  static auto of_vector(const auto&... x) {
    if constexpr (shares_work) {
      auto y = of_block(generate<vectors>([&](int) { return x; })...);
      return restricted(gated(y.value[0]), y.valid);
    } else if constexpr (staged) {
      auto prepared = gated(K::prepare(x...));
      return restricted(gated(K::fast(prepared.value)), prepared.valid & gate(x...));
    } else {
      return restricted(gated(K::fast(x...)), gate(x...));
    }
  }

  static auto of_last_vector(const auto&... x) {
    if constexpr (requires { K::fast_last(x...); }) {
      return restricted(gated(K::fast_last(x...)), gate(x...));
    } else {
      return of_vector(x...);
    }
  }
};

}  // namespace detail
}  // namespace zelvm
