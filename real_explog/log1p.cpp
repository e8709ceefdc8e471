// ln(1 + x) = k ln2 - ln rcp + ln(1 + r), with r = x s + (s - 1) and s = rcp / 2^k a short number
// near 1 / (1 + x): the rounded sum 1 + x only picks the row. Near zero, where those terms would
// cancel, series take over. Single-precision elements are computed in double precision.
#include "frame/loops.h"
#include "numeric/gather.h"
#include "numeric/log_step.h"
#include "numeric/tables/libm_log_table_256.h"
#include "numeric/tables/libm_rcp_table_256.h"

namespace zelvm {
namespace {

// The methods in order of |x|: x itself, three series, the table, and the table without the 1.
constexpr Flt64 short_series_from = 0x1p-57;
constexpr Flt64 middle_series_from = 0x1p-13;
constexpr Flt64 long_series_from = 0x1p-6;
constexpr Flt64 table_from = 0x1.24p-4;
constexpr Flt64 huge_from = 0x1p55;

constexpr Flt64 shifter = 0x1p32;

// r for w = 1 + x. Its head is a multiple of 2^-20.
HeadTail<F64x2> reduce_sum(F64x2 x) {
  const F64x2 w = 1 + x, s = gather(libm_rcp_table_256, row_below<8>(w)) * inverse_binade(w);
  const auto [x_head, x_tail] = split_by_cutting<21>(x);
  const F64x2 large = x_head * s + (s - 1), small = x_tail * s;
  const F64x2 head = round_by_shifter(large + small, shifter).value;
  return {head, small + (large - head)};
}

// r for w = x.
HeadTail<F64x2> reduce_huge(F64x2 x) {
  const F64x2 rcp = gather(libm_rcp_table_256, row_below<8>(x));
  const auto [m_head, m_tail] = split_by_cutting<21>(significand_of(x));
  return {m_head * rcp - 1, m_tail * rcp};
}

// ln w, given its r. From w = 3 on, a shallower sum of the small terms will do.
template <bool shallow>
F64x2 by_table(F64x2 w, HeadTail<F64x2> r) {
  const auto [head, tail] = gather(libm_log_table_256, row_below<8>(w));
  const F64x2 k = reduce_log(w).k, whole = r.head + r.tail, r2 = whole * whole;
  const F64x2 even = even_terms(r2, ln_row_series), odd = odd_terms(r2, ln_row_series) * whole;
  const F64x2 small = shallow ? (r.tail + (even * r2 + odd * r2)) + (tail + k * short_ln2.tail)
                              : (((even + odd) * r2 + r.tail) + k * short_ln2.tail) + tail;
  return (r.head + (k * short_ln2.head + head)) + small;
}

// x rounded to about 21 bits.
F64x2 rounded_short(F64x2 x) { return x * (shifter + 1) - x * shifter; }

// x + x^2 B, with x^2 and B = -1/2 + x/3 - ... each as a short head and a tail.
F64x2 long_series(F64x2 x) {
  static constexpr Flt64 third_head = 0x1.55555p-2;
  // What -1/2 + third_head x leaves of B, divided by x.
  static constexpr Flt64 rest[] = {
      0x1.5555555453a31p-24, -0x1.ffffffffffffep-3, 0x1.9999999999fc9p-3, -0x1.55555555565f1p-3,
      0x1.24924922ca0f5p-3,  -0x1.fffffff91931ep-4, 0x1.c71c7998fe202p-4, -0x1.9999a57df52ccp-4,
      0x1.74544a220006fp-4,  -0x1.554a46fbcec87p-4, 0x1.3ffb2ac7a39a4p-4, -0x1.29d524f0060ep-4};
  const F64x2 x_head = rounded_short(x), x_tail = x - x_head, x2 = x * x;

  const F64x2 b_large = third_head * x_head - 0.5;
  const F64x2 b_small = third_head * x_tail + in_two_chains_from_z(x, rest);
  const F64x2 b_head = rounded_short(b_large + b_small), b_tail = (b_small - b_head) + b_large;

  const F64x2 square_large = x_head * x_head, square_small = (x + x_head) * x_tail;
  const F64x2 square_head = rounded_short(square_large + square_small);
  const F64x2 square_tail = (square_large - square_head) + square_small;

  return (b_head * square_head + x_head) + (x_tail + (b_tail * x2 + square_tail * b_head));
}

// x - x^2/2 in two parts, and the terms from x^3 on.
F64x2 middle_series(F64x2 x) {
  static constexpr Flt64 rest[] = {
      0x1.5555555555555p-2, -0x1.ffffffffffffcp-3, 0x1.99999999a2b21p-3, -0x1.5555555566ad6p-3,
      0x1.2492478d1d116p-3, -0x1.fffffb94b8a57p-4, 0x1.c756a566ce20dp-4, -0x1.99d9a03a0403ep-4};
  const auto [x_head, x_tail] = split_by_cutting<21>(x);
  const auto [square_head, square_rest] = split_by_cutting<21>(x_head * x_head);
  const F64x2 square_tail = (x + x_head) * x_tail + square_rest, x2 = x * x;
  const F64x2 higher = x2 * in_two_chains_from_z(x, rest);
  return (x_head - 0.5 * square_head) + ((x_tail + higher) - 0.5 * square_tail);
}

F64x2 short_series(F64x2 x) {
  static constexpr Flt64 rest[] = {-0.5, 0x1.5555555555555p-2, -0x1.0000003555556p-2,
                                   0x1.99999a199b4b4p-3};
  return x + in_two_chains_from_z(x, rest) * x;
}

// y, with the lanes that the table does not serve replaced. A method runs only if a lane needs it.
[[gnu::noinline, gnu::flatten]] F64x2 with_other_methods(F64x2 x, F64x2 y) {
  const F64x2 a = abs(x);
  const auto use = [&](auto method, Flt64 first, Flt64 end) {
    const Mask lanes = Mask(a >= first) & Mask(a < end);
    if (any(lanes)) y = select(lanes, method(x), y);
  };
  y = select(a < short_series_from, x, y);
  use(short_series, short_series_from, middle_series_from);
  use(middle_series, middle_series_from, long_series_from);
  use(long_series, long_series_from, table_from);
  use([](F64x2 huge) { return by_table<false>(huge, reduce_huge(huge)); }, huge_from,
      infinity<Flt64>);
  return y;
}

// Any finite x > -1.
F64x2 LOG1P_GEN(F64x2 x, HeadTail<F64x2> r) {
  const F64x2 y = by_table<false>(1 + x, r);
  const Mask tabled = in_range(high_words(abs(x)), high_word(table_from), high_word(huge_from));
  return all(tabled) ? y : with_other_methods(x, y);
}

F64x2 from_two(F64x2 x, HeadTail<F64x2> r) { return by_table<true>(1 + x, r); }

// A vector of elements with the r of each. In single precision they make two vectors of doubles.
template <Scalar T>
struct Reduced;

template <>
struct Reduced<Flt64> {
  F64x2 x;
  HeadTail<F64x2> r;

