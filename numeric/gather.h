// Table lookup for lanes. SSE2 has no gather, so each lane's row is loaded whole and the rows are
// transposed into columns. Indices are not checked: mask or clamp those of lanes that may be wild.
#pragma once

#include "numeric/lanes.h"

namespace zelvm {

// One row number for each of N lanes.
template <int N>
using Rows = std::array<uint32_t, N>;

// Row numbers from the low 32 bits of each of N lanes.
template <int N, Vector V>
Rows<N> rows_of(V index) {
  const auto words = as<U32x4>(index);
  return generate<N>([&](int lane) { return words[lane * (4 / N)]; });
}

// The rows of the two halves that `widen` makes.
inline std::array<Rows<2>, 2> halves(Rows<4> rows) {
  return {{{rows[0], rows[1]}, {rows[2], rows[3]}}};
}

namespace detail {

// Two Flt32 from each of two places.
inline F32x4 load_pairs(const Flt32* a, const Flt32* b) {
  return as<F32x4>(F64x2{load<Flt64>(a), load<Flt64>(b)});
}

// Fills `columns` from number `done` on, by the widest transposition that still fits.
template <std::size_t done, std::size_t K>
void transpose(std::array<const Flt32*, 4> row, std::array<F32x4, K>& columns) {
  if constexpr (K - done >= 2) {
    const F32x4 low = load_pairs(row[0] + done, row[1] + done);
    const F32x4 high = load_pairs(row[2] + done, row[3] + done);
    columns[done] = shuffle<0, 2, 4, 6>(low, high);
    columns[done + 1] = shuffle<1, 3, 5, 7>(low, high);
    transpose<done + 2>(row, columns);
  } else if constexpr (K - done == 1) {
    columns[done] = F32x4{row[0][done], row[1][done], row[2][done], row[3][done]};
  }
}

template <std::size_t done, std::size_t K>
void transpose(std::array<const Flt64*, 2> row, std::array<F64x2, K>& columns) {
  if constexpr (K - done >= 2) {
    const auto first = load<F64x2>(row[0] + done), second = load<F64x2>(row[1] + done);
    columns[done] = shuffle<0, 2>(first, second);
    columns[done + 1] = shuffle<1, 3>(first, second);
    transpose<done + 2>(row, columns);
  } else if constexpr (K - done == 1) {
    columns[done] = F64x2{row[0][done], row[1][done]};
  }
}

}  // namespace detail

template <class T>
using RowsFor = Rows<16 / sizeof(T)>;

// The columns of each lane's row: `auto [head, tail] = gather(table, j)`. Unused ones cost nothing.
template <class T, std::size_t N, std::size_t K>
std::array<Lanes<T>, K> gather(const T (&table)[N][K], RowsFor<T> rows) {
  std::array<Lanes<T>, K> columns;
  detail::transpose<0>(
      generate<lane_count<Lanes<T>>>([&](int lane) { return &table[rows[lane]][0]; }), columns);
  return columns;
}

// A table of single numbers, floating or integer.
template <class T, std::size_t N>
requires std::is_arithmetic_v<T>
auto gather(const T (&table)[N], RowsFor<T> rows) {
  using V = decltype(broadcast(T{}));
  if constexpr (sizeof(T) == 4) {
    return V{table[rows[0]], table[rows[1]], table[rows[2]], table[rows[3]]};
  } else {
    return V{table[rows[0]], table[rows[1]]};
  }
}

template <class Table, Vector V>
auto gather(const Table& table, V index) {
  return gather(table, rows_of<16 / sizeof(std::remove_all_extents_t<Table>)>(index));
}

}  // namespace zelvm
