// The logarithm in three parts, for the kernels of high accuracy.
#pragma once

#include "numeric/gather.h"
#include "numeric/log_step.h"

namespace zelvm {

// The three-part logarithm, as a large part that is exact and a small part. With `rcp` a short
// number near 1/m,
//
//   log x = (k log 2 - log rcp) + log(1 + r / unit),   r = m (unit rcp) - unit,
//
// where `unit` is near log e, so that the last term is r plus something much smaller. A Base gives
//
//   table, row_bits   for each nearest_row, unit * rcp and then -log rcp as head and tail
//   head_bits         the bits of m whose product with the first column is exact
//   lowest            where k steps up: the rows of significands from 2 lowest on leave out log 2
//   log_2             with a head so short that k times it, plus a row's head, is exact
//   higher_terms(r)   log(1 + r / unit) - r
//   near_one(x)       optionally, the lanes next to 1; by default those whose small part is zero
template <class Base, Vector V>
struct ThreePartLog {
  V x, large, small;
  HeadTail<V> r;  // the head is already in `large`

  static ThreePartLog of(V x) { return of(x, reduce_log(x, Base::lowest).k); }

  static ThreePartLog of(V x, V k) {
    const auto [rcp, head, tail] = gather(Base::table, nearest_row<Base::row_bits>(x));
    const auto [m_head, m_tail] = split_by_cutting<Base::head_bits>(significand_of(x));
    const HeadTail<V> r = {m_head * rcp - Base::unit, m_tail * rcp};
    return {x, (k * Base::log_2.head + head) + r.head, k * Base::log_2.tail + tail, r};
  }

  // The logarithm less `lowered`. Next to 1 the tail of r may be as large as the result, so there
  // it joins the large part.
  V sum(RealOf<V> lowered = 0) const {
    Mask near_one = small == 0;
    if constexpr (requires { Base::near_one(x); }) near_one = Base::near_one(x);
    V rest = (Base::higher_terms(r.tail + r.head) + small) + zero_where(near_one, r.tail);
    if (!is_zero(lowered)) rest -= lowered;
    return rest + (large + only_where(near_one, r.tail));
  }
};

}  // namespace zelvm
