// With |x| = n pi/4 + r and n even, sin x and cos x are sin r and cos r, in an order and with signs
// that n decides. Both series have split leading terms.
#pragma once

#include "complex_elem/ext/pi4_reduction.h"
#include "complex_elem/ext/series.h"

namespace zelvm::ext {

// Computes the sine, the cosine and the pair of them. Infinities and NaN are turned away first,
// and below this bound ladders answer directly. Otherwise a ReducedAngle splits |x| once into n
// and a two-part remainder r. Its sin_r and cos_r evaluate the series, swaps tells which of them a
// function needs, and signed_as_sin or signed_as_cos applies the sign.
inline constexpr Flt80 sin_cos_ladders_end = 0x1p-5L;

inline constexpr Ladder sin_ladder = {
    .rungs = {0x1p-19L, 0x1p-11L},
    .one = -0x1.5555555555108888p-3L,
    .two = {-0x1.5555555555555194p-3L, 0x1.111110e9c09c0c66p-7L},
    .four = {-0x1.5555555555555554p-3L, 0x1.11111111111061ccp-7L, -0x1.a01a019e39c950ap-13L,
             0x1.71dc1c257bd5b426p-19L},
};

inline constexpr Ladder cos_ladder = {
    .rungs = sin_ladder.rungs,
    .one = -0x1.ffffffffff54p-2L,
    .two = {-0x1.fffffffffffff2dep-2L, 0x1.5555551088888e7cp-5L},
    .four = {-0x1.fffffffffffffffep-2L, 0x1.555555555553735ap-5L, -0x1.6c16c16982746e66p-10L,
             0x1.a017181e8cbb222cp-16L},
};

inline constexpr SplitSeries<9> sin_series = {
    .heads = {-0x1.554p-3L, 0x1.1p-7L},
    .rest = {-0x1.5555555555555556p-15L, 0x1.1111111111111108p-15L, -0x1.a01a01a01a019ff6p-13L,
             0x1.71de3a556c72eee2p-19L, -0x1.ae64567f53905bep-26L, 0x1.6124613951c16f3p-33L,
             -0x1.ae7f3bf16f439deep-41L, 0x1.95293fda749f14d2p-49L, -0x1.2cf78c767fd20a78p-57L},
};

inline constexpr SplitSeries<9> cos_series = {
    .heads = {-0.5L, 0x1.5p-5L},
    .rest = {0x1.57d880e280a1935ep-77L, 0x1.555555555555554ap-11L, -0x1.6c16c16c16c16bbap-10L,
             0x1.a01a01a01a00ddb8p-16L, -0x1.27e4fb7788fcba1p-22L, 0x1.1eed8efdf81f8594p-29L,
             -0x1.939747421c6dfc4p-37L, 0x1.ae7b068e586a6c14p-45L, -0x1.651bf7374b0d3e0ap-53L},
};

template <Wanted wanted>
class ReducedAngle {
 public:
  // x must be finite, which the three functions below check before they construct an angle.
  explicit ReducedAngle(Flt80 x) : negative_(x < 0) {
    const Flt80 y = abs(x);
    // Below pi/4, y is its own remainder with n = 0, so nothing is subtracted and nothing rounds.
    const auto [n, r] = in_first_octant(y) ? Octants{0, {y, 0}} : reduce_by_pi4(y);
    n_ = n;
    // The head from the reduction can be longer than this. Cut to 11 bits, its square and fourth
    // power take 22 and 44 bits and are exact in beyond_first_term.
    r_ = split_keeping<11>(r.head);
    r_.tail += r.tail;
  }

  // n is even, and this bit marks the odd quarter turns, where sin(pi/2 + r) = cos r. Below 2^30
  // reduce_by_pi4 returns n without taking it modulo 8; the masks here ignore the higher bits.
  bool swaps() const { return (n_ & 2) != 0; }
  // Negative for n = 4 and 6, and flipped again for a negative x. For x = -2, n is 2 and r about
  // 0.4292, so the sine is -cos r, about -0.9093.
  Flt80 signed_as_sin(Flt80 value) const { return negated_if(negative_ != ((n_ & 4) != 0), value); }
  // Negative for n = 2 and 4, since cos(pi/2 + r) = -sin r and cos(pi + r) = -cos r. The sign of x
  // plays no part.
  Flt80 signed_as_cos(Flt80 value) const { return negated_if(((n_ + 2) & 4) != 0, value); }

