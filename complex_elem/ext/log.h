// ln(2^e m) = e ln2 - ln c + ln(1 + u), where c is a short reciprocal of m from a table and
// u = m c - 1 is below 2^-8. Near 1 those terms would cancel, and a series takes over.
#pragma once

#include "complex_elem/ext/series.h"
#include "complex_elem/ext/tables/tez_kro_core_logl_table_256.h"
#include "numeric/tables/libm_rcp_table_256.h"

namespace zelvm::ext {

// -ln c in two parts.
using LogTable = Flt64[256][2];

// ln(2^exponent m), where m has the binade's fraction and a head short enough to multiply c
// exactly.
inline Flt80 log_core(Binade binade, Split m, const LogTable& table) {
  // (ln(1 + u) - u) / u^2
  static constexpr Flt80 p[] = {-0x1.0000000000000082p-1L, 0x1.55555555555557d4p-2L,
                                -0x1.ffffffffdfcdca5cp-3L, 0x1.9999999968f2c292p-3L,
                                -0x1.5555f7bcd787bdbap-3L, 0x1.2492fd977e254448p-3L};
  const auto i = static_cast<int>(binade.fraction >> 55);
  const Flt80 c = libm_rcp_table_256[i];
  const Flt80 head = m.head * c - 1;
  const Flt80 tail = m.tail * c;
  const Flt80 u = head + tail;
  const Flt80 linear = (tail + table[i][1]) + (head + table[i][0]);
  return ((u * u) * in_two_chains(u, p) + linear) + binade.exponent * ln2_f80;
}

// ln(w.head + w.tail), away from 1.
inline Flt80 log_of_sum(Split w, const LogTable& table = tez_kro_core_logl_table_256) {
  const Binade binade = binade_of(w.head + w.tail);
  const int n = -binade.exponent;
  return log_core(binade, {scaled(w.head, n), scaled(w.tail, n)}, table);
}

// ln x, away from 1.
inline Flt80 log_by_table(Flt80 x) {
  const Binade binade = binade_of(x);
  return log_core(binade, split_at<-31>(scaled(x, -binade.exponent)), tez_kro_core_logl_table_256);
}

// ln(1 + t) = t + t (-t/2 + t^2/3 - ...), and the lists below begin with the tails of those two
// coefficients.
inline constexpr Flt80 third_head = 0x1.554p-2L;

// For -2^-5 <= t <= 2^-4, or a little more.
inline Flt80 log_near_one(Flt80 t) {
  static constexpr Flt80 rest[] = {
      -0x1.3e51d45a5befcc8cp-75L, 0x1.5555555555555b8cp-14L, -0x1.ffffffffffffffd4p-3L,
      0x1.999999999999846cp-3L,   -0x1.5555555555571eaap-3L, 0x1.2492492493494188p-3L,
      -0x1.fffffffffe146e2ap-4L,  0x1.c71c71bb782ea9ep-4L,   -0x1.9999990207afc0dcp-4L,
      0x1.745d3439d023a60ap-4L,   -0x1.5558579c2467163p-4L,  0x1.3b0c445af4c91588p-4L,
      -0x1.20668a14a313ac6p-4L,   0x1.b47d6e7e4a137b6ep-5L};
  const auto [head, tail] = split_keeping<11>(t);
  const Split square = even_powers(t, head).square;
  const Flt80 a = -0.5L * head + third_head * square.head;
  const Flt80 b = -0.5L * tail + (third_head * square.tail +
                                  in_two_chains_from_z(t, square.head + square.tail, rest));
  const Flt80 sum = head + head * a;
  return sum + (((((a + b) * tail + b * head) + tail) + head * a) + (head - sum));
}

// For |x| < 2^-4.
inline Flt80 log1p_near_zero(Flt80 x) {
  static constexpr Flt80 cubic[] = {-0x1.0000000000002p-1L, 0x1.555555555555a222p-2L};
  static constexpr Flt80 quintic[] = {-0x1.ffffffffffffffcap-2L, 0x1.55555555555554dep-2L,
                                      -0x1.0000000d5555554p-2L, 0x1.999999b99a71dbaap-3L};
  static constexpr Flt80 rest[] = {
      -0x1.e6aad7dbe68e7036p-71L, 0x1.5555555555555c16p-14L, -0x1.fffffffffffffb9p-3L,
      0x1.99999999999989b6p-3L,   -0x1.555555555585354cp-3L, 0x1.2492492492bc7b0ap-3L,
      -0x1.fffffffe3849dcep-4L,   0x1.c71c71c3ddee51acp-4L,  -0x1.99999df2af3dc356p-4L,
      0x1.745d1daa7ba836f8p-4L,   -0x1.554fa61d6f1e8654p-4L, 0x1.3b0cab2c5d37f06ap-4L,
      -0x1.2859e38e0d431cd2p-4L,  0x1.151a2f107dd7ff5cp-4L};
  if (abs(x) < 0x1p-14L) {
    if (abs(x) >= 0x1p-25L) return x + in_two_chains_from_z(x, quintic) * x;
    if (abs(x) >= 0x1p-38L) return x + (horner(x, cubic) * x) * x;
    return x + (-0.5L * x) * x;
  }
  const auto [head, tail] = split_keeping<11>(x);
  const Split square = even_powers(x, head).square;
  const Flt80 x2 = square.head + square.tail;
  const Flt80 a = -0.5L * head + third_head * square.head;
  const Flt80 b = ((-0.5L * tail + x2 * odd_terms(x2, rest)) + even_terms(x2, rest) * x) +
                  third_head * square.tail;
  const auto [sum, error] = ordered_sum(head, head * a);
  return (((x * b + a * tail) + tail) + error) + sum;
}

// The logarithm of anything but a positive finite number.
inline Flt80 log_of_special(Flt80 x) {
  if (x == 0) return pole(-1);
  return x < 0 ? domain_error() : x;
}

inline Flt80 own_zels_logl_scalar(Flt80 x) {
  // (ln(1 + t) - t) / t^2
  static constexpr Flt80 shortest[] = {-0.5L, 0x1.5555555555582aa4p-2L, -0x1.ffffffff80095d14p-3L,
                                       0x1.999599a4befdf354p-3L};
  if (!(x > 0 && x < infinity80)) [[unlikely]]
    return log_of_special(x);
  if (x >= 0x1.1002p0L || x < 0x1.fp-1L) return log_by_table(x);

  const Flt80 t = x - 1;
  if (t >= 0x1p-15L || t < -0x1p-16L) return log_near_one(t);
  return t + (t * t) * in_two_chains(t, shortest);
}

inline Flt80 own_zels_log1pl_scalar(Flt80 x) {
  if (abs(x) < 0x1p-4L) return log1p_near_zero(x);
  if (x > -0.5L && x < 0x1p32L) {
    const auto [head, tail] = split_keeping<15>(x);
    return log_of_sum({head + 1, tail});
  }
  if (!(x > -1 && x < infinity80)) return log_of_special(x + 1);
  // 1 + x is exact, or x itself.
  if (x < 0 || x >= 0x1p74L) return log_by_table(x + 1);
  const auto [head, tail] = split_keeping<39>(x);
  return log_of_sum({head, tail + 1});
}

}  // namespace zelvm::ext
