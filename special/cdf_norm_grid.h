// Phi(-z) is carried from the nearest point z0 of an even grid, with d = z - z0 and w = z0 d:
//
//   Phi(-z) = Phi(-z0) - phi(z0) * integral of e^(-z0 u - u^2/2) over [0, d]
//           = Phi(-z0) - phi(z0) d (1 - w/2 + w^2/6 - ... + d^2 (-1/6 + w/8 - ...) + ...).
//
// The tables are scaled up, so that all is normal until the last product. Each ends with a row
// of zeros for all larger z. Phi(z) = 1 - Phi(-z).
#pragma once

#include "frame/loops.h"
#include "numeric/exact.h"
#include "numeric/gather.h"
#include "numeric/polynomial.h"
#include "special/cdf_norm_rare.h"

namespace zelvm {

template <class T>
struct Grid {
  T spacing;
  T scale;  // of the table
  T floor;  // z is raised to this, so that the powers of d do not underflow
};

// A Scheme supplies its guard, grid and table, and upper_tail(row, d, w): Phi(-z), still scaled.
template <class T, class Scheme>
struct CdfNorm {
  using V = Lanes<T>;

  static constexpr Guard guard = Scheme::guard;
  static constexpr int block = 2 * lane_count<V>;
  static constexpr char report_name[] = "";

  static constexpr Grid<T> grid = Scheme::grid;
  static constexpr T last_point = (std::size(Scheme::table) - 1) * grid.spacing;
  static constexpr T shifter = power_of_two<T>(Format<T>::fraction_bits) * grid.spacing;
  static constexpr T inverse_scale = 1 / grid.scale;

  // Next to the bound, Phi is so near half the least subnormal that a short series can round to 0.
  static constexpr T fast_bound = from_bits(bits_of(cdf_norm_lower_bound<T>) - 1);

  static Mask in_fast_range(V x) { return x > fast_bound; }

  struct Step {
    V x, d, w;
    RowsFor<T> rows;
  };

  static Step prepare(V x) {
    const V z = max(min(abs(x), broadcast(last_point)), broadcast(grid.floor));
    const auto [z0, bits] = round_by_shifter(z, shifter);
    const V d = z - z0;
    return {x, d, z0 * d, rows_of<lane_count<V>>(bits - bits_of(shifter))};
  }

  static V fast(const Step& step) {
    const auto [x, d, w, rows] = step;
    const V tail = Scheme::upper_tail(gather(Scheme::table, rows), d, w);
    // Unscaled, that is the tail itself for a negative x, and -(tail - 1) for the others.
    return (tail - zero_where(is_negative(x), broadcast(grid.scale))) *
           xor_sign(broadcast(-inverse_scale), sign_of(x));
  }

  static Outcome<T> special(T x) {
    if constexpr (std::same_as<T, Flt64>) {
      return kdcdfnorm_cout_rare(x);
    } else {
      return kscdfnorm_cout_rare(x);
    }
  }
};

// value - density (d + rest), for high accuracy. With a head of `kept` bits the density's product
// with d is exact, and the rounding error of the first difference is kept.
template <int kept, Vector V>
V compensated_step(V value, V density, V d, V rest) {
  const auto [head, tail] = split_by_cutting<kept>(density);
  const V first = head * d;
  const V difference = value - first;
  const V error = first - (value - difference);
  return difference - ((rest * density + d * tail) + error);
}

}  // namespace zelvm
