// Phi^-1(p) = -sqrt(2) erfcinv(2p), by inverse_scheme.h with tables of sqrt(2) F, and by far_tail.h
// for the least p.
#include "special/between_poles.h"
#include "special/tables/dCdfNormInv_EP_Table.h"
#include "special/tables/dCdfNormInv_HA_Table.h"
#include "special/tables/dCdfNormInv_LA_Table.h"
#include "special/tables/sCdfNormInv_EP_Table.h"
#include "special/tables/sCdfNormInv_HA_Table.h"
#include "special/tables/sCdfNormInv_LA_Table.h"

namespace zelvm {
namespace {

using HA64 = CompensatedInverse<dCdfNormInv_HA_Table, 2>;
using LA64 = PlainInverse<dCdfNormInv_LA_Table, 2>;
using EP64 = PlainInverse<dCdfNormInv_EP_Table, 4>;
using HA32 = CompensatedInverse<sCdfNormInv_HA_Table, 3>;
using LA32 = PlainInverse<sCdfNormInv_LA_Table, 3>;
using EP32 = PlainInverse<sCdfNormInv_EP_Table, 4>;

// The table type fixes the element type as well as the accuracy, so it must agree with the
// pointers of the entry point that names it.
template <class Table>
struct CdfNormInv {
  using T = typename Table::T;
  using V = Lanes<T>;

  static constexpr auto report_name = std::same_as<T, Flt32> ? "ksCdfNormInv" : "kdCdfNormInv";
  // The argument is a probability, so the domain ends at 1, where 2p reaches the end of erfcinv's
  // domain, 2. At 0 erfcinv is +infinity, and the factor -sqrt(2) turns its sign.
  static constexpr T domain_end = 1;
  static constexpr T at_zero = -infinity<T>;
  // One tail serves both precisions and all accuracy classes, so a change to it reaches all six
  // entry points.
  static constexpr auto far_tail = dCdfNormInv_Tail;

  // Doubling is exact in binary, even for subnormal p, and cannot overflow for p up to 1. For p =
  // 0.25 the argument is 0.5, erfcinv gives about 0.4769, and the result is about -0.6745. The
  // factor sqrt(2) is already in the table and costs no further rounding.
  static Placed<ErfcArgument<V>> prepare(V p) { return Table::place(ErfcArgument<V>{p + p}); }
  static V fast(const Placed<ErfcArgument<V>>& at) { return Table::product(at); }
};

}  // namespace

VmStatus own_zels_sCdfNormInv_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<BetweenPoles<CdfNormInv<HA32>>>(src, dst, count);
}

VmStatus own_zels_sCdfNormInv_Q5LAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<BetweenPoles<CdfNormInv<LA32>>>(src, dst, count);
}

VmStatus own_zels_sCdfNormInv_Q5EPnnn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<BetweenPoles<CdfNormInv<EP32>>>(src, dst, count);
}

VmStatus own_zels_dCdfNormInv_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<BetweenPoles<CdfNormInv<HA64>>>(src, dst, count);
}

VmStatus own_zels_dCdfNormInv_Q5LAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<BetweenPoles<CdfNormInv<LA64>>>(src, dst, count);
}

VmStatus own_zels_dCdfNormInv_Q5EPnnn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<BetweenPoles<CdfNormInv<EP64>>>(src, dst, count);
}

}  // namespace zelvm
