// The double-precision sine by table. With x = n pi/32 + r, |r| <= pi/64, and S and C the sine and
// cosine of n pi/32,
//
//   sin x = S + C r + C (sin r - r) + S (cos r - 1).
//
// The cosine is the sine a quarter turn, 16 rows, further on.
#pragma once

#include "numeric/gather.h"
#include "numeric/pi.h"
#include "trig/tables/dSinTab.h"

namespace zelvm {

inline constexpr uint32_t quarter_turn = 16;
inline constexpr uint32_t whole_turn = 64;

inline Rows<2> sine_rows(Rows<2> n) { return {n[0] % whole_turn, n[1] % whole_turn}; }

// The sine is the sum of these, and all are small beside the first.
struct SineTerms {
  F64x2 leading;                    // S + C r, rounded twice
  F64x2 first_error, second_error;  // of these two roundings
  F64x2 tails;                      // what the tails of r and of S add
  F64x2 odd, even;                  // C (sin r - r) and S (cos r - 1)
};

// The head of C is a power of two, so its product with r is exact.
inline SineTerms sine_terms(Rows<2> n, HeadTail<F64x2> remainder) {
  const auto [s, s_tail, c_head, c_tail] = gather(dSinTab, sine_rows(n));
  const F64x2 c = c_head + c_tail;
  const F64x2 r = remainder.head;
  const F64x2 r2 = r * r;
  const auto first = ordered_sum(s, c_head * r);
  const auto second = ordered_sum(first.head, c_tail * r);
  return {.leading = second.head,
          .first_error = first.tail,
          .second_error = second.tail,
          .tails = remainder.tail * (c - s * r) + s_tail,
          .odd = ((horner(r2, sine_taylor) * r2) * r) * c,
          .even = (horner(r2, cosine_taylor) * r2) * s};
}

}  // namespace zelvm
