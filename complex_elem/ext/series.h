// Power series near zero. A ladder takes the shortest polynomial that the argument's size allows.
// Further out the leading terms need more than 64 bits: there the argument and their coefficients
// are split, so that the products of the heads are exact.
#pragma once

#include "complex_elem/ext/arithmetic.h"
#include "numeric/polynomial.h"

namespace zelvm::ext {

// A routine that gives one function may order its sums differently from the one that gives a pair.
enum class Wanted { One, Both };

// Below this magnitude every series here is its first term.
inline constexpr Flt80 negligible = 0x1p-75L;

// The magnitudes from which two and four further terms are needed.
struct Rungs {
  Flt80 two_from, four_from;
};

// Three fits of the coefficients that follow the first, which is 1.
struct Ladder {
  Rungs rungs;
  Flt80 one, two[2], four[4];
};

// x + c0 x^3 + c1 x^5 + ...
inline Flt80 odd_ladder(Flt80 x, const Ladder& c, const Rungs& rungs) {
  const Flt80 x2 = x * x;
  if (abs(x) >= rungs.four_from) return x + x * in_two_chains_from_z(x2, c.four);
  if (abs(x) >= rungs.two_from) return x + x * (x2 * horner(x2, c.two));
  if (abs(x) >= negligible) return x + ((c.one * x) * x) * x;
  return x;
}

inline Flt80 odd_ladder(Flt80 x, const Ladder& c) { return odd_ladder(x, c, c.rungs); }

// When the longest polynomial takes its constant term.
enum class AddOne { First, Last };

// 1 + c0 x^2 + c1 x^4 + ...
inline Flt80 even_ladder(Flt80 x, const Ladder& c, AddOne add_one) {
  const Flt80 x2 = x * x;
  if (abs(x) >= c.rungs.four_from) {
    if (add_one == AddOne::Last) return in_two_chains_from_z(x2, c.four) + 1;
    const Flt80 x4 = x2 * x2;
    return (1 + x4 * odd_terms(x4, c.four)) + x2 * even_terms(x4, c.four);
  }
  if (abs(x) >= c.rungs.two_from) return 1 + x2 * horner(x2, c.two);
  return 1 + x * (c.one * x);
}

// A series whose first two coefficients have short heads; `rest` begins with their tails.
template <int terms>
struct SplitSeries {
  Flt80 heads[2];
  Flt80 rest[terms];
};

// x^2 and x^4, each as the exact power of a short head of x and what is left.
struct EvenPowers {
  Split square, fourth;

  Flt80 x2() const { return square.head + square.tail; }
  Flt80 x4() const { return fourth.head + fourth.tail; }
};

inline EvenPowers even_powers(Flt80 x, Flt80 head) {
  const Flt80 head2 = head * head;
  const Flt80 d = (x + head) * (x - head);
  return {{head2, d}, {head2 * head2, d * ((d + head2) + head2)}};
}

// c0 x^2 + c1 x^4 + ..., with the products of the heads as its head.
template <int terms>
Split split_series(const EvenPowers& p, const SplitSeries<terms>& c) {
  const Flt80 rest = in_two_chains_from_z(p.x2(), p.x4(), c.rest);
  const Flt80 tail = p.square.tail * c.heads[0] + (p.fourth.tail * c.heads[1] + rest);
  const Flt80 head = p.square.head * c.heads[0] + p.fourth.head * c.heads[1];
  return {head, (tail + head) - head};
}

}  // namespace zelvm::ext