  Flt80 sin_r() const {
    const Split f = beyond_first_term(sin_series);
    // An 11-bit head times a 10-bit one is exact, so the error returned here is all that this step
    // loses.
    const auto [sum, error] = ordered_sum(r_.head, f.head * r_.head);
    return sum + ((r_.tail + (r_.tail * f.head + f.tail * r())) + error);
  }

  Flt80 cos_r() const {
    const Split f = beyond_first_term(cos_series);
    const auto [sum, error] = ordered_sum(1.0L, f.head);
    return sum + (f.tail + error);
  }

 private:
  Flt80 r() const { return r_.head + r_.tail; }

  // c0 r^2 + c1 r^4 + ..., with a head short enough to multiply r's exactly.
  Split beyond_first_term(const SplitSeries<9>& c) const {
    const Flt80 head2 = r_.head * r_.head;
    const Flt80 head4 = head2 * head2;
    // r^2 - head^2, as tail * (head + r). It starts from the stored tail because r() is rounded,
    // and r() - head could have lost low bits. In the same way d4 is r^4 - head^4 = d2 (head^2 +
    // r^2).
    const Flt80 d2 = r_.head * r_.tail + r_.tail * r();
    const Flt80 r2 = d2 + head2;
    const Flt80 d4 = d2 * head2 + d2 * r2;
    const Flt80 exact = c.heads[1] * head4 + c.heads[0] * head2;
    // One series is worked in two chains; two series overlap with each other.
    const Flt80 rest = wanted == Wanted::Both ? r2 * horner(r2, c.rest)
                                              : in_two_chains_from_z(r2, d4 + head4, c.rest);
    const Flt80 inexact = (rest + d4 * c.heads[1]) + d2 * c.heads[0];
    const Flt80 head = split_keeping<10>(exact + inexact).head;
    return {head, (exact - head) + inexact};
  }

  bool negative_;
  uint32_t n_;
  Split r_;
};

// What a periodic function makes of an infinity or a NaN.
inline Flt80 no_angle(Flt80 x) { return is_nan(x) ? x : domain_error(); }

inline Flt80 own_zels_sinl_scalar(Flt80 x) {
  if (!is_finite(x)) return no_angle(x);
  if (abs(x) < sin_cos_ladders_end) return odd_ladder(x, sin_ladder);
  const ReducedAngle<Wanted::One> angle(x);
  return angle.signed_as_sin(angle.swaps() ? angle.cos_r() : angle.sin_r());
}

inline Flt80 own_zels_cosl_scalar(Flt80 x) {
  if (!is_finite(x)) return no_angle(x);
  if (abs(x) < sin_cos_ladders_end) return even_ladder(x, cos_ladder, AddOne::Last);
  const ReducedAngle<Wanted::One> angle(x);
  return angle.signed_as_cos(angle.swaps() ? angle.sin_r() : angle.cos_r());
}

// The sine, then the cosine.
inline Pair<Flt80> own_zels_sincosl_scalar(Flt80 x) {
  if (!is_finite(x)) return {no_angle(x), no_angle(x)};
  if (abs(x) < sin_cos_ladders_end)
    return {odd_ladder(x, sin_ladder), even_ladder(x, cos_ladder, AddOne::Last)};
  const ReducedAngle<Wanted::Both> angle(x);
  const Flt80 s = angle.sin_r();
  const Flt80 c = angle.cos_r();
  // On an odd quarter turn the two values trade places, but each sign rule stays with its
  // function: the first result is signed as a sine even when it comes from cos_r.
  return {angle.signed_as_sin(angle.swaps() ? c : s), angle.signed_as_cos(angle.swaps() ? s : c)};
}

}  // namespace zelvm::ext
