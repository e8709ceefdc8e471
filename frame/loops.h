// The loops. They own the argument checks, the guard, the status, the last elements, safety in
// place and the reports. What a kernel brings to them is told in kernel.h.
#pragma once

#include <algorithm>

#include "frame/arrays.h"
#include "frame/guard.h"
#include "frame/kernel.h"

namespace zelvm {

namespace detail {

// What one lane outside the fast range takes with it.
enum class Redo { Block, Lane };

template <class K>
inline constexpr bool can_redo = requires {
  &K::special;
}
|| requires { &K::fallback; };

template <class T>
inline constexpr bool is_outcome = false;

template <class T>
inline constexpr bool is_outcome<Outcome<T>> = true;

template <class Results, class R>
void deliver(const Results& results, Index i, const R& y) {
  if constexpr (is_outcome<R>) {
    results.put_element(i, y.value);
  } else {
    results.put_element(i, y);
  }
}

template <class K, Redo redo, class Call>
class VectorLoop {
 public:
  explicit VectorLoop(Call call) : call_(call) {}

  // The inner loop holds no call, so its constants stay in registers. So do the pointers, because
  // it has its own copy of them, which no store to an array can be thought to change. It copies
  // them from this object, which is made from registers: a copy of the caller's Call in memory
  // would be read with one wide load of narrower stores, which the processor cannot forward.
  [[gnu::flatten]] VmStatus run() {
    Call call = call_;
    const Index end = call.count & -Options<K>::run;
    for (Index i = 0; i < end; i += K::block) {
      if constexpr (F::staged) {
        i = staged_blocks(call, i, end);
      } else {
        while (i < end && try_block(call, i)) i += K::block;
      }
      if (i < end) finish_block(i);
    }
    if (end < call.count) finish_tail(end);
    return status_;
  }

 private:
  static constexpr Parts parts = Options<K>::parts;
  static constexpr int width = Call::template width<parts>;
  static constexpr int vectors = K::block / width;
  static_assert(vectors * width == K::block && K::block <= 32);
  static_assert(std::has_single_bit(unsigned{Options<K>::run}) && Options<K>::run >= K::block);

  using F = Formulas<K, vectors>;

  // Gives f an array of vectors for each operand.
  static auto with_block(const Call& call, Index i, auto f) {
    const auto load_block = [&](const auto& in) {
      return generate<vectors>([&](int v) { return in.template lanes<parts>(i + v * width); });
    };
    return call.with([&](const auto&... in) { return f(load_block(in)...); });
  }

  // Stores the block if all of it is valid, and otherwise nothing.
  static bool store_block(const Call& call, Index i, const auto& y) {
    if (!all(y.valid)) [[unlikely]]
      return false;
    repeat<vectors>([&](int v) { call.results.put_lanes(i + v * width, y.value[v]); });
    return true;
  }

  static bool try_block(const Call& call, Index i) {
    return with_block(call, i, [&](const auto&... x) {
      if (!all(F::block_gate(x...))) [[unlikely]]
        return false;
      return store_block(call, i, F::last_stage(x...));
    });
  }

  // Blocks from i up to the first that fails, a chunk at a time and stage by stage. Two loops with
  // short chains of dependent operations keep the processor busier than one loop with a long one.
  static Index staged_blocks(const Call& call, Index i, Index end) {
    const auto prepare = [](const auto&... x) { return F::first_stage(x...); };
    constexpr int depth = 8;
    decltype(with_block(call, i, prepare).value) chunk[depth];
    for (int n = depth; n == depth;) {
      for (n = 0; n < depth && i + n * K::block < end; ++n) {
        auto y = with_block(call, i + n * K::block, prepare);
        if (!all(y.valid)) [[unlikely]]
          break;
        repeat<vectors>([&](int v) { chunk[n][v] = y.value[v]; });
      }
      for (int k = 0; k < n; ++k, i += K::block) {
        if (!store_block(call, i, F::last_stage(chunk[k]))) return i;
      }
    }
    return i;
  }

  [[gnu::noinline]] void finish_block(Index first) {
    in_block_ = true;
    if constexpr (redo == Redo::Block) {
      rescue(first, K::block);
    } else {
      for (int k = 0; k < K::block; k += width) patch(first + k, width);
    }
    in_block_ = false;
    if constexpr (Options<K>::reported_last != VmOk) {
      for (; postponed_ != 0; postponed_ &= postponed_ - 1) {
        warn(Options<K>::reported_last, first + std::countr_zero(postponed_));
      }
    }
  }

  [[gnu::noinline]] void finish_tail(Index first) {
    const int n = static_cast<int>(call_.count - first);
    if constexpr (Options<K>::tail == Tail::Special) {
      rescue(first, n);
    } else if constexpr (Options<K>::tail == Tail::Together) {
      padded_block(first, n);
    } else {
      // Lanes do not affect each other, so a padded vector gives what each element would get alone.
      constexpr int step = F::shares_work ? 1 : width;
      for (int k = 0; k < n; k += step) patch(first + k, std::min(n - k, step));
    }
  }

