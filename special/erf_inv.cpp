// erfinv(x) = x F(1 - |x|), by inverse_scheme.h. Where 1 - |x| would round to 1, it is x
// sqrt(pi)/2.
#include "frame/loops.h"
#include "special/inverse_scheme.h"
#include "special/tables/kderfinv_data_ep.h"
#include "special/tables/kderfinv_data_ha.h"
#include "special/tables/kderfinv_data_la.h"
#include "special/tables/kserfinv_data_ep.h"
#include "special/tables/kserfinv_data_ha.h"
#include "special/tables/kserfinv_data_la.h"

namespace zelvm {
namespace {

using HA64 = CompensatedInverse<kderfinv_data_ha, 2>;
using LA64 = PlainInverse<kderfinv_data_la, 2>;
using HA32 = CompensatedInverse<kserfinv_data_ha, 3>;
using LA32 = PlainInverse<kserfinv_data_la, 3>;
using EP32 = PlainInverse<kserfinv_data_ep, 4>;

Flt32 near_zero(Flt32 x) {
  constexpr Flt64 slope = 0x1.c5bf891b4ef6bp-1;
  return static_cast<Flt32>(Flt64{x} * slope);
}

// The product is formed in two parts, 2^256 times too large, and rounded once.
Flt64 near_zero(Flt64 x) {
  constexpr HeadTail<Flt64> slope = {0x1.c5cp-1, -0x1.db92c4255618fp-19};
  constexpr Flt64 lift = 0x1p256;
  constexpr Flt64 drop = 0x1p-256;
  constexpr Flt64 normal_bound = least_normal<Flt64> * lift;

  const Flt64 lifted = x * lift;
  const auto [head, tail] = split_by_scaling(lifted);
  const Flt64 large = head * slope.head;
  const Flt64 small = slope.head * tail + lifted * slope.tail;
  const Flt64 y = large + small;
  if (abs(y) >= normal_bound) return y * drop;

  // Beside this bias, the sum is rounded just where a subnormal number ends.
  const Flt64 bias = copy_sign(normal_bound, x);
  const Flt64 rough = split_by_scaling(y + bias).head;
  const Flt64 biased = rough + ((large - (rough - bias)) + small);
  return copy_sign((biased - bias) * drop, x);
}

// The arguments that the kernels leave out of their fast ranges.
template <class T>
struct ErfInvFrame {
  static constexpr Guard guard = Guard::MaskSimd;
  static constexpr char report_name[] = "";

  static Outcome<T> special(T x) {
    if (is_nan(x)) return {quieted(x)};
    if (abs(x) > 1) return {default_nan<T>, VmWarnDomain};
    if (abs(x) == 1) return {copy_sign(infinity<T>, x), VmWarnPole};
    return {is_zero(x) ? x : near_zero(x)};
  }
};

template <class Table, int elements>
struct ErfInv : ErfInvFrame<typename Table::T> {
  using T = typename Table::T;
  using V = Lanes<T>;

  static constexpr int block = elements;
  static constexpr uint32_t first_fast_word = high_word(least_tabled<T>) + std::same_as<T, Flt64>;

  static Mask in_fast_range(V x) {
    return in_range(high_words(abs(x)), first_fast_word, high_word(T{1}));
  }

  static Placed<ErfArgument<V>> prepare(V x) { return Table::place(ErfArgument<V>::of(x)); }
  static V fast(const Placed<ErfArgument<V>>& at) { return Table::product(at); }
};

// A cubic in the offset of y = 1 - |x| from the middle of its piece, unscaled, on the sixteenths of
// the binades from 2^-53 up. Where y rounds to 1, a last row makes it x sqrt(pi)/2. A NaN passes
// through the product.
struct ErfInvByCubics : ErfInvFrame<Flt64> {
  static constexpr int block = 8;

  // The exponent of y and the leading four bits of its fraction number its piece.
  static constexpr uint64_t piece_bits = 0x3fff000000000000;
  static constexpr uint64_t half_piece = 0x0000800000000000;
  static constexpr int piece_shift = 48;
  static constexpr uint64_t first_piece = bits_of(least_tabled<Flt64>) >> piece_shift;

  struct Piece {
    F64x2 x, r;
    Rows<2> rows;
  };

  static Mask in_fast_range(F64x2 x) { return ~Mask(abs(x) >= 1); }

  static Piece prepare(F64x2 x) {
    // Given a NaN, min gives the bound, which is the first row's.
    const F64x2 y = 1 - min(abs(x), broadcast(1 - least_tabled<Flt64>));
    const U64x2 piece = bits_of(y) & piece_bits;
    return {x, y - from_bits(piece | half_piece), rows_of<2>((piece >> piece_shift) - first_piece)};
  }

  static F64x2 fast(const Piece& at) {
    const auto [c3, c2, c1, c0] = gather(kderfinv_data_ep, at.rows);
    return horner(at.r, c0, c1, c2, c3) * at.x;
  }
};

}  // namespace

VmStatus own_zels_sErfInv_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<ErfInv<HA32, 8>>(src, dst, count);
}

VmStatus own_zels_sErfInv_Q5LAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<ErfInv<LA32, 16>>(src, dst, count);
}

VmStatus own_zels_sErfInv_Q5EPnnn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<ErfInv<EP32, 16>>(src, dst, count);
}

VmStatus own_zels_dErfInv_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<ErfInv<HA64, 4>>(src, dst, count);
}

VmStatus own_zels_dErfInv_Q5LAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<ErfInv<LA64, 4>>(src, dst, count);
}

VmStatus own_zels_dErfInv_Q5EPnnn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<ErfInvByCubics>(src, dst, count);
}

}  // namespace zelvm
