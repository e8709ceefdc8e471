// sinh x and cosh x are (e^x -+ e^-x) / 2, and tanh x = 1 - 2 / (e^2x + 1), by the reduction of
// exp.h. Below 1/2, where the differences would cancel, series take over.
#pragma once

#include "complex_elem/ext/exp.h"

namespace zelvm::ext {

// Computes sinh, cosh, the pair of them and tanh, with the method chosen by |x|. The entry points
// give small arguments to ladders; otherwise they work on |x| and put the sign back for the odd
// functions. sinh and cosh share one path: series below 1/2, then two exponentials kept as head
// and tail up to about 26, then a single halved exponential. tanh has its own split series and its
// own quotient, and it leaves its ladder sooner than this bound, at 2^-7.
inline constexpr Flt80 sinh_cosh_ladders_end = 0x1p-5L;

inline constexpr Ladder sinh_ladder = {
    .rungs = {0x1p-17L, 0x1p-10L},
    .one = 0x1.555555555aaaaaaap-3L,
    .two = {0x1.555555555554e666p-3L, 0x1.111111d41d420e5cp-7L},
    .four = {0x1.5555555555555556p-3L, 0x1.111111111111b93p-7L, 0x1.a01a019e4342328cp-13L,
             0x1.71e05454478f9276p-19L},
};

inline constexpr Ladder cosh_ladder = {
    .rungs = {0x1p-18L, 0x1p-11L},
    .one = 0x1.0000000001aaaaaap-1L,
    .two = {0x1.ffffffffffffe7bcp-2L, 0x1.555555aaaaaab2dcp-5L},
    .four = {0x1.fffffffffffffff6p-2L, 0x1.55555555555a371cp-5L, 0x1.6c16c167c6e8c37p-10L,
             0x1.a01d9e4f17b1c06ap-16L},
};

inline constexpr Ladder tanh_ladder = {
    .rungs = {0x1p-18L, 0x1p-12L},
    .one = -0x1.555555554aaaaaaap-2L,
    .two = {-0x1.5555555555551a66p-2L, 0x1.11111041d41db2acp-3L},
    .four = {-0x1.555555555555555p-2L, 0x1.1111111111077be6p-3L, -0x1.ba1ba1a92e24ba8p-5L,
             0x1.6648316868a903p-6L},
};

// For y < 1/2 the head has 14 bits, so its products with the 16-bit coefficient are exact.
inline Flt80 sinh_by_series(Flt80 y) {
  constexpr Flt80 sixth_head = 0x1.5554p-3L;
  static constexpr Flt80 rest[] = {0x1.55555555555554c8p-19L, 0x1.1111111111111112p-7L,
                                   0x1.a01a01a01a01993cp-13L, 0x1.71de3a556c855cf2p-19L,
                                   0x1.ae64567f18cc7a7cp-26L, 0x1.612461b6b4a25158p-33L,
                                   0x1.ae7dfc79472f22bap-41L, 0x1.970696db49480d72p-49L};
  const auto [head, tail] = split_at<-15>(y);
  const Split square = even_powers(y, head).square;
  // A 14-bit head squares to 28 bits. With the 16-bit coefficient that makes 44, and one more head
  // makes 58, still inside a 64-bit significand, so head * exact below does not round either.
  const Flt80 exact = sixth_head * square.head;
  const Flt80 w = square.tail * sixth_head + in_two_chains_from_z(y * y, rest);
  // y (exact + w) is spread out as head * exact + tail * exact + y * w, and the small parts are
  // summed before they meet the large one.
  return (head + head * exact) + (tail + (y * w + exact * tail));
}

inline Flt80 cosh_by_series(Flt80 y) {
  constexpr Flt80 quartic_head = 0x1.5554p-5L;
  static constexpr Flt80 rest[] = {0x1.5555555555567f5cp-21L, 0x1.6c16c16c16c1685ap-10L,
                                   0x1.a01a01a01a0eea1ap-16L, 0x1.27e4fb776d3fad4cp-22L,
                                   0x1.1eed8f4cc95ef01ap-29L, 0x1.93964d9203858574p-37L,
                                   0x1.b04d22a3610e15bp-45L};
  const Split square = even_powers(y, split_at<-15>(y).head).square;
  const Flt80 quadratic = 0.5L * square.head;
  const Flt80 quartic = square.head * (quartic_head * square.head);
  // Cut to a multiple of 2^-15, the sum can take the 1 without rounding. What the cut leaves out
  // comes back below as (quadratic - leading) + quartic.
  const Flt80 leading = split_at<-15>(quadratic + quartic).head;
  const Flt80 z = (y * y) * (quartic_head * square.tail + in_two_chains_from_z(y * y, rest));
  // With y^2 = H + T and c = quartic_head, y^2/2 + c y^4 is H/2 + c H^2 + (1/2 + c H) T + c y^2 T.
  // The first two terms are quadratic and quartic, the third stands here, and the last is inside
  // z.
  return (0.5L + quartic_head * square.head) * square.tail +
         ((z + ((quadratic - leading) + quartic)) + (leading + 1));
}

// Here the remainder stays whole, and its tail is only its rounding error.
inline ReducedExponent reduce_keeping_error(Flt80 y) {
  return reduce_by_ln2(y, [](Flt80 r) { return r; });
}

// e^r - 1 - r.head
inline Flt80 exp_beyond_linear(Split r) {
  const Flt80 sum = r.head + r.tail;
  const Flt80 r2 = sum * sum;
  // The bracket is 1/2 + r/6 + ..., worked as an even and an odd chain in r^2. r.tail is added by
  // itself because callers account for r.head alone.
  return r.tail + r2 * (even_terms(r2, exp_series) + sum * odd_terms(r2, exp_series));
}

// e^y / 2, for a y so large that e^-y is lost beside it.
inline Flt80 half_exp(Flt80 y) {
  // About 16385 ln2, or 11357.2, which is one ln2 above the limit of e^y itself. Between the two
  // limits e^y would overflow though its half does not, hence the scaling by m - 1 in one step at
  // the end.
  constexpr Flt80 last_finite = 0x1.62e9bb80635d81d2p13L;
  if (!(y <= last_finite)) return y * infinity80;
  const auto [m, j, r] = reduce_keeping_error(y);
  const Flt80 p = exp_beyond_linear(r);
  const auto [head, tail] = exp2_fraction(j);
  const auto [sum, error] = ordered_sum(head, head * r.head);
  // This is (head + tail) (1 + r.head + p), of which sum + error already holds head + head *
  // r.head.
  return scaled(sum + ((error + tail) + (head * p + (r.head + p) * tail)), m - 1);
}

// e^y / 2 and e^-y / 2, which share the even and the odd part of the series.
template <Wanted wanted>
Pair<Split> half_exps(Flt80 y) {
  const auto half = [](int m, int j, Flt80 r, Flt80 beyond_linear) {
    const auto [head, tail] = exp2_fraction(j);
    const Flt80 sum = head + head * r;
    // The rounding error of sum is (head - sum) + head * r. The second part joins in rest, at a
    // place that depends on wanted.
    const Flt80 lost = tail + (head - sum);
    const Flt80 higher = r * tail + (head + tail) * beyond_linear;
    const Flt80 rest =
        wanted == Wanted::Both ? (lost + head * r) + higher : (lost + higher) + head * r;
    const Flt80 scale = power_of_two<Flt64>(m - 1);
    return Split{scale * sum, scale * rest};
  };
  const auto [m, j, r] = reduce_keeping_error(y);
  const Flt80 sum = r.head + r.tail;
  const Flt80 r2 = sum * sum;
  const Flt80 even = even_terms(r2, exp_series) * r2;
  const Flt80 odd = odd_terms(r2, exp_series) * r2 * sum + r.tail;
  // For e^-y the signs of m, j and r all flip. The even part of the series keeps its sign and the
  // odd part, which includes r.tail, changes it.
  return {half(m, j, r.head, even + odd), half(-m, -j, -r.head, even - odd)};
}

// sinh y and cosh y, for y >= 2^-5.
template <Wanted wanted>
Pair<Flt80> sinh_cosh_of_positive(Flt80 y) {
  // About 26.17. There e^-y is only about 2^-75 of e^y, far below the last bit of a 64-bit
  // significand, so sinh and cosh come out equal.
  constexpr Flt80 one_exponential_from = 0x1.a2a8p4L;
  if (y < 0.5L) return {sinh_by_series(y), cosh_by_series(y)};
  // Negated so that a NaN, which fails the test above as well, goes to half_exp. There it is
  // multiplied by infinity and stays a NaN.
  if (!(y < one_exponential_from)) {
    const Flt80 both = half_exp(y);
    return {both, both};
  }
  const auto [rising, falling] = half_exps<wanted>(y);
  const Flt80 difference = rising.head - falling.head;
  // lost - falling.head is the rounding error of the difference. This order relies on rising.head
  // being the larger: at y = 1/2 the two are about 0.824 and 0.303.
  const Flt80 lost = rising.head - difference;
  const Flt80 rest = wanted == Wanted::Both ? ((lost + rising.tail) - falling.head) - falling.tail
                                            : (rising.tail - falling.tail) + (lost - falling.head);
  const auto [sum, error] = ordered_sum(rising.head, falling.head);
  return {difference + rest, sum + (error + (falling.tail + rising.tail))};
}

inline Flt80 own_zels_sinhl_scalar(Flt80 x) {
  if (abs(x) < sinh_cosh_ladders_end) return odd_ladder(x, sinh_ladder);
  return negated_if(x < 0, sinh_cosh_of_positive<Wanted::One>(abs(x)).first);
}

inline Flt80 own_zels_coshl_scalar(Flt80 x) {
  if (abs(x) < sinh_cosh_ladders_end) return even_ladder(x, cosh_ladder, AddOne::First);
  return sinh_cosh_of_positive<Wanted::One>(abs(x)).second;
}

// The hyperbolic sine, then the cosine.
inline Pair<Flt80> own_zels_sinhcoshl_scalar(Flt80 x) {
  if (abs(x) < sinh_cosh_ladders_end) {
    // sinh takes the rungs of cosh here, so both switch polynomials at the same magnitudes. They
    // are half of its own rungs: at x = 2^-11 the pair uses four terms where own_zels_sinhl_scalar
    // uses two.
    return {odd_ladder(x, sinh_ladder, cosh_ladder.rungs),
            even_ladder(x, cosh_ladder, AddOne::First)};
  }
  const auto [sinh, cosh] = sinh_cosh_of_positive<Wanted::Both>(abs(x));
  return {negated_if(x < 0, sinh), cosh};
}

// For y < 1/2.
inline Flt80 tanh_by_series(Flt80 y) {
  static constexpr SplitSeries<16> c = {
      .heads = {-0x1.554p-2L, 0x1.11p-3L},
      .rest = {-0x1.55555555555553e2p-14L, 0x1.11111111110f947p-15L, -0x1.ba1ba1ba1ba1a3a6p-5L,
               0x1.664f4882c1092334p-6L, -0x1.226e355e6adb902cp-7L, 0x1.d6d3d0e0f9936712p-9L,
               -0x1.7da3644888522ea8p-10L, 0x1.355823a81705006p-11L, -0x1.f57d5b6210807384p-13L,
               0x1.967cb308839817aep-14L, -0x1.496f91d8fc1d72fap-15L, 0x1.0aa6ebd2701017fep-16L,
               -0x1.abfb9fe5a96cc348p-18L, 0x1.492728c0c00b3232p-19L, -0x1.b0c775f2dbbe2e32p-21L,
               0x1.5e06a89dad4ccacp-23L},
  };
  const auto [head, tail] = split_keeping<11>(y);
  const Split square = even_powers(y, head).square;
  const Split f = split_at<-15>(square.head * horner(square.head, c.heads));
  // The two leading terms were taken at H = square.head instead of y^2. What that misses, c0 (y^2
  // - H) + c1 (y^4 - H^2), factors into (y^2 - H) (c0 + c1 (y^2 + H)), which is square.tail times
  // this slope.
  const Flt80 slope = horner(square.head + y * y, c.heads);
  return ((tail + y * ((in_two_chains_from_z(y * y, c.rest) + f.tail) + slope * square.tail)) +
          head) +
         f.head * y;
}

// For 1/2 <= y < 32.
inline Flt80 tanh_by_exp(Flt80 y) {
  // From here on 2 / (e^2y + 1) is so small that its last bits do not count.
  constexpr Flt80 plain_from = 0x1.2cccp2L;
  const auto [m, j, r] = reduce_keeping_error(2 * y);
  const Flt80 p = exp_beyond_linear(r);
  const auto [head, tail] = exp2_fraction(j);
  const Flt80 higher = (r.head + p) * tail + p * head;
  // At y = 4.7 the quotient is about 2^-12.6, and a relative error in it shrinks by that factor
  // when it is taken from 1.
  if (y >= plain_from) return 1 - 2 / (scaled(((head + tail) + higher) + r.head * head, m) + 1);

  // The cut leaves a head short enough to take the 1 exactly, and the part cut off joins the tail
  // of the denominator. Small y needs this care: at y = 1/2 the quotient is 0.538, larger than the
  // result 0.462, so its error counts in full.
  const Split linear = split_at<-31>(head + head * r.head);
  const Reciprocal q = reciprocal_of<split_at<-31>>(
      {scaled(linear.head, m) + 1, scaled((tail + higher) + linear.tail, m)});
  return 1 - 2 * (q.tail + q.head);
}

inline Flt80 own_zels_tanhl_scalar(Flt80 x) {
  // Without this a NaN would fail the three comparisons below and come out as 1.
  if (is_nan(x)) return x;
  const Flt80 y = abs(x);
  if (y < 0x1p-7L) return odd_ladder(x, tanh_ladder);
  // From 32 on, 1 - tanh y is below 2^-91, so the result rounds to 1, for infinity too.
  return negated_if(x < 0, y < 0.5L ? tanh_by_series(y) : y < 32 ? tanh_by_exp(y) : 1);
}

}  // namespace zelvm::ext
