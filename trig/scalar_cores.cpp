// The sine and cosine follow sine_table.h. The tangent is a Taylor series about the nearest
// multiple of pi/32. Near a pole p the series is that of tan x + 1/(x - p), which is smooth there,
// and the pole's term is taken off again in double length.
#include "trig/scalar_cores.h"

#include "trig/large_reduction.h"
#include "trig/sine_table.h"
#include "trig/tables/dTanTab.h"

namespace zelvm {
namespace {

// Below this, powers of x would underflow.
constexpr Flt64 tiny = 0x1p-252;

// Below these, subtracting the multiple of pi/32 is reduction enough.
constexpr Flt64 sine_large = 0x1p17;
constexpr Flt64 tangent_large = 12800;

// pi/32, twice over: for the remainder, and for the distance from the pole.
constexpr Flt64 step_parts[] = {0x1.921fb5444p-4, 0x1.68c234c4cp-43, 0x1.98a2e03707345p-81};
constexpr Flt64 pole_parts[] = {0x1.921fb54444p-4, -0x1.2e7b967674p-44, 0x1.8a2e03707344ap-85};
constexpr Flt64 pole_parts_short[] = {pole_parts[0], -0x1.2e7b9676733afp-44};

// A tiny x as its own sine or tangent, which is inexact unless x is zero.
Flt64 inexactly(Flt64 x) { return is_zero(x) ? x : (x * 0x1p55 - x) * 0x1p-55; }

// 1 / (x - p), for the multiple p of pi/2 nearest to x. The heads of the distance and of its
// reciprocal have an exact product, from which one Newton step gives the tail.
HeadTail<Flt64> pole_term(HeadTail<Flt64> x) {
  const Flt64 n = round_by_shifter(x.head * inverse_pi_by_32, 16 * integer_shifter<Flt64>).value;
  const auto distance = subtract_multiple_with_tail(x.head, n, pole_parts);
  const Flt64 head = leading_bits<35>(subtract_multiple(x.head, n, pole_parts_short));
  const Flt64 tail = (distance.head - head) + (distance.tail + x.tail);

  const Flt64 inverse = 1 / head;
  const Flt64 inverse_head = leading_bits<18>(inverse);
  return {inverse_head, inverse * ((1 - inverse_head * head) - inverse * tail)};
}

// c[2] r^2 + ... + c[15] r^15, in short independent chains.
Flt64 higher_terms(Flt64 r, const Flt64* c) {
  const Flt64 r2 = r * r;
  const Flt64 r4 = r2 * r2;
  const auto two = [&](int n) { return horner(r, c[n], c[n + 1]); };
  const auto three = [&](int n) { return two(n) + c[n + 2] * r2; };
  const Flt64 low = (two(2) * r2 + c[4] * r4) + three(5) * (r * r4);
  const Flt64 high = ((two(8) + two(10) * r2) + c[12] * r4) + three(13) * (r * r4);
  return low + high * (r4 * r4);
}

}  // namespace

// One lane works on the sine and the other on the cosine.
Pair<Flt64> dSinCos(Flt64 x) {
  if (!is_finite(x)) return {x - x, x - x};
  if (abs(x) < tiny) return {inexactly(x), 1 - abs(x)};

  const auto [quadrant, y] = reduce_if_large(x, sine_large);
  const auto [n, bits] = round_by_shifter(y.head * inverse_pi_by_32);
  const auto r = subtract_multiple_with_tail(y.head, n, pi_by_32);
  const uint32_t j = static_cast<uint32_t>(bits) + quadrant * quarter_turn;
  const SineTerms t =
      sine_terms({j, j + quarter_turn}, {broadcast(r.head), broadcast(r.tail + y.tail)});
  const F64x2 both = t.leading + ((((t.odd + t.even) + t.second_error) + t.tails) + t.first_error);
  return {both[0], both[1]};
}

Flt64 dTan(Flt64 x) {
  if (!is_finite(x)) return x - x;
  if (abs(x) < tiny) return inexactly(x);

  const auto [quadrant, y] = reduce_if_large(x, tangent_large);
  const auto [n, bits] = round_by_shifter(y.head * inverse_pi_by_32);
  const auto [r, r_tail] = subtract_multiple_with_tail(y.head, n, step_parts);

  const uint32_t j = (static_cast<uint32_t>(bits) + quadrant * quarter_turn) % (whole_turn / 2);
  const Flt64* row = dTanTab[j];
  const HeadTail<Flt64> c0 = {row[0], row[1]};
  const HeadTail<Flt64> c1 = {row[2], row[3]};
  const bool near_pole = j >= 9 && j <= 23;
  const auto pole = near_pole ? pole_term(y) : HeadTail<Flt64>{0, 0};

  const auto linear = ordered_sum(r * c1.head, r * c1.tail);
  const Flt64 tails = (linear.tail + (c1.head + c1.tail) * (r_tail + y.tail)) + c0.tail;
  const auto leading = ordered_sum(c0.head - pole.head, linear.head);
  return leading.head + (((higher_terms(r, row + 2) + tails) + leading.tail) - pole.tail);
}

}  // namespace zelvm
