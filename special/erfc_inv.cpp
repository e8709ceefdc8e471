// erfcinv(x) = -(x - 1) F(min(x, 2 - x)), by inverse_scheme.h, and by far_tail.h for the least x.
#include "special/between_poles.h"
#include "special/erfcinv_tables.h"

namespace zelvm {
namespace {

using namespace erfcinv_tables;

template <class Table>
struct ErfcInv {
  using T = typename Table::T;
  using V = Lanes<T>;

  static constexpr auto report_name = std::same_as<T, Flt32> ? "ksErfcInv" : "kdErfcInv";
  static constexpr T domain_end = 2;
  static constexpr T at_zero = infinity<T>;
  static constexpr auto far_tail = dErfcInv_Tail;

  static Placed<ErfcArgument<V>> prepare(V x) { return Table::place(ErfcArgument<V>{x}); }
  static V fast(const Placed<ErfcArgument<V>>& at) { return -Table::product(at); }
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
