// ln(1 + x) = k ln2 - ln rcp + ln(1 + r), with r = x s + (s - 1) and s = rcp / 2^k a short number
// near 1 / (1 + x): the rounded sum 1 + x only picks the row. Near zero, where those terms would
// cancel, series take over. Single-precision elements are computed in double precision.
#include "frame/loops.h"
#include "real_explog/log_reduction.h"
#include "real_explog/tables/libm_log_table_256.h"
#include "real_explog/tables/libm_rcp_table_256.h"

namespace zelvm {
namespace {

// The methods in order of |x|: x itself, three series, the table, and the table without the 1.
constexpr Flt64 short_series_from = 0x1p-57;
constexpr Flt64 middle_series_from = 0x1p-13;
constexpr Flt64 long_series_from = 0x1p-6;
constexpr Flt64 table_from = 0x1.24p-4;
constexpr Flt64 huge_from = 0x1p55;

constexpr HeadTail<Flt64> ln2 = {0x1.62e42feep-1, 0x1.a39ef35793c76p-33};
// (ln(1 + r) - r) / r^2 within a row.
constexpr Flt64 row_series[] = {-0.5, 0x1.555555554d0dfp-2, -0x1.ffffffffe169dp-3,
                                0x1.999a24cdb6abcp-3, -0x1.5555f7bd1fcd4p-3};
constexpr Flt64 shifter = 0x1p32;

// The head of r is a multiple of 2^-20, or otherwise short.
struct Reduced {
  F64x2 k;
  U64x2 row;
  HeadTail<F64x2> r;
};

Reduced reduce_sum(F64x2 x) {
  const F64x2 sum = 1 + x;
  const U64x2 row = row_below<8>(sum);
  const F64x2 s = gather(libm_rcp_table_256, row) * inverse_binade(sum);
  const auto [x_head, x_tail] = split_by_cutting<21>(x);
  const F64x2 large = x_head * s + (s - 1), small = x_tail * s;
  const F64x2 r_head = round_by_shifter(large + small, shifter).value;
  return {reduce_log(sum).k, row, {r_head, small + (large - r_head)}};
}

Reduced reduce_huge(F64x2 x) {
  const auto [k, m] = reduce_log(x);
  const U64x2 row = row_below<8>(x);
  const F64x2 rcp = gather(libm_rcp_table_256, row);
  const auto [m_head, m_tail] = split_by_cutting<21>(m);
  return {k, row, {m_head * rcp - 1, m_tail * rcp}};
}

F64x2 by_table(const Reduced& x) {
  const auto [head, tail] = gather(libm_log_table_256, x.row);
  const F64x2 r = x.r.head + x.r.tail, r2 = r * r;
  const F64x2 higher = (even_terms(r2, row_series) + odd_terms(r2, row_series) * r) * r2;
  return (x.r.head + (x.k * ln2.head + head)) + (((higher + x.r.tail) + x.k * ln2.tail) + tail);
}

// The same terms in a shallower sum, which x >= 2 can afford.
F64x2 by_table_from_two(F64x2 argument) {
  const Reduced x = reduce_sum(argument);
  const auto [head, tail] = gather(libm_log_table_256, x.row);
  const F64x2 r = x.r.head + x.r.tail, r2 = r * r;
  const F64x2 higher = even_terms(r2, row_series) * r2 + (odd_terms(r2, row_series) * r) * r2;
  return (x.r.head + (head + x.k * ln2.head)) + ((x.r.tail + higher) + (tail + x.k * ln2.tail));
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
  const F64x2 b_small = third_head * x_tail + (x2 * odd_terms(x2, rest) + x * even_terms(x2, rest));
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
  const F64x2 higher = x2 * (x * even_terms(x2, rest) + x2 * odd_terms(x2, rest));
  return (x_head - 0.5 * square_head) + ((x_tail + higher) - 0.5 * square_tail);
}

F64x2 short_series(F64x2 x) {
  static constexpr Flt64 rest[] = {-0.5, 0x1.5555555555555p-2, -0x1.0000003555556p-2,
                                   0x1.99999a199b4b4p-3};
  const F64x2 x2 = x * x;
  return x + (odd_terms(x2, rest) * x2 + even_terms(x2, rest) * x) * x;
}

// Any finite x > -1. A method runs only if some lane needs it.
F64x2 LOG1P_GEN(F64x2 x) {
  const F64x2 a = abs(x);
  const Mask tabled = Mask(a >= table_from) & Mask(a < huge_from);
  F64x2 y = any(tabled) ? by_table(reduce_sum(x)) : x;
  if (all(tabled)) return y;

  y = select(tabled, y, x);
  const auto use = [&](auto method, Flt64 first, Flt64 end) {
    const Mask lanes = Mask(a >= first) & Mask(a < end);
    if (any(lanes)) y = select(lanes, method(x), y);
  };
  use(short_series, short_series_from, middle_series_from);
  use(middle_series, middle_series_from, long_series_from);
  use(long_series, long_series_from, table_from);
  use([](F64x2 huge) { return by_table(reduce_huge(huge)); }, huge_from, infinity<Flt64>);
  return y;
}

template <Scalar T>
struct Log1p {
  using V = Lanes<T>;

  static constexpr Guard guard = Guard::X87Ext53;
  static constexpr int block = 2 * lane_count<V>;
  static constexpr Tail tail = Tail::Together;
  static constexpr const char* report_name = std::same_as<T, Flt32> ? "ksLog1p" : "kdLog1p";

  template <F64x2 formula(F64x2)>
  static V apply(V x) {
    if constexpr (std::same_as<T, Flt32>) {
      return in_double(formula, x);
    } else {
      return formula(x);
    }
  }

  static Mask in_fast_range(V x) {
    return in_range(high_words(x), high_word(T{2}), high_word(T{huge_from}));
  }

  static V fast(V x) { return apply<by_table_from_two>(x); }

  static Gated<V> fallback(V x) { return {apply<LOG1P_GEN>(x), Mask(x > -1) & is_finite(x)}; }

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
