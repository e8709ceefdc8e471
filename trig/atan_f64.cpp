// atan |x| = atan c + atan t, by the reduction of numeric/atan_reduction.h with five centres. The
// formula holds for every argument: an infinity has t = -0, and a NaN passes through.
#include "frame/loops.h"
#include "numeric/atan_reduction.h"

namespace zelvm {
namespace {

// A Scheme has the `series` for (atan t - t) / t^3, and adds up the result.
template <class Scheme>
struct Atan {
  static constexpr Guard guard = Guard::MaskAll;
  static constexpr int block = 4;

  static F64x2 fast(F64x2 x) {
    const auto centre = nearest_centre(abs(x), broadcast(1.0));
    const F64x2 t = centre.reduce(abs(x));
    const F64x2 rest = in_two_chains_from_z(t * t, Scheme::series) * t;
    return or_sign(Scheme::sum(centre.angle, t, rest), sign_of(x));
  }
};

struct HighAccuracy {
  static constexpr Flt64 series[] = {
      -0x1.5555555555509p-2, 0x1.999999998e492p-3, -0x1.2492491fdfc9cp-3, 0x1.c71c6fd40e52p-4,
      -0x1.745cdae90549p-4,  0x1.3b0f1459b9fd4p-4, -0x1.10d58403897ap-4,  0x1.ddd7216b6a1b8p-5,
      -0x1.9785816ac714dp-5, 0x1.2ad8f0c29b3cbp-5, -0x1.0a0140b247b6ep-6};

  static F64x2 sum(HeadTail<F64x2> angle, F64x2 t, F64x2 rest) {
    return ((rest + angle.tail) + t) + angle.head;
  }
};

struct EnhancedPerformance {
  static constexpr Flt64 series[] = {-0x1.555540da51cb9p-2, 0x1.998d8bcc8fe69p-3,
                                     -0x1.23687c538bda2p-3, 0x1.ad831bd486d98p-4,
                                     -0x1.dbca6813ceb52p-5};

  static F64x2 sum(HeadTail<F64x2> angle, F64x2 t, F64x2 rest) { return (rest + t) + angle.head; }
};

}  // namespace

VmStatus own_zels_dAtan_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_formula<Atan<HighAccuracy>>(src, dst, count);
}

VmStatus own_zels_dAtan_Q5EPnnn(const Flt64* src, Flt64* dst, int count) {
  return by_formula<Atan<EnhancedPerformance>>(src, dst, count);
}

}  // namespace zelvm
