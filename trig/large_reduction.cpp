// |x| = k pi/4 + r, with k the even integer nearest to |x| 4/pi. Below 2^30, k pi/4 is subtracted
// in parts (Cody and Waite). Beyond, |x| is multiplied by only those bits of 4/pi that matter:
// earlier ones add whole turns, and later ones too little (Payne and Hanek).
#include "trig/large_reduction.h"

#include "trig/tables/kroReductionTab.h"

namespace zelvm {
namespace {

constexpr Flt64 four_by_pi = 0x1.45f306dc9c883p0;

// Each adds up to pi/4. All parts but the last have exact products with k: in the first list for
// arguments below 2^23, in the second below 2^30.
constexpr Flt64 four_parts[] = {0x1.921fb54p-1, 0x1.10b4612p-31, -0x1.676733cp-61,
                                0x1.1701b839a252p-89};
constexpr Flt64 five_parts[] = {0x1.921fap-1, 0x1.54443p-21, -0x1.73dcap-44, -0x1.3b39ap-64,
                                0x1.45c06e0e68948p-87};
constexpr HeadTail<Flt64> quarter_pi = {0x1.921fb4p-1, 0x1.4442d18469899p-25};

struct Octants {
  uint32_t k;
  HeadTail<Flt64> r;
};

uint32_t even_from(uint32_t n) { return n + n % 2; }

// Adds to a running sum whose tail collects the rounding errors.
HeadTail<Flt64> plus(HeadTail<Flt64> sum, Flt64 term) {
  const auto [head, error] = ordered_sum(sum.head, term);
  return {head, error + sum.tail};
}

Octants by_subtraction(Flt64 a) {
  const uint32_t k = even_from(static_cast<int32_t>(a * four_by_pi));
  const Flt64 minus_k = -static_cast<int32_t>(k);
  const bool four_suffice = a < 0x1p23;
  const Flt64* part = four_suffice ? four_parts : five_parts;

  auto r = plus(ordered_sum(a + minus_k * part[0], minus_k * part[1]), minus_k * part[2]);
  if (four_suffice) return {k, ordered_sum(r.head, r.tail + minus_k * part[3])};
  r = plus(ordered_sum(r.head, r.tail), minus_k * part[3]);
  return {k, ordered_sum(r.head, r.tail + minus_k * part[4])};
}

// (sum + last) pi/4
HeadTail<Flt64> in_radians(HeadTail<Flt64> sum, Flt64 last) {
  const Flt64 z = sum.head + last;
  const Flt64 splitter = z * 0x1.8p26;
  const Flt64 head = (z + splitter) - splitter;
  const Flt64 tail = ((sum.head - head) + last) + sum.tail;
  return ordered_sum(head * quarter_pi.head,
                     tail * quarter_pi.head + (tail + head) * quarter_pi.tail);
}

Octants by_multiplication(Flt64 a) {
  constexpr int slice_bits = 25;
  const int excess = static_cast<int>(exponent_field(a) - exponent_field(0x1p30));
  const Flt64* slice = kroReductionTab + excess / slice_bits;

  // These products are exact, and low(m) is about as large as high(m + 1). high(0) is whole turns.
  const auto halves = split_by_cutting<26>(a * 0x1p-200);
  const auto high = [&](int m) { return halves.head * slice[m]; };
  const auto low = [&](int m) { return halves.tail * slice[m]; };

  // So are the leading bits of the next two. Without them the sum's integer part fits into a word.
  auto sum = ordered_sum(low(0), high(1));
  const int low_bits = 37 - excess % slice_bits;
  sum.head -= from_bits(bits_of(sum.head + sum.tail) >> low_bits << low_bits);
  sum = plus(plus(sum, low(1)), high(2));

  const auto whole = static_cast<int64_t>(((sum.head + sum.tail) + low(2)) + high(3));
  sum = ordered_sum(sum.head - static_cast<Flt64>(whole), sum.tail);
  if (whole % 2 != 0) sum.head -= 1;

  for (int m = 2; m <= 4; ++m) sum = plus(plus(sum, low(m)), high(m + 1));
  for (int m = 5; m <= 6; ++m) sum = plus(sum, low(m) + high(m + 1));
  return {even_from(static_cast<uint32_t>(whole)), in_radians(sum, low(7) + high(8))};
}

}  // namespace

QuadrantReduction own_zels_reduce_pio2d(Flt64 x) {
  const Flt64 a = abs(x);
  const auto [k, r] = a < 0x1p30 ? by_subtraction(a) : by_multiplication(a);
  const Flt64 sign = sign_of(x);
  return {(is_negative(x) ? 0 - k : k) / 2 % 4, {xor_sign(r.head, sign), xor_sign(r.tail, sign)}};
}

}  // namespace zelvm
