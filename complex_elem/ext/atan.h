// atan(a/b) = atan c + atan u, where c is the multiple of 1/128 nearest to a/b and
// u = (a - c b) / (b + c a) is at most 1/256. The table has atan c reflected into every octant of
// the upper half plane. Heads of 15 bits make the leading products exact.
#pragma once

#include "complex_elem/ext/series.h"
#include "complex_elem/ext/tables/tez_kro_core_atanl_table_128.h"

namespace zelvm::ext {

inline constexpr Ladder atan_ladder = {
    .rungs = {0x1p-18L, 0x1p-12L},
    .one = -0x1.5555555545555556p-2L,
    .two = {-0x1.555555555554b956p-2L, 0x1.999997750752b25cp-3L},
    .four = {-0x1.555555555555552p-2L, 0x1.99999999993751c6p-3L, -0x1.249248f92b0dd0e6p-3L,
             0x1.c70a43b3b2644758p-4L},
};

// atan u - u
inline Flt80 atan_correction(Flt80 u) { return u * in_two_chains_from_z(u * u, atan_ladder.four); }

// The rows of pi/2 and pi.
inline constexpr int right_angle_row = 256;
inline constexpr int straight_angle_row = 512;

inline Split table_angle(int row) {
  return {tez_kro_core_atanl_table_128[row][0], tez_kro_core_atanl_table_128[row][1]};
}

// The angle of a row plus atan(n/d).
inline Flt80 atan_beyond_row(int row, Split n, Split d) {
  const Reciprocal q = reciprocal_of<split_keeping<15>>(d);
  const Split u = {q.head * n.head, n.tail * q.rounded + q.tail * n.head};
  const Split angle = table_angle(row);
  const auto [head, tail] = split_keeping<31>(u.head + angle.head);
  return (tail + ((u.tail + atan_correction(u.tail + u.head)) + angle.tail)) + head;
}

// For y >= 2^-7.
inline Flt80 atan_of_positive(Flt80 y) {
  if (y >= 0x1p65L) return pi80 / 2;
  if (y >= 0x1p11L) {
    const Flt80 w = -1 / y;
    return pi80 / 2 + (w + w * ((w * w) * horner(w * w, atan_ladder.two)));
  }
  const auto [head, tail] = split_keeping<15>(y);
  const Flt80 j = nearest_integer(128 * (y < 1 ? y : 1 / y));
  const Flt80 c = j / 128;
  if (y < 1) {
    return atan_beyond_row(static_cast<int>(j), split_keeping<15>(y - c), {1 + head * c, tail * c});
  }
  const Flt80 d = split_keeping<15>(head + c).head;
  return atan_beyond_row(right_angle_row - static_cast<int>(j), {head * c - 1, tail * c},
                         {d, tail + ((head - d) + c)});
}

inline Flt80 own_zels_atanl_scalar(Flt80 x) {
  if (is_nan(x)) return x;
  if (abs(x) < 0x1p-7L) return odd_ladder(x, atan_ladder);
  return negated_if(x < 0, atan_of_positive(abs(x)));
}

// A point of the upper half plane, folded into the first octant.
struct FoldedPoint {
  Flt80 small, large;
  bool steep, leftward;

  // The angle is that of the nearest axis, plus or minus atan(small/large).
  int axis_row() const { return steep ? right_angle_row : leftward ? straight_angle_row : 0; }
  bool subtracts() const { return steep != leftward; }
};

inline Flt80 angle_by_table(const FoldedPoint& p) {
  const Flt80 j = nearest_integer(128 * (p.small / p.large));
  const Flt80 c = j * 0x1p-7L;
  const Split a = split_keeping<15>(p.small);
  const Split b = split_keeping<15>(p.large);
  const Split n = {a.head - c * b.head, a.tail - c * b.tail};
  const Reciprocal q = reciprocal_of<split_keeping<15>>({b.head + c * a.head, b.tail + c * a.tail});
  const Split u = {n.head * q.head, q.head * n.tail + q.tail * (n.tail + n.head)};
  const Flt80 rest = u.tail + atan_correction(u.tail + u.head);

  const bool subtracts = p.subtracts();
  const Split angle = table_angle(p.axis_row() + (subtracts ? -1 : 1) * static_cast<int>(j));
  return (angle.head + negated_if(subtracts, u.head)) + (angle.tail + negated_if(subtracts, rest));
}

// For small/large < 2^-12.
inline Flt80 angle_near_axis(const FoldedPoint& p) {
  const Flt80 u = p.small / p.large;
  if (p.axis_row() == 0) {
    const Reciprocal q = reciprocal_of<split_keeping<31>>(split_keeping<31>(p.large));
    return atan_correction(u) + (q.tail + q.head) * p.small;
  }
  const Split axis = table_angle(p.axis_row());
  return (axis.head + negated_if(p.subtracts(), u + atan_correction(u))) + axis.tail;
}

// The angles of points that are very large or small, near an axis or at infinity.
[[gnu::noinline]] inline Flt80 angle_of_any(FoldedPoint p) {
  if (p.small == infinity80) return p.leftward ? 0x1.2d97c7f3321d235p1L : pi80 / 4;
  if (p.large < 0x1p-8191L || p.small >= 0x1p8192L) {
    const Flt80 factor = p.large < 1 ? 0x1p8192L : 0x1p-8192L;
    p.small *= factor;
    p.large *= factor;
  }
  const int gap = fields_of(p.large).exponent() - fields_of(p.small).exponent();
  if (gap > 75 || p.small == 0 || p.large == infinity80) {
    if (p.steep) return pi80 / 2;
    if (p.leftward) return pi80;
    return p.small == 0 ? 0 : p.small / p.large;
  }
  return gap > 12 ? angle_near_axis(p) : angle_by_table(p);
}

// The angle of the point (x, y), in [-pi, pi].
inline Flt80 own_zels_atan2l_scalar(Flt80 y, Flt80 x) {
  const Flt80 a = abs(y);
  const Flt80 b = abs(x);
  const bool steep = a >= b;
  FoldedPoint p = {steep ? b : a, steep ? a : b, steep, x < 0};
  if (p.small * 0x1p12L > p.large && p.small > 0x1p-1000L && p.small < 0x1p1000L) [[likely]]
    return negated_if(y < 0, angle_by_table(p));

  if (is_nan(x) || is_nan(y)) return y * x;
  // The signs of zeros count, and the origin lies on the horizontal axis.
  p.leftward = fields_of(x).negative();
  p.steep = steep && y != 0;
  return negated_if(fields_of(y).negative(), angle_of_any(p));
}

}  // namespace zelvm::ext
