// erfcinv(x) = (x - 1) G(min(x, 2 - x)), by inverse_scheme.h with tables of
// G(y) = erfcinv(y) / (y - 1) = -F(y), and by far_tail.h for the least x. With G in the table and
// not F, each rounding goes the way the caller's mode asks of the result.
#include "special/between_poles.h"
#include "special/tables/dErfcInv_EP_Table.h"
#include "special/tables/dErfcInv_HA_Table.h"
#include "special/tables/dErfcInv_LA_Table.h"
#include "special/tables/sErfcInv_EP_Table.h"
#include "special/tables/sErfcInv_HA_Table.h"
#include "special/tables/sErfcInv_LA_Table.h"

namespace zelvm {
namespace {

using HA64 = CompensatedInverse<dErfcInv_HA_Table, 2>;
using LA64 = PlainInverse<dErfcInv_LA_Table, 2>;
using EP64 = PlainInverse<dErfcInv_EP_Table, 4>;
using HA32 = CompensatedInverse<sErfcInv_HA_Table, 3>;
using LA32 = PlainInverse<sErfcInv_LA_Table, 3>;
using EP32 = PlainInverse<sErfcInv_EP_Table, 4>;

template <class Table>
struct ErfcInv {
  using T = typename Table::T;
  using V = Lanes<T>;

  static constexpr auto report_name = std::same_as<T, Flt32> ? "ksErfcInv" : "kdErfcInv";
  static constexpr T domain_end = 2;
  static constexpr T at_zero = infinity<T>;
  static constexpr auto far_tail = dErfcInv_Tail;

  static Placed<ErfcArgument<V>> prepare(V x) { return Table::place(ErfcArgument<V>::of(x)); }
  static V fast(const Placed<ErfcArgument<V>>& at) { return Table::product(at); }
};

}  // namespace

VmStatus own_zels_sErfcInv_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<BetweenPoles<ErfcInv<HA32>>>(src, dst, count);
}

VmStatus own_zels_sErfcInv_Q5LAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<BetweenPoles<ErfcInv<LA32>>>(src, dst, count);
}

VmStatus own_zels_sErfcInv_Q5EPnnn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<BetweenPoles<ErfcInv<EP32>>>(src, dst, count);
}

VmStatus own_zels_dErfcInv_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<BetweenPoles<ErfcInv<HA64>>>(src, dst, count);
}

VmStatus own_zels_dErfcInv_Q5LAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<BetweenPoles<ErfcInv<LA64>>>(src, dst, count);
}

VmStatus own_zels_dErfcInv_Q5EPnnn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<BetweenPoles<ErfcInv<EP64>>>(src, dst, count);
}

}  // namespace zelvm
