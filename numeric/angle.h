// The angle of a point (x, y), for Atan2, Arg and the complex logarithm. The reduction of
// atan_reduction.h leaves that of (|x|, |y|) as a known angle plus atan t. Their sum r becomes r or
// pi - r by the sign of x, and takes the sign of y.
#pragma once

#include "numeric/atan_reduction.h"

namespace zelvm {

// base + atan t, in lanes or as heads and tails.
template <class Number>
struct Angle {
  Number base, t;
};

template <Vector V>
V in_quadrant(V r, V y, V x, RealOf<V> half_turn = pi<V>) {
  return or_sign(xor_sign(r, sign_of(x)) + only_where(is_negative(x), broadcast(half_turn)),
                 sign_of(y));
}

// In working precision, with |t| <= 1.

// atan t / t in powers of t^2, to two accuracies.
inline constexpr Flt32 long_atan_series_f32[] = {1,
                                                 -0x1.555492p-2F,
                                                 0x1.996f3ep-3F,
                                                 -0x1.22c3fp-3F,
                                                 0x1.b2c8e8p-4F,
                                                 -0x1.30ec52p-4F,
                                                 0x1.578708p-5F,
                                                 -0x1.fe4c62p-7F,
                                                 0x1.64598p-9F};
inline constexpr Flt32 short_atan_series_f32[] = {0x1.ffe28ap-1F, -0x1.4d5146p-2F, 0x1.3c9036p-3F,
                                                  -0x1.64904p-5F};

inline F32x4 true_quotient(F32x4 n, F32x4 d) { return n / d; }
inline F32x4 estimated_quotient(F32x4 n, F32x4 d) { return n * refined_reciprocal(d); }

// y and x are positive, and `steep` where y is the larger.
template <Vector V>
Angle<V> by_octants(Mask steep, V y, V x, auto divide) {
  const auto [rise, run] = folded(steep, y, x);
  return {only_where(steep, broadcast(half_pi<V>)), divide(rise, run)};
}

template <Vector V, Coefficients List>
V angle_of(V y, V x, const Angle<V>& r, const List& series) {
  return in_quadrant(in_two_chains(r.t * r.t, series) * r.t + r.base, y, x);
}

// To high accuracy, with five centres, and with t as head and tail but no division.

// With d R = 1 - e, 1/d = R (1 + e) (1 + e^2) nearly.
inline HeadTail<F32x4> quotient(F32x4 n, F32x4 d) {
  const auto rough = widen(reciprocal_estimate(d));
  const auto [low, high] = generate<2>([&](int half) {
    const F64x2 product = rough[half] * widen(d)[half];
    const F64x2 one_plus_e = 2 - product;
    const F64x2 one_plus_e2 = product * product + (one_plus_e - product);
    return split_by_cutting<24>(((one_plus_e2 * one_plus_e) * rough[half]) * widen(n)[half]);
  });
  return {narrow(low.head, high.head), narrow(low.tail, high.tail)};
}

// With d R = 1 + e, 1/d = R (1 - e + e^2 - ...). The products of the heads with R are exact.
inline HeadTail<F64x2> quotient(HeadTail<F64x2> n, HeadTail<F64x2> d) {
  static constexpr Flt64 geometric[] = {-1, 1, -1, 1, -1, 1};
  const F64x2 rough = rough_reciprocal(d.head);
  const F64x2 e = (d.head * rough - 1) + d.tail * rough;
  const F64x2 correction = (horner(e, geometric) * e) * rough;
  return {rough * n.head, (correction * n.head + correction * n.tail) + rough * n.tail};
}

// y and x are positive.
inline Angle<HeadTail<F32x4>> by_five_centres(F32x4 y, F32x4 x) {
  static constexpr Flt32 bounds[] = {0.375F, 0x1.70a3d8p-1F, 1.75F, 2.6875F};
  static constexpr Flt32 centres[][3] = {{0, 0, 0},
                                         {0.5F, 0x1.dac67p-2F, 0x1.586edp-28F},
                                         {1, 0x1.921fbp-1F, 0x1.5110bp-23F},
                                         {2, 0x1.1b6e2p0F, -0x1.b451p-22F},
                                         {1, 0x1.921fbp0F, 0x1.5110bp-22F}};
  const auto centre = centre_among(
      centres, {y >= x * bounds[0], y >= x * bounds[1], y >= x * bounds[2], y > x * bounds[3]});
  const auto [rise, run] = centre.reduce(y, x);
  return {centre.angle, quotient(rise, run)};
}

// `rest` is atan t - t. The tail of pi joins the small terms ahead of the reflection.
template <Vector V>
V angle_in_parts(V y, V x, const Angle<HeadTail<V>>& r, V rest, HeadTail<RealOf<V>> half_turn) {
  const V small = (r.t.tail + r.base.tail) - only_where(is_negative(x), broadcast(half_turn.tail));
  return in_quadrant(((rest + small) + r.t.head) + r.base.head, y, x, half_turn.head);
}

inline F32x4 angle_of(F32x4 y, F32x4 x, const Angle<HeadTail<F32x4>>& r) {
  static constexpr HeadTail<Flt32> half_turn = {0x1.921fcp1F, -0x1.5777a6p-20F};
  // (atan t - t) / t^3
  static constexpr Flt32 series[] = {-0x1.5554d8p-2F, 0x1.995476p-3F, -0x1.1e9c9cp-3F,
                                     0x1.5c2652p-4F};
  const F32x4 t = r.t.head;  // it has all 24 bits
  return angle_in_parts(y, x, r, in_two_chains_from_z(t * t, series) * t, half_turn);
}

inline F64x2 angle_of(F64x2 y, F64x2 x, const Angle<HeadTail<F64x2>>& r) {
  static constexpr HeadTail<Flt64> half_turn = {pi<Flt64>, 0x1.1a64p-53};
  // (atan t - t) / t^3
  static constexpr Flt64 series[] = {
      -0x1.5555555555552p-2, 0x1.9999999998f43p-3, -0x1.2492492441a21p-3, 0x1.c71c719f99f96p-4,
      -0x1.745d119677a4fp-4, 0x1.3b132b731e73ap-4, -0x1.1108d326c68edp-4, 0x1.e12f1edf7c393p-5,
      -0x1.a9e755ca13d23p-5, 0x1.6ad5558fe19c9p-5, -0x1.04cd71f92185ep-5, 0x1.be4fbe6733718p-7};
  const F64x2 t = r.t.tail + r.t.head;
  return angle_in_parts(y, x, r, in_two_chains_from_z(t * t, series) * t, half_turn);
}

}  // namespace zelvm
