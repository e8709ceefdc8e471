// atan |x| = atan c + atan t, by the reduction of numeric/atan_reduction.h. High accuracy has four
// centres and divides. The other classes have t = |x| below 1, and beyond it estimate t = -1/|x|.
#include "frame/loops.h"
#include "numeric/atan_reduction.h"
#include "numeric/roots.h"
#include "numeric/x87.h"

namespace zelvm {
namespace {

// Shared by the three classes below. Two of them add only a `fast` that holds for every argument;
// LowAccuracy also has a fast range and a `special`.
struct Atan {
  static constexpr Guard guard = Guard::MaskAll;
  static constexpr int block = 8;
};

struct HighAccuracy : Atan {
  // About 0.4375, 0.72 and 2.29. They must ascend, as centre_among expects, and they keep |t|
  // within 0.4375, the range of the series.
  static constexpr Flt32 bounds[] = {0.4375F, 0x1.70a3d8p-1F, 0x1.251eb8p1F};
  // Each row is c, then atan c as a short head and a tail. The last row is the infinite centre,
  // whose angle is pi/2 and whose c must be 1 so that t = -1/|x|.
  static constexpr Flt32 centres[][3] = {{0, 0, 0},
                                         {0.53125F, 0x1.fp-2F, 0x1.03742ep-8F},
                                         {1, 0x1.8p-1F, 0x1.21fb54p-5F},
                                         {1, 0x1.9p0F, 0x1.0fdaa2p-7F}};
  // (atan t - t) / t^3
  static constexpr Flt32 series[] = {-0x1.555542p-2F, 0x1.998db8p-3F, -0x1.236ba4p-3F,
                                     0x1.adaf34p-4F, -0x1.dc9c22p-5F};

  static F32x4 fast(F32x4 x) {
    const F32x4 a = abs(x);
    // For a = 4 all three bounds are passed, so t = -0.25. A NaN passes none, takes the zero
    // centre and stays a NaN.
    const auto centre = centre_among(centres, {a > bounds[0], a > bounds[1], a > bounds[2]});
    const F32x4 t = centre.reduce(a);
    const F32x4 rest = (horner(t * t, series) * (t * t)) * t;
    // The small terms are added first and the head last, to lose the least in rounding. The sum is
    // never negative, so the sign can be OR-ed in, and -0 stays -0.
    return or_sign(((rest + centre.angle.tail) + t) + centre.angle.head, sign_of(x));
  }
};

template <Coefficients List>
F32x4 by_reciprocal(F32x4 x, F32x4 minus_reciprocal, const List& series) {
  const Mask steep = abs(x) >= 1;
  // Lanes below 1 drop `minus_reciprocal`, so it may be infinite or NaN there, as for x = 0.
  return or_sign(unfolded(steep, select(steep, minus_reciprocal, abs(x)), series), sign_of(x));
}

struct LowAccuracy : Atan {
  static constexpr Flt32 series[] = {1,
                                     -0x1.5554a6p-2F,
                                     0x1.9972e8p-3F,
                                     -0x1.22e4p-3F,
                                     0x1.b3da48p-4F,
                                     -0x1.33603cp-4F,
                                     0x1.5dba9cp-5F,
                                     -0x1.0744b8p-6F,
                                     0x1.758a6ep-9F};

  // The Newton step would multiply an infinity by zero.
  static Mask in_fast_range(F32x4 x) { return abs(x) != infinity<Flt32>; }

  static F32x4 fast(F32x4 x) {
    const F32x4 estimate = reciprocal_estimate(abs(x));
    // One Newton step that gives -1/|x| directly, and squares the estimate's relative error: for
    // |x| = 2, an estimate of 0.4999 becomes -0.49999998.
    return by_reciprocal(x, (estimate * abs(x) - 2) * estimate, series);
  }

  static Flt32 special(Flt32 x) { return static_cast<Flt32>(x87_atan2(x, 1)); }
};

struct EnhancedPerformance : Atan {
  // The least normal result may come out just below that number.
  static constexpr Guard guard = Atan::guard | Guard::GradualUnderflow;
  // The first coefficient is about 0.999968 and not 1, so a tiny x comes out slightly smaller than
  // it went in.
  static constexpr Flt32 series[] = {0x1.fffbc8p-1F, -0x1.5391eep-2F, 0x1.7a39a2p-3F,
                                     -0x1.747528p-4F, 0x1.7db9a8p-6F};

  // The estimate is never multiplied by |x|, so an infinity needs no detour here.
  static F32x4 fast(F32x4 x) { return by_reciprocal(x, -reciprocal_estimate(abs(x)), series); }
};

}  // namespace

VmStatus own_zels_sAtan_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_formula<HighAccuracy>(src, dst, count);
}

VmStatus own_zels_sAtan_Q5LAynn(const Flt32* src, Flt32* dst, int count) {
  // Unlike the other two, this class needs by_blocks, since it has elements to send to `special`.
  return by_blocks<LowAccuracy>(src, dst, count);
}

VmStatus own_zels_sAtan_Q5EPnnn(const Flt32* src, Flt32* dst, int count) {
  return by_formula<EnhancedPerformance>(src, dst, count);
}

}  // namespace zelvm
