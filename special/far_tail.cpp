// With L = -ln y, erfcinv(y) is nearly sqrt(L), and their ratio is a smooth function of s =
// 1/sqrt(L):
//
//   erfcinv(y) = -sqrt(L) P(s),   Phi^-1(p) = -sqrt(2) erfcinv(2p).
//
// Heads have about 17 bits throughout, so that a product of three is exact.
#include "special/far_tail.h"
#include "numeric/log_step.h"
#include "numeric/tables/libm_log_table_256.h"
#include "numeric/tables/libm_rcp_table_256.h"

#include <algorithm>

#include "numeric/exact.h"
#include "numeric/polynomial.h"
#include "numeric/roots.h"
#include "special/tables/dCdfNormInv_P3N128D12P50DS.h"
#include "special/tables/dErfcInv_P3N128D12P50DS.h"

namespace zelvm {
namespace {

using Wide = HeadTail<Flt64>;
using Table = decltype(dErfcInv_P3N128D12P50DS);

// ln y = e ln2 - ln r + ln(1 + v), where the table's r is near the reciprocal of y's significand.
Wide minus_log(Normalized<Flt64> y) {
  const auto row = row_below<8>(y.significand);
  const Flt64 r = libm_rcp_table_256[row];
  const auto [log_head, log_tail] = libm_log_table_256[row];
  const Wide m = split_by_scaling(y.significand);
  const Flt64 v_head = m.head * r - 1;
  const Flt64 v_tail = m.tail * r;
  const Flt64 v = v_head + v_tail;
  const Flt64 v2 = v * v;
  const Flt64 series =
      v2 * (horner_slice<0, 2>(v, ln_row_series) + v2 * horner_slice<2, 3>(v, ln_row_series));

  const Flt64 e = y.exponent;
  const Wide large = split_by_scaling((log_head + e * short_ln2.head) + v_head);
  const Flt64 small = (log_tail + e * short_ln2.tail) + (v_tail + series);
  return {-large.head, -(large.tail + small)};
}

// The rounded 1/sqrt(l), improved by one step of Newton's method.
Wide reciprocal_root(Wide l) {
  const Flt64 whole = l.head + l.tail;
  const Flt64 s = 1 / sqrt(whole);
  const auto [head, tail] = split_by_scaling(s);
  const Flt64 square = head * head;
  const Flt64 residual =
      (1 - square * l.head) - (square * l.tail + (head * tail + tail * s) * whole);
  return {head, tail + (residual * s) * 0.5};
}

// The rows are 1/128 wide, and begin at s = 4/128.
Wide polynomial(Wide s, Table& table) {
  const auto& row = table[std::clamp(static_cast<int>(128 * s.head), 4, 31) - 4];
  const Wide c0 = {row[1], row[2]};
  const Wide c1 = {row[3], row[4]};
  const Flt64 d_head = s.head - row[0];
  const Flt64 d = d_head + s.tail;
  const Flt64 d2 = d * d;
  const Flt64 d4 = d2 * d2;

  // Estrin's scheme, on the coefficients from c1's tail up.
  const auto cubic = [&](const Flt64* c) {
    return horner(d2, horner(d, c[0], c[1]), horner(d, c[2], c[3]));
  };
  const Flt64 rest = ((cubic(row + 8) * d4 + cubic(row + 4)) + cubic(row + 12) * (d4 * d4)) * d;

  const Flt64 linear = c1.head * d_head;
  const Flt64 small = c0.tail + c1.head * s.tail;
  const Flt64 head = split_by_scaling(c0.head + (linear + small)).head;
  return {head, (((c0.head - head) + linear) + small) + rest};
}

Flt64 far_tail(Normalized<Flt64> y, Table& table) {
  const Wide l = minus_log(y);
  const Wide s = reciprocal_root(l);
  const Wide minus_root = {-(s.head * l.head), -(s.head * l.tail + s.tail * (l.head + l.tail))};
  const Wide p = polynomial(s, table);
  return p.head * minus_root.head +
         (p.head * minus_root.tail + p.tail * (minus_root.head + minus_root.tail));
}

}  // namespace

Flt64 dErfcInv_Tail(Flt64 y) { return far_tail(normalize(y), dErfcInv_P3N128D12P50DS); }

Flt64 dCdfNormInv_Tail(Flt64 p) {
  const auto [significand, exponent] = normalize(p);
  return far_tail({significand, exponent + 1}, dCdfNormInv_P3N128D12P50DS);
}

}  // namespace zelvm
