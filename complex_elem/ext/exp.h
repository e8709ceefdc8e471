// e^x = 2^m * 2^(j/256) * e^r, where x = (256m + j) ln2/256 + r and |r| <= ln2/512.
// The table holds 2^(j/256) as head + tail, so only the last addition rounds noticeably.
#pragma once

#include "complex_elem/ext/series.h"
#include "complex_elem/ext/tables/tez_kro_core_expl_table_256.h"

namespace zelvm::ext {

// (e^r - 1 - r) / r^2
inline constexpr Flt80 exp_series[] = {0.5L, 0x1.555555555540527cp-3L, 0x1.555555555541d22p-5L,
                                       0x1.111116887cd7b904p-7L, 0x1.6c16c87372663782p-10L};

struct ReducedExponent {
  int m, j;
  Split r;
};

// The head of r is what `head_of` makes of the rounded remainder; the tail has all the rest.
inline ReducedExponent reduce_by_ln2(Flt80 x, auto head_of) {
  constexpr Flt80 inverse_step = 0x1.71547652b82fep8L;
  // The head has 29 bits, so its multiples are exact.
  constexpr Split step = {0x1.62e42ffp-9L, -0x1.718432a1b0e26p-43L};

  const Flt80 n = nearest_integer(x * inverse_step);
  const Flt80 exact = x - n * step.head;
  const Flt80 correction = n * step.tail;
  const Flt80 head = head_of(exact - correction);
  const int m = (static_cast<int>(n) + 128) >> 8;
  return {m, static_cast<int>(n) - 256 * m, {head, (exact - head) - correction}};
}

// 2^(j/256) for |j| <= 128.
inline Split exp2_fraction(int j) {
  const auto& row = tez_kro_core_expl_table_256[128 + j];
  return {row[0], row[1]};
}

// For |x| < 2^-5.
inline Flt80 exp_near_zero(Flt80 x) {
  constexpr Flt80 quadratic = 0x1.0000000000000002p-1L;
  static constexpr Flt80 cubic[] = {0x1.0000000000aaaaaap-1L, 0x1.5555555556666666p-3L};
  static constexpr Flt80 quintic[] = {0x1.fffffffffffffd28p-2L, 0x1.5555555555555216p-3L,
                                      0x1.55555582d82d85dcp-5L, 0x1.111111381381385p-7L};
  static constexpr Flt80 nonic[] = {0.5L,
                                    0x1.5555555555555556p-3L,
                                    0x1.555555555555e948p-5L,
                                    0x1.111111111111a504p-7L,
                                    0x1.6c16c16aa4e1e462p-10L,
                                    0x1.a01a019e50b4aa42p-13L,
                                    0x1.a01c516ba2868cd6p-16L,
                                    0x1.71e05454b977a8f4p-19L};

  const Flt80 x2 = x * x;
  if (abs(x) >= 0x1p-11L) return (1 + x) + x2 * in_two_chains(x, nonic);
  if (abs(x) >= 0x1p-18L) return (1 + x) + x * in_two_chains_from_z(x, quintic);
  if (abs(x) >= 0x1p-26L) return 1 + (x + (horner(x, cubic) * x) * x);
  return 1 + (x + (quadratic * x) * x);
}

inline Flt80 own_zels_expl_scalar(Flt80 x) {
  constexpr Flt80 overflow_from = 0x1.62e42fefa39ef358p13L;
  constexpr Flt80 zero_from = -0x1.6441888ed38403dp13L;
  if (abs(x) < 0x1p-5L) return exp_near_zero(x);
  if (!(abs(x) < overflow_from)) [[unlikely]] {
    if (is_nan(x)) return x;
    if (x > 0) return infinity80;
    if (x <= zero_from) return 0;
  }

  // 22 bits of r times the table's 32 make an exact product.
  const auto [m, j, r] = reduce_by_ln2(x, [](Flt80 rest) { return split_at<-31>(rest).head; });
  const Flt80 sum = r.head + r.tail;
  const Flt80 r2 = sum * sum;
  const Flt80 higher = odd_terms(r2, exp_series) * sum + horner_slice<2, 2, 2>(r2, exp_series) * r2;
  const Flt80 p = r.tail + r2 * (higher + exp_series[0]);
  const auto [head, tail] = exp2_fraction(j);
  return scaled((head + head * r.head) + (tail + (tail * (r.head + p) + head * p)), m);
}

}  // namespace zelvm::ext