  // Fewer elements than a block, filled up with copies of some of them.
  void padded_block(Index first, int n) {
    const auto load_padded = [&](const auto& in) {
      return generate<vectors>([&](int v) {
        const int k = v * width < n ? v * width : 0;
        return in.template lanes<parts>(first + k, std::min(n - k, width));
      });
    };
    const auto attempt = [&](const auto&... x) {
      const auto y = F::of_block(x...);
      if (!all(y.valid)) return false;
      for (int k = 0; k < n; ++k) call_.results.put_lane(first + k, y.value[k / width], k % width);
      return true;
    };
    if (!call_.with([&](const auto&... in) { return attempt(load_padded(in)...); }))
      rescue(first, n);
  }

  // Up to one vector's elements by the fast formula, and those that it misses by `rescue`.
  [[gnu::flatten]] void patch(Index first, int n) {
    const auto formula = [last = !in_block_](const auto&... x) {
      return last ? F::of_last_vector(x...) : F::of_vector(x...);
    };
    apply(formula, first, n, [this](Index i) { rescue(i, 1); });
  }

  // n elements without the fast formula.
  void rescue(Index first, int n) {
    if constexpr (requires { &K::fallback; }) {
      for (int k = 0; k < n; k += width) fall_back(first + k, std::min(n - k, width));
    } else {
      for (int k = 0; k < n; ++k) special(first + k);
    }
  }

  [[gnu::noinline, gnu::flatten]] void fall_back(Index first, int n) {
    apply([](const auto&... x) { return gated(K::fallback(x...)); }, first, n,
          [this](Index i) { special(i); });
  }

  // Results go out one by one, so that in place `otherwise` still finds its element's operands.
  void apply(auto formula, Index first, int n, auto otherwise) {
    const auto y = call_.with(
        [&](const auto&... in) { return formula(in.template lanes<parts>(first, n)...); });
    if (n == width && all(y.valid)) return call_.results.put_lanes(first, y.value);

    constexpr int words = 4 / width;
    const int invalid = word_bits(~y.valid);
    repeat<width>([&](int lane) {
      if (lane >= n) return;
      if ((invalid >> (lane * words)) % (1 << words) == 0) {
        call_.results.put_lane(first + lane, y.value, lane);
      } else {
        otherwise(first + lane);
      }
    });
  }

  [[gnu::noinline]] void special(Index i) {
    if constexpr (requires { &K::special; }) {
      const auto y = call_.with([&](const auto&... in) { return K::special(in.element(i)...); });
      deliver(call_.results, i, y);
      if constexpr (is_outcome<std::remove_const_t<decltype(y)>>) {
        if (y.warning == VmOk) return;
        if (y.warning == Options<K>::reported_last && in_block_) {
          postponed_ |= 1U << (i % K::block);
        } else {
          warn(y.warning, i);
        }
      }
    }
  }

  void warn(VmStatus warning, Index i) {
    status_ = warning;
    call_.report(warning, i, K::report_name);
  }

  Call call_;
  VmStatus status_ = VmOk;
  bool in_block_ = false;
  unsigned postponed_ = 0;  // a bit for each element of the block still to be reported
};

template <class K, class Call>
VmStatus element_loop(Call call) {
  VmStatus status = VmOk;
  for (Index i = 0; i < call.count; ++i) {
    const auto y = call.with([&](const auto&... in) { return K::element(in.element(i)...); });
    deliver(call.results, i, y);
    if constexpr (is_outcome<std::remove_const_t<decltype(y)>>) {
      if (y.warning == VmOk) continue;
      status = y.warning;
      call.report(status, i, K::report_name);
    }
  }
  return status;
}

// Inlined, so that the arguments go from registers to the loop without a detour through memory.
template <Guard form, class Call>
[[gnu::always_inline]] inline VmStatus guarded(Call call, auto loop) {
  if (const VmStatus error = call.check(); error != VmOk) return error;
  const FpEnvGuard<form> guard;
  std::apply([](auto&... in) { (in.fence(), ...); }, call.operands);
  return loop(call);
}

template <class K, Redo redo>
VmStatus by_vectors(auto... arguments) {
  return guarded<K::guard>(call_of(arguments...), []<class Call>(const Call& call) {
    return VectorLoop<K, redo, Call>(call).run();
  });
}

}  // namespace detail

// Each loop takes the exported function's own arguments.

// A block with any lane outside the fast range is redone whole, element by element.
template <class K>
VmStatus by_blocks(auto... arguments) {
  static_assert(detail::can_redo<K>);
  return detail::by_vectors<K, detail::Redo::Block>(arguments...);
}

// Only the lanes outside the fast range are redone.
template <class K>
VmStatus by_lanes(auto... arguments) {
  static_assert(detail::can_redo<K>);
  return detail::by_vectors<K, detail::Redo::Lane>(arguments...);
}

// `fast` is right for every argument: the kernel has no gate and no `special`.
template <class K>
VmStatus by_formula(auto... arguments) {
  constexpr bool has_gate = requires { &K::in_fast_range; };
  static_assert(!has_gate && !detail::can_redo<K>);
  return detail::by_vectors<K, detail::Redo::Lane>(arguments...);
}

// No vector path: `element`, which is like `special`, takes the elements in ascending order.
template <class K>
VmStatus by_elements(auto... arguments) {
  return detail::guarded<K::guard>(call_of(arguments...),
                                   [](const auto& call) { return detail::element_loop<K>(call); });
}

}  // namespace zelvm
