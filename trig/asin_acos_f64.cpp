// Asin and Acos by the scheme of half_angle.h. High accuracy carries sqrt w and pi as head and
// tail, and finds the root from the single-precision estimate, with neither a root nor a division.
#include "trig/half_angle.h"

namespace zelvm {
namespace {

// P(z) / z, to three accuracies.
constexpr Flt64 thirteen_terms[] = {
    0x1.5555555555579p-3, 0x1.333333332dc42p-4, 0x1.6db6db724fe19p-5, 0x1.f1c71a7cedd43p-6,
    0x1.6e8be19f6199dp-6, 0x1.1c49bd43e63f7p-6, 0x1.ca247eb6664e5p-7, 0x1.755bdefc292c9p-7,
    0x1.622cb270118bp-7,  0x1.d768b20a865acp-9, 0x1.6825c16316f03p-6, -0x1.5e9019191be85p-6,
    0x1.0d60d1986aec6p-5};
constexpr Flt64 twelve_terms[] = {
    0x1.5555555555376p-3, 0x1.33333333719ebp-4, 0x1.6db6db406320ep-5,  0x1.f1c72ceb416d5p-6,
    0x1.6e89e3100fcf1p-6, 0x1.1c6ceb88ca473p-6, 0x1.c6e8c410e2125p-7,  0x1.8f4faf7a28c4ap-7,
    0x1.a6f70a989886bp-8, 0x1.4354494f57a7p-6,  -0x1.0f34c39628e27p-6, 0x1.074ce2cbcc7dfp-5};
constexpr Flt64 eleven_terms[] = {0x1.5555555556e3cp-3,  0x1.33333330711a8p-4, 0x1.6db6dd20120f3p-5,
                                  0x1.f1c697859c3e2p-6,  0x1.6e9769038be6dp-6, 0x1.1ba7cbc3f3a91p-6,
                                  0x1.d59ec6e98bfe2p-7,  0x1.31d56ba773964p-7, 0x1.2d892cc96efafp-6,
                                  -0x1.884789efb5918p-7, 0x1.03e5b5e516dfbp-5};

constexpr Flt64 half_pi_tail = 0x1.1a62633145c07p-54;

// -sqrt t, for a positive normal t. With y near 1/sqrt t and t y^2 = 1 + e,
// sqrt t = t y (1 + e)^(-1/2). The head of t has an exact product with y, and y^2 is exact.
HeadTail<F64x2> negated_root(F64x2 t) {
  const F64x2 y = -root_seed<21>(t);
  const auto [head, tail] = split_by_cutting<21>(t);
  const F64x2 e = (head * (y * y) - 1) + tail * (y * y);
  return {head * y, (root_correction<5>(e) * y) * t + tail * y};
}

template <Arc arc>
struct HighAccuracy : InverseSine<Flt64, arc> {
  static F64x2 fast(F64x2 x) {
    const HalfAngle<F64x2> h = {x, abs(x) > 0.5};

    // v times the inverse sine's factor.
    const auto root = negated_root(4 * h.w);
    const F64x2 head = select(h.outer, root.head, h.a);
    const F64x2 tail = only_where(h.outer, root.tail);
    const F64x2 rest = in_two_chains_from_z(h.z, thirteen_terms) * (head + tail);

    if constexpr (arc == Arc::Sine) {
      // Half of pi/2 cancels against the head exactly.
      const F64x2 half_base = h.on_outer(half_pi<Flt64> / 2);
      const F64x2 small = (h.on_outer(half_pi_tail) + tail) + rest;
      return or_sign((small + (head + half_base)) + half_base, sign_of(x));
    } else {
      const F64x2 flip = sign_of(-x);
      const F64x2 small = (xor_sign(h.acos_base(half_pi_tail), flip) + tail) + rest;
      return xor_sign(small + head, flip) + h.acos_base();
    }
  }

  static Outcome<Flt64> special(Flt64 x) {
    if (is_nan(x)) return {quieted(arc == Arc::Sine ? x : xor_sign(x, -0.0))};
    return InverseSine<Flt64, arc>::special(x);
  }
};

struct LowAccuracyAsin : InverseSine<Flt64, Arc::Sine> {
  static F64x2 fast(F64x2 x) {
    const HalfAngle<F64x2> h = {x, abs(x) > 0.5};
    return h.plainly<Arc::Sine>(sqrt(h.w), in_two_chains_from_z(h.z, twelve_terms));
  }
};

struct LowAccuracyAcos : InverseSine<Flt64, Arc::Cosine> {
  static F64x2 fast(F64x2 x) {
    const HalfAngle<F64x2> h = {x, abs(x) >= 0.5};
    return h.plainly<Arc::Cosine>(sqrt(h.w), in_two_chains_from_z(h.z, eleven_terms));
  }
};

}  // namespace

VmStatus own_zels_dAsin_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<HighAccuracy<Arc::Sine>>(src, dst, count);
}

VmStatus own_zels_dAsin_Q5LAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<LowAccuracyAsin>(src, dst, count);
}

VmStatus own_zels_dAcos_Q5HAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<HighAccuracy<Arc::Cosine>>(src, dst, count);
}

VmStatus own_zels_dAcos_Q5LAynn(const Flt64* src, Flt64* dst, int count) {
  return by_lanes<LowAccuracyAcos>(src, dst, count);
}

}  // namespace zelvm