  static Reduced of(F64x2 x) { return {x, reduce_sum(x)}; }
  F64x2 by(auto method) const { return method(x, r); }
};

template <>
struct Reduced<Flt32> {
  F32x4 x;
  HeadTail<F64x2> low, high;

  static Reduced of(F32x4 x) { return {x, reduce_sum(widen(x)[0]), reduce_sum(widen(x)[1])}; }
  F32x4 by(auto method) const {
    return narrow(method(widen(x)[0], low), method(widen(x)[1], high));
  }
};

template <Scalar T>
struct Log1p {
  using V = Lanes<T>;

  static constexpr Guard guard = Guard::X87Ext53;
  static constexpr int block = 2 * lane_count<V>;
  static constexpr Tail tail = Tail::Together;
  static constexpr const char* report_name = std::same_as<T, Flt32> ? "ksLog1p" : "kdLog1p";

  static Mask in_fast_range(V x) { return Mask(x > -1) & Mask(x < infinity<T>); }
  static Mask is_from_two(V x) {
    return in_range(high_words(x), high_word(T{2}), high_word(T{huge_from}));
  }

  static Reduced<T> prepare(V x) { return Reduced<T>::of(x); }

  static std::array<V, 2> fast_block(const std::array<Reduced<T>, 2>& x) {
    const auto& [first, second] = x;
    if (all(is_from_two(first.x) & is_from_two(second.x)))
      return {first.by(from_two), second.by(from_two)};
    return {first.by(LOG1P_GEN), second.by(LOG1P_GEN)};
  }

  static Gated<V> fallback(V x) { return {prepare(x).by(LOG1P_GEN), in_fast_range(x)}; }

  static Outcome<T> special(T x) {
    if (is_nan(x)) return {quieted(x)};
    if (x == -1) return {-infinity<T>, VmWarnPole};
    if (x < -1) return {default_nan<T>, VmWarnDomain};
    return {infinity<T>};
  }
};

}  // namespace

VmStatus own_zels_sLog1p_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_blocks<Log1p<Flt32>>(src, dst, count);
}

VmStatus own_zels_dLog1p_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_blocks<Log1p<Flt64>>(src, dst, count);
}

}  // namespace zelvm
