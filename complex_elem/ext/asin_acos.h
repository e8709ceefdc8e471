// Below 1/2, asin x is its series and acos x = pi/2 - asin x. Above, the half angle is back in that
// range: acos |x| = 2 asin sqrt((1 - |x|) / 2).
#pragma once

#include "complex_elem/ext/series.h"
#include "complex_elem/ext/sqrt.h"

namespace zelvm::ext {

// The heads have 31 bits.
inline constexpr Split right_angle = {0x1.921fb544p0L, 0x1.0b4611a62633145cp-34L};
inline constexpr Split straight_angle = {2 * right_angle.head, 2 * right_angle.tail};

inline constexpr Ladder asin_ladder = {
    .rungs = {0x1p-18L, 0x1p-12L},
    .one = 0x1.555555555f155556p-3L,
    .two = {0x1.5555555555551f36p-3L, 0x1.33333449c57d3ep-4L},
    .four = {0x1.555555555555555p-3L, 0x1.333333333346a246p-4L, 0x1.6db6db53a44cb9fep-5L,
             0x1.f1d5a7783ab912fcp-6L},
};

// asin(v)/v - 1 for |v| <= 1/2, given an 11-bit head of v.
inline Split asin_excess(Flt80 v, Flt80 head) {
  static constexpr Flt80 below_quarter[] = {
      0x1.555555555555548ap-15L, 0x1.3333333333333388p-4L, 0x1.6db6db6db6da8984p-5L,
      0x1.f1c71c71c85d731ap-6L,  0x1.6e8ba2e8336ed38cp-6L, 0x1.1c4ec510a47b36cap-6L,
      0x1.c9998c7a30b76bdp-7L,   0x1.7a8925f992cd42ccp-7L, 0x1.3fbb56b43dabade4p-7L,
      0x1.14ea16be9bdf52f6p-7L,  0x1.bab457d7cf22fe78p-8L, 0x1.32214da78943851p-7L};
  static constexpr SplitSeries<18> below_half = {
      .heads = {0x1.554p-3L, 0x1.334p-4L},
      .rest = {0x1.5555555555554d86p-15L, -0x1.99999999996021bap-17L, 0x1.6db6db6db6d8ccbcp-5L,
               0x1.f1c71c71c9251a44p-6L, 0x1.6e8ba2e83f62a8bp-6L, 0x1.1c4ec4ff863c182ap-6L,
               0x1.c9999562bed8a7f6p-7L, 0x1.7a87dd814261ac58p-7L, 0x1.3fd9364a0ba25006p-7L,
               0x1.1329f09967af91d2p-7L, 0x1.db34c89732edd7e4p-8L, 0x1.c1975e4f1fc30b56p-8L,
               0x1.db409a12cbd665aap-9L, 0x1.b36fb1274490aea2p-7L, -0x1.2b87299636fc74c8p-6L,
               0x1.95ae7c45e051e23ep-5L, -0x1.b4c5f776b4586894p-5L, 0x1.4e135756b82a88b6p-5L},
  };
  const EvenPowers p = even_powers(v, head);
  if (abs(v) >= 0.25L) return split_series(p, below_half);
  const Flt80 sixth_head = below_half.heads[0];
  return {p.square.head * sixth_head,
          p.square.tail * sixth_head + in_two_chains_from_z(p.x2(), p.x4(), below_quarter)};
}

// An arcsine as the head of its argument, the exact product of the heads, and the rest.
struct ArcsineTerms {
  Flt80 first, exact, rest;

  Split times(Flt80 factor) const { return {factor * (first + exact), factor * rest}; }
};

inline ArcsineTerms arcsine_terms(Split v) {
  const Flt80 whole = v.head + v.tail;
  const Split f = asin_excess(whole, v.head);
  return {v.head, v.head * f.head, v.tail + (whole * f.tail + v.tail * f.head)};
}

// acos(y) / 2, for 1/2 <= y < 1.
inline ArcsineTerms half_angle(Flt80 y) {
  const Flt80 square = (1 - y) * 0.5L;
  const Flt80 root = own_zels_sqrtl_scalar(square);
  const auto [head, tail] = split_keeping<11>(root);
  return arcsine_terms({head, (tail + (square - head * root) / root) * 0.5L});
}

inline Flt80 angle_less(Split angle, Split part) {
  const Flt80 head = angle.head - part.head;
  return head + (((angle.tail - part.head) - (head - angle.head)) - part.tail);
}

inline Flt80 own_zels_asinl_scalar(Flt80 x) {
  const Flt80 y = abs(x);
  if (y < 0x1p-7L) return odd_ladder(x, asin_ladder);
  if (y < 0.5L) {
    const auto [head, tail] = split_keeping<11>(x);
    const Split f = asin_excess(x, head);
    return f.head * x + (head + (tail + x * f.tail));
  }
  if (y < 1) return negated_if(x < 0, angle_less(right_angle, half_angle(y).times(2)));
  return y > 1 ? domain_error() : x * (pi80 / 2);
}

inline Flt80 own_zels_acosl_scalar(Flt80 x) {
  const Flt80 y = abs(x);
  if (y < asin_ladder.rungs.four_from) {
    return (right_angle.tail - odd_ladder(x, asin_ladder)) + right_angle.head;
  }
  if (y < 0x1p-7L) {
    const auto [head, tail] = split_keeping<31>(x);
    const Flt80 rest = tail + x * in_two_chains_from_z(x * x, asin_ladder.four);
    return (right_angle.tail - rest) + (right_angle.head - head);
  }
  if (y < 0.5L) return angle_less(right_angle, arcsine_terms(split_keeping<11>(x)).times(1));
  if (y < 1) {
    const ArcsineTerms half = half_angle(y);
    if (x < 0) return angle_less(straight_angle, half.times(2));
    const Flt80 head = half.first + half.exact;
    return (head + ((half.rest + half.exact) - (head - half.first))) * 2;
  }
  return y > 1 ? domain_error() : (1 - x) * (pi80 / 2);
}

}  // namespace zelvm::ext
