// All three inverses are a product m F(y), where F(y) = erfcinv(y) / (1 - y) is smooth, and grows
// only from 0.886 to 5.9 as y falls from 1 to 2^-53:
//
//   erfinv(x) = x F(1 - |x|),   -erfcinv(u) = (u - 1) F(min(u, 2 - u)).
//
// A table has a polynomial for each piece of each binade of y, and a last row for y = 1.
#pragma once

#include "numeric/log_step.h"
#include "special/pieces.h"

namespace zelvm {

// The least y that the tables cover: the distance from 1 to the number below it.
template <class T>
inline constexpr T least_tabled = 1 / power_of_two<T>(Format<T>::fraction_bits + 1);

// The two maps from an argument to m and y. One of these is rounded in each, and high accuracy
// recovers the loss: m_less(head) is the true m - head, and true_offset(r) is the true y's offset
// within its piece.
template <Vector V>
struct ErfArgument {
  V m, y;

  static ErfArgument of(V x) { return {x, 1 - abs(x)}; }

  V m_less(V head) const { return m - head; }

  V true_offset(V r) const { return r + ((1 - y) - abs(m)) * inverse_binade(y); }
};

template <Vector V>
struct ErfcArgument {
  V u, m, y;

  static ErfcArgument of(V x) { return {x, x - 1, min(x, 2 - x)}; }

  V m_less(V head) const { return u - (1 + head); }
  V true_offset(V r) const { return r; }
};

// Either argument, and the table rows of its y.
template <class Argument>
struct Placed {
  Argument x;
  Rows<lane_count<decltype(Argument::y)>> rows;
};

// A table with 2^bits pieces to a binade.
template <auto& table, int bits>
struct InverseTable {
  using T = std::remove_cvref_t<decltype(table[0][0])>;
  using V = Lanes<T>;

  template <class Argument>
  static Placed<Argument> place(const Argument& x) {
    return {x, piece_of(x.y, {bits, least_tabled<T>, 1})};
  }

  // The exact offset of y's significand from the middle of its piece.
  static V offset_of(V y) {
    using F = Format<V>;
    constexpr T middle = 1 + T{0.5} / (1 << bits);
    return from_bits((bits_of(y) & (F::fraction_mask >> bits)) | F::one) - middle;
  }
};

template <auto& table, int bits>
struct PlainInverse : InverseTable<table, bits> {
  static auto product(const auto& at) {
    return horner(PlainInverse::offset_of(at.x.y), gather(table, at.rows)) * at.x.m;
  }
};

// Heads have half the format's bits, so that the products of two are exact. That makes the leading
// terms of F exact, and then the leading term of m F.
template <auto& table, int bits>
struct CompensatedInverse : InverseTable<table, bits> {
  using typename InverseTable<table, bits>::T;
  using V = Lanes<T>;
  static constexpr int half = (Format<T>::fraction_bits + 1) / 2;

  static HeadTail<V> ratio(const auto& x, RowsFor<T> rows) {
    const auto row = gather(table, rows);
    const HeadTail<V> c0 = {row[0], row[1]};
    const HeadTail<V> c1 = {row[2], row[3]};

    const V offset = CompensatedInverse::offset_of(x.y);
    const V r = x.true_offset(offset);
    const V r_head = leading_bits<half>(offset);
    const HeadTail<V> linear = {c1.head * r_head, c1.head * (r - r_head)};
    const V rest =
        horner(r, c0.tail, c1.tail, horner_slice<4, length_of<decltype(row)> - 4>(r, row));

    if constexpr (std::same_as<T, Flt64>) {
      const V head = leading_bits<half>(c0.head + linear.head);
      return {head, (((c0.head - head) + linear.head) + linear.tail) + rest};
    } else {
      // With few bits to spare, the small terms enter before the cut, to keep the tail small.
      const V small = rest + linear.tail;
      const V head = leading_bits<half>((small + linear.head) + c0.head);
      return {head, ((c0.head - head) + linear.head) + small};
    }
  }

  static V product(const auto& at) {
    const auto& x = at.x;
    const auto [head, tail] = ratio(x, at.rows);
    const V m_head = leading_bits<half>(x.m);
    return m_head * head + (head * x.m_less(m_head) + tail * x.m);
  }
};

}  // namespace zelvm
