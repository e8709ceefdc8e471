// asinh x and acosh x are ln(x + sqrt(x^2 +- 1)), and atanh x = ln((1 + x) / (1 - x)) / 2, with the
// logarithm's argument carried as head + tail. Near the zero of each function a series takes over.
#pragma once

#include "complex_elem/ext/log.h"
#include "complex_elem/ext/sqrt.h"
#include "complex_elem/ext/tables/tez_kro_core_log_table_256.h"

namespace zelvm::ext {

// Computes asinh, acosh and atanh, through a logarithm wherever its argument is away from 1. asinh
// and acosh meet in log_of_root_sum, where a unit of 1 or -1 tells them apart, while atanh builds
// its own quotient. Near a zero of the function, ladders and split series replace the logarithm;
// for acosh that zero is at x = 1, so its series runs in t = x - 1. The entry points deal with
// infinities, NaN and arguments outside the domain before the logarithm is reached, since
// log_of_root_sum does not test for them.
inline constexpr Ladder atanh_ladder = {
    .rungs = {0x1p-18L, 0x1p-12L},
    .one = 0x1.5555555562255556p-2L,
    .two = {0x1.55555555555502c8p-2L, 0x1.99999b50e2bfc8dcp-3L},
    .four = {0x1.555555555555554cp-2L, 0x1.9999999999be2914p-3L, 0x1.2492490b0cca518ep-3L,
             0x1.c72b015f85cec54ap-4L},
};

inline constexpr Ladder asinh_ladder = {
    .rungs = {0x1p-18L, 0x1p-12L},
    .one = -0x1.5555555549d0369ep-3L,
    .two = {-0x1.55555555555503e8p-3L, 0x1.333331f333344c48p-4L},
    .four = {-0x1.5555555555555544p-3L, 0x1.33333333330e6e8p-4L, -0x1.6db6db493a22537cp-5L,
             0x1.f1b66874c6e631dp-6L},
};

// For |x| < 1/4.
inline constexpr SplitSeries<12> atanh_series = {
    .heads = {0x1.554p-2L, 0x1.998p-3L},
    .rest = {0x1.55555555555550bap-14L, 0x1.9999999999b22462p-15L, 0x1.2492492492474d12p-3L,
             0x1.c71c71c71ede57aep-4L, 0x1.745d1744d821f7a2p-4L, 0x1.3b13b17c40263672p-4L,
             0x1.111105913ece7944p-4L, 0x1.e1e4ab3c384f58b8p-5L, 0x1.aeed16dde4f26768p-5L,
             0x1.8969b16fb15806b6p-5L, 0x1.45e6066d068e95e4p-5L, 0x1.e33f82604a0b934ep-5L},
};

// For |x| < 1/2.
inline constexpr SplitSeries<20> asinh_series = {
    .heads = {-0x1.554p-3L, 0x1.334p-4L},
    .rest = {-0x1.55555555555549e8p-15L, -0x1.9999999999b42332p-17L, -0x1.6db6db6db6daf9bep-5L,
             0x1.f1c71c71c6f4cc18p-6L,   -0x1.6e8ba2e8b56cacf2p-6L,  0x1.1c4ec4ebe1b162a6p-6L,
             -0x1.c999998a7656db5ap-7L,  0x1.7a8786b216729984p-7L,   -0x1.3fde475bf9ab7364p-7L,
             0x1.12eee505f6414bb8p-7L,   -0x1.df3699588d4bad18p-8L,  0x1.a6657e77ee18414ep-8L,
             -0x1.7784e24eaebe67eap-8L,  0x1.4eeda6ff40e572fep-8L,   -0x1.27b2c644dd3a8ep-8L,
             0x1.f529353dcfa21706p-9L,   -0x1.80a1d58b6ec2373ep-9L,  0x1.e6b48dd2b789034p-10L,
             -0x1.b478f143dc215dd6p-11L, 0x1.93fadf5f940cb2acp-13L},
};

// x + c0 x^3 + c1 x^5 + ...
template <int head_bits, int terms>
Flt80 odd_split_series(Flt80 x, const SplitSeries<terms>& c) {
  // Callers ask for 10 or 11 bits. The fourth power of such a head takes at most 44, which leaves
  // room in 64 for the short leading coefficients.
  const auto [head, tail] = split_keeping<head_bits>(x);
  const Split f = split_series(even_powers(x, head), c);
  return ((f.tail * x + tail) + head) + x * f.head;
}

// The root with a Newton step as its tail.
inline Split corrected_sqrt(Flt80 x) {
  const Flt80 root = own_zels_sqrtl_scalar(x);
  // The step divides by the root, so x must not be zero. acosh answers x = 1 before it would get
  // here with t = 0.
  return {root, (x - root * root) / root / 2};
}

// ln(y + sqrt(y^2 + unit)) for a unit of 1 or -1. The root approaches y as y grows, and from
// `twice_from` on it is y.
template <int unit>
Flt80 log_of_root_sum(Flt80 y, Flt80 twice_from, const LogTable& table) {
  if (y < 32) {
    const auto [head, tail] = split_at<-11>(y);
    // y^2 + unit is head^2 + unit plus (y + head) * tail. Below 32 the head has at most 16 bits,
    // so its square is exact.
    const Split root = corrected_sqrt((head * head + unit) + (y + head) * tail);
    return log_of_sum({head + root.head, tail + root.tail}, table);
  }
  if (y >= twice_from) {
    // This is ln(2y), with the doubling done in the exponent because 2 * y could overflow near the
    // top of the range. The part of the sum that is dropped is about 1 / (4 y^2): 2^-78 for asinh
    // at 2^38, 2^-70 for acosh at 2^34.
    const auto [exponent, fraction] = binade_of(y);
    return log_core({exponent + 1, fraction}, split_at<-11>(scaled(y, -exponent)), table);
  }
  // The sum is 2y + unit / (itself), so a rough value of it gives a fine one.
  const Flt80 radicand = unit > 0 ? y * y + 1 : (y + 1) * (y - 1);
  // An error in rough hardly matters, since unit / rough is itself about 1 / (4 y^2) of the sum.
  // At y = 2^18, 2y is off by 2^-38 of its value, which moves the sum by 2^-76.
  const Flt80 rough = y < 0x1p11L   ? own_zels_sqrtl_scalar(radicand) + y
                      : y < 0x1p18L ? 2 * y + unit / (2 * y)
                                    : 2 * y;
  const auto [head, tail] = split_keeping<31>(2 * y);
  return log_of_sum({head, tail + unit / rough}, table);
}

inline Flt80 own_zels_asinhl_scalar(Flt80 x) {
  if (!is_finite(x)) return x;
  if (abs(x) < 0x1p-7L) return odd_ladder(x, asinh_ladder);
  if (abs(x) < 0.5L) return odd_split_series<10>(x, asinh_series);
  // log_core reads c from libm_rcp_table_256 whichever table is passed, so a table given here must
  // hold -ln c for those same 256 entries.
  return negated_if(x < 0, log_of_root_sum<1>(abs(x), 0x1p38L, tez_kro_core_log_table_256));
}

// acosh(1 + t) = sqrt(2t) (1 + c0 t + c1 t^2 + ...), for 0 < t < 1/4.
inline Flt80 acosh_near_one(Flt80 t) {
  static constexpr Flt80 shortest[] = {-0x1.5555555555555556p-4L,  0x1.33333333333323f8p-6L,
                                       -0x1.6db6db6db5469134p-8L,  0x1.f1c71c59d37a7b8ap-10L,
                                       -0x1.6e8b3b15602da3bep-11L, 0x1.1b5f02c83fb77a18p-12L};
  // These heads are rounded away from zero, as -0x1.556p-4 is for -1/12, so the tails that open
  // the list below have the opposite sign.
  static constexpr SplitSeries<14> c = {
      .heads = {-0x1.556p-4L, 0x1.334p-6L},
      .rest = {0x1.55555555555577c4p-17L, -0x1.9999999999dca376p-19L, -0x1.6db6db6db6d92cfep-8L,
               0x1.f1c71c71c5996f94p-10L, -0x1.6e8ba2e86360dbb2p-11L, 0x1.1c4ec4deb6c02cd4p-12L,
               -0x1.c999968abfe24cbcp-14L, 0x1.7a87472cf722fa5ap-15L, -0x1.3fda6a96c1647f0cp-16L,
               0x1.12c2a56164f31d9ap-17L, -0x1.dc52b82b394ee8c2p-19L, 0x1.951e6fb285bb8feap-20L,
               -0x1.305bb1fe615e327ap-21L, 0x1.22aa9c589ab510f6p-23L},
  };
  const Split root = corrected_sqrt(2 * t);
  const Flt80 whole = root.head + root.tail;
  if (t < 0x1p-9L) return root.head + (root.tail + in_two_chains_from_z(t, shortest) * whole);

  const auto [head, tail] = split_keeping<11>(t);
  const Split square = even_powers(t, head).square;
  const Flt80 exact = c.heads[0] * head + c.heads[1] * square.head;
  // What exact leaves over: c1 times t^2 - head^2, c0 times the tail of t, and the series that
  // starts with the tails of c0 and c1.
  const Flt80 rest =
      (in_two_chains_from_z(t, square.tail + square.head, c.rest) + square.tail * c.heads[1]) +
      tail * c.heads[0];
  // The leading 1 of the series is kept apart, so whole enters unscaled and just a small
  // correction is multiplied. At t = 1/8 the root is 0.5 and the factor 1 - 0.0104 + 0.0003, which
  // gives about 0.4949.
  return whole + (exact + ((rest + exact) - exact)) * whole;
}

inline Flt80 own_zels_acoshl_scalar(Flt80 x) {
  // -infinity stops here. A NaN does not, and leaves with +infinity on the next line.
  if (x < 1) return domain_error();
  if (!is_finite(x)) return x;
  if (x == 1) return 0;
  // For x this close to 1 the subtraction is exact, so t brings no error into the series.
  if (x < 1.25L) return acosh_near_one(x - 1);
  return log_of_root_sum<-1>(x, 0x1p34L, tez_kro_core_logl_table_256);
}

inline Flt80 own_zels_atanhl_scalar(Flt80 x) {
  const Flt80 y = abs(x);
  if (y < 0x1p-7L) return odd_ladder(x, atanh_ladder);
  if (y < 0.25L) return odd_split_series<11>(x, atanh_series);
  // A NaN has failed both tests above and would fail y >= 1 as well, so it has to leave before the
  // quotient.
  if (is_nan(x)) return x;
  if (y >= 1) return y == 1 ? pole(x < 0 ? -1 : 1) : domain_error();

  const Flt80 d = 1 - y;
  const Flt80 q = 1 / d;
  const auto [head, tail] = split_keeping<15>(q);
  // This is 1 - d * q, what the rounded reciprocal misses. 1 / d is then head + tail + shortfall *
  // q.
  const Flt80 shortfall = (1 - d * tail) - d * head;
  // The argument is at least 5/3, its value at y = 1/4, and so stays away from 1 as log_of_sum
  // requires. For y = 1/2, q is 2 and the result ln(3) / 2, about 0.5493.
  return negated_if(x < 0, 0.5L * log_of_sum({head * (1 + y), (1 + y) * (tail + shortfall * q)}));
}

}  // namespace zelvm::ext
