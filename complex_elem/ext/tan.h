// With |x| = n pi/4 + r and n even, tan |x| is tan r or -cot r. Then r = a + s, where a is a
// multiple of pi/64, and with T = tan a, G = -cot a and t = tan s from a series,
//   tan r = T - (T - G) t / (t + G),   -cot r = G + (T - G) t / (t + T).
#pragma once

#include "complex_elem/ext/sin_cos.h"
#include "complex_elem/ext/tables/tanl_table_64.h"

namespace zelvm::ext {

inline constexpr Ladder tan_ladder = {
    .rungs = {0x1p-19L, 0x1p-12L},
    .one = 0x1.5555555556666888p-2L,
    .two = {0x1.5555555555554e6cp-2L, 0x1.1111117f98d6ba34p-3L},
    .four = {0x1.5555555555555556p-2L, 0x1.1111111111111112p-3L, 0x1.ba1ba1ba1b46f5aap-5L,
             0x1.664f5aa9c95c82bap-6L},
};

// tan(s)/s - 1, for |s| < pi/64.
inline Flt80 tan_excess(Flt80 s2) {
  static constexpr Flt80 c[] = {0x1.5555555555555556p-2L, 0x1.1111111111111378p-3L,
                                0x1.ba1ba1ba1aebd04ep-5L, 0x1.664f488c94b7db0ap-6L,
                                0x1.226df7f28a070186p-7L, 0x1.d8359bf46ef903eep-9L};
  return in_two_chains_from_z(s2, c);
}

inline Flt80 tan_near_zero(Split r) {
  const Flt80 whole = r.tail + r.head;
  const Flt80 excess = tan_excess(whole * whole);
  const auto [sum, error] = ordered_sum(r.head, r.head * excess);
  return sum + (error + (r.tail + r.tail * excess));
}

inline Flt80 minus_cot_near_zero(Split r) {
  // (1/r - cot r) / r
  static constexpr Flt80 c[] = {0x1.5555555555555556p-2L,  0x1.6c16c16c16c16c18p-6L,
                                0x1.1566abc01155fac6p-9L,  0x1.bbd779337f552468p-13L,
                                0x1.66a8ee053de8e126p-16L, 0x1.22b6d9d5bd83c6eap-19L};
  const Flt80 whole = r.tail + r.head;
  const Flt80 q = -1 / whole;
  const Flt80 r2 = r.head * r.head + r.tail * (r.head + whole);
  const Flt80 v = r2 * odd_terms(r2 * r2, c) * whole + even_terms(r2 * r2, c) * whole;
  return (v + q * (q * r.head + (r.tail * q + 1))) + q;
}

// TT is T, GG is G and TG is T - G.
struct TangentRow {
  Split TT, GG, TG;
};

inline Flt80 tan_of_sum(const TangentRow& a, Split s) {
  const Flt80 excess = tan_excess((s.tail + s.head) * (s.tail + s.head));
  const Flt80 high = s.head + s.head * excess;
  const Flt80 low = s.tail + s.tail * excess;
  const Flt80 t_head = split_keeping<15>(high + low).head;
  const Split t = {t_head, low + (high - t_head)};

  const Split n = {a.TG.head * t.head, a.TG.head * t.tail + (t.tail + t.head) * a.TG.tail};
  const Split d = {t.head + a.GG.head, t.tail + a.GG.tail};
  const Flt80 q = -1 / (d.tail + d.head);
  const Flt80 q_error = (d.head * q + (d.tail * q + 1)) * q;
  return (((n.head + n.tail) * q_error + q * n.tail) + a.TT.tail) + (q * n.head + a.TT.head);
}

inline Flt80 minus_cot_of_sum(const TangentRow& a, Split s) {
  const Flt80 whole = s.tail + s.head;
  const Flt80 excess = tan_excess(s.head * s.head + s.tail * (s.head + whole));
  const Split t = {s.head, s.tail + excess * whole};

  const Split n =
      ordered_sum(a.TG.head * t.head, a.TG.head * t.tail + (t.head + t.tail) * a.TG.tail);
  const Split d = {t.head + a.TT.head, t.tail + a.TT.tail};
  const Flt80 q = 1 / (d.tail + d.head);
  const Flt80 q_excess = (d.head * q + (d.tail * q - 1)) * q;
  return (q - q_excess) * (n.tail + n.head) + (a.GG.tail + a.GG.head);
}

// For y >= 2^-10.
inline Flt80 tan_of_positive(Flt80 y) {
  constexpr Flt80 steps_per_radian = 0x1.45f306dc9c882a54p4L;
  const auto [n, r] = in_first_octant(y) ? Octants{0, split_keeping<15>(y)} : reduce_by_pi4(y);
  const bool cotangent = (n & 2) != 0;
  const int k = static_cast<int>((r.tail + r.head) * steps_per_radian);
  if (k == 0) return cotangent ? minus_cot_near_zero(r) : tan_near_zero(r);

  const auto& row = tanl_table_64[17 + k];
  const TangentRow a = {{row[0], row[1]}, {row[2], row[3]}, {row[4], row[5]}};
  const Split s = {r.head - k * (pi_by_4.head / 16), r.tail - k * (pi_by_4.tail / 16)};
  return cotangent ? minus_cot_of_sum(a, s) : tan_of_sum(a, s);
}

inline Flt80 own_zels_tanl_scalar(Flt80 x) {
  if (!is_finite(x)) return no_angle(x);
  if (abs(x) < 0x1p-10L) return odd_ladder(x, tan_ladder);
  return negated_if(x < 0, tan_of_positive(abs(x)));
}

}  // namespace zelvm::ext
