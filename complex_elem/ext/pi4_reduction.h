// y = n pi/4 + r with n even and |r| <= pi/4, for any finite y >= 0. Below 2^30, n pi/4 is taken
// off piece by piece. Above, y is multiplied by just those digits of 4/pi that matter modulo 8.
#pragma once

#include "complex_elem/ext/arithmetic.h"
#include "complex_elem/ext/tables/four_on_pi_31l.h"

namespace zelvm::ext {

// The head has 31 bits.
inline constexpr HeadTail<Flt64> pi_by_4 = {0x1.921fb544p-1, 0x1.0b4611a626331p-35};
inline constexpr Flt64 four_by_pi = 0x1.45f306dc9c883p0;

struct Octants {
  uint32_t n;  // modulo 8
  Split r;
};

// x without the last `dropped` bits of its significand.
template <int dropped>
Flt80 truncated(Flt80 x) {
  Flt80Fields fields = fields_of(x);
  fields.significand &= ~uint64_t{0} << dropped;
  return from_fields(fields);
}

// For y >= 2^30. Each half of y has 32 bits and each piece of 4/pi has 31, so no product rounds.
[[gnu::noinline]] inline Octants own_zels_reduce_pi04l(Flt80 y) {
  // Products with the pieces before `piece` are multiples of 8.
  const int excess = fields_of(y).exponent() - 34;
  const Flt80* piece = four_on_pi_31l + excess / 31;
  const Flt80 high = truncated<32>(y * 0x1p-217L);
  const Flt80 low = y * 0x1p-217L - high;

  // Where the first products would crowd out the fraction, their leading bits go at once.
  Split lead = {0, 0};
  if (excess % 31 >= 17) {
    const auto [sum, error] = ordered_sum(piece[0] * low, piece[1] * high);
    lead = {sum - truncated<24>(sum + error), error};
    ++piece;
  }
  const auto upper = [&](int k) { return piece[k] * high; };
  const auto lower = [&](int k) { return piece[k] * low; };

  const Flt80 first = lead.head + lower(0);
  const Flt80 sum = first + upper(1);
  const Flt80 error = ((first + lead.tail) - sum) + upper(1);
  const auto whole = static_cast<int64_t>(((sum + error) + lower(1)) + upper(2));
  const int odd = static_cast<int>(whole & 1);

  // From the largest term down, so that whatever cancels does so before anything rounds.
  Flt80 fraction = (error + (sum - whole)) - odd;
  for (int k = 1; k <= 3; ++k) fraction = (fraction + lower(k)) + upper(k + 1);
  for (int k = 4; k <= 5; ++k) fraction += lower(k) + upper(k + 1);
  const auto [head, tail] = ordered_sum(fraction, lower(6) + upper(7));

  const Flt80 r = head * pi_by_4.head + (tail * pi_by_4.head + (tail + head) * pi_by_4.tail);
  return {static_cast<uint32_t>(whole + odd), split_keeping<51>(r)};
}

// y - n (parts[0] + parts[1] + ...), where n parts[0] is exact.
template <int count>
Split less_multiple(Flt80 y, Flt80 n, const Flt64 (&parts)[count]) {
  Split r = split_keeping<31>(y - n * parts[0]);
  repeat<count - 1>([&](int k) {
    const Flt80 product = n * parts[k + 1];
    const Flt80 head = r.head - product;
    r = {head, r.tail + ((r.head - head) - product)};
  });
  return r;
}

inline bool in_first_octant(Flt80 y) { return y * four_by_pi < 1; }

inline Octants reduce_by_pi4(Flt80 y) {
  static constexpr Flt64 three_parts[] = {0x1.921fb54442dp-1, 0x1.8469898cc518p-49,
                                          -0x1.fc8f8cbb5bf6cp-98};
  static constexpr Flt64 five_parts[] = {0x1.921fb544p-1, 0x1.0b4611a6p-35, 0x1.3198a2ep-70,
                                         0x1.b839a252p-105, 0x1.27044533e63ap-143};
  if (y >= 0x1p30L) [[unlikely]]
    return own_zels_reduce_pi04l(y);
  const int n = (static_cast<int>(y * four_by_pi) + 1) & ~1;
  return {static_cast<uint32_t>(n),
          y < 0x1p17L ? less_multiple(y, n, three_parts) : less_multiple(y, n, five_parts)};
}

}  // namespace zelvm::ext
