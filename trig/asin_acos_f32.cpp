// Asin and Acos by the scheme of half_angle.h. High accuracy carries sqrt w and pi as head and
// tail: with a head h of 8 bits, w - h^2 is exact, and the root's tail is (w - h^2) / (sqrt w + h).
#include "trig/half_angle.h"

namespace zelvm {
namespace {

using Asin = InverseSine<Flt32, Arc::Sine>;
using Acos = InverseSine<Flt32, Arc::Cosine>;

// P(z) / z, to three accuracies.
constexpr Flt32 five_terms[] = {0x1.5555ccp-3F, 0x1.3300f2p-4F, 0x1.749846p-5F, 0x1.8b13b6p-6F,
                                0x1.5a67dap-5F};
constexpr Flt32 four_terms[] = {0x1.554f88p-3F, 0x1.34e25cp-4F, 0x1.4795p-5F, 0x1.9a201cp-5F};
constexpr Flt32 two_terms[] = {0x1.5201ecp-3F, 0x1.82a42ep-4F};

constexpr HeadTail<Flt32> right_angle = {0x1.921fb4p0F, 0x1.4442dp-24F};

// 2 scale sqrt t, from the estimate and one Newton step.
F32x4 root_by_newton(F32x4 t, Flt32 scale = 0.5F) {
  const F32x4 estimate = reciprocal_root_estimate(t);
  const F32x4 root = t * estimate;
  return (estimate * root - 3) * (root * -scale);
}

struct HighAccuracyAsin : Asin {
  static F32x4 fast(F32x4 x) {
    const HalfAngle<F32x4> h = {x, abs(x) >= 0.5F};
    const F32x4 root = root_by_newton(h.w);
    const F32x4 root_head = leading_bits<8>(root);
    const F32x4 root_tail = (h.w - root_head * root_head) / (root + root_head);

    // Half of pi/2 goes in ahead of the factor, where it cancels against the root's head exactly.
    const F32x4 base = h.on_outer(right_angle.head / 2);
    const F32x4 heads = base * 0.5F - select(h.outer, root_head, h.a);
    const F32x4 tails = only_where(h.outer, root_tail - right_angle.tail / 2);
    const F32x4 rest = select(h.outer, root, h.a) * in_two_chains_from_z(h.z, five_terms);
    return or_sign(((rest + tails) - heads) * h.asin_factor() + base, sign_of(x));
  }
};

struct HighAccuracyAcos : Acos {
  static F32x4 fast(F32x4 x) {
    const HalfAngle<F32x4> h = {x, abs(x) >= 0.5F};
    const F32x4 root = sqrt(h.w);
    const F32x4 root_head = leading_bits<8>(root);
    const F32x4 sum = root + root_head;
    const F32x4 estimate = reciprocal_estimate(sum);
    const F32x4 root_tail = ((h.w - root_head * root_head) * estimate) * (2 - sum * estimate);

    // The base's tail goes in ahead of the factor, and is divided by it.
    const F32x4 tail = broadcast(right_angle.tail);
    const F32x4 tails =
        select(h.outer, root_tail - only_where(is_negative(x), tail), xor_sign(-tail, sign_of(x)));
    const F32x4 rest = select(h.outer, root, h.a) * in_two_chains_from_z(h.z, five_terms);
    return ((rest + tails) + select(h.outer, root_head, h.a)) * h.acos_factor() +
           h.acos_base(right_angle.head);
  }
};

template <Arc arc, auto& series>
struct LowAccuracy : InverseSine<Flt32, arc> {
  static F32x4 fast(F32x4 x) {
    const HalfAngle<F32x4> h = {x, abs(x) >= 0.5F};
    return h.plainly<arc>(sqrt(h.w), in_two_chains_from_z(h.z, series));
  }
};

struct EnhancedPerformanceAsin : Asin {
  static F32x4 fast(F32x4 x) {
    const HalfAngle<F32x4> h = {x, abs(x) > 0.5F};
    return h.plainly<Arc::Sine>(root_by_newton(h.w), horner(h.z, two_terms) * h.z);
  }
};

struct EnhancedPerformanceAcos : Acos {
  // u is v times its factor.
  static F32x4 fast(F32x4 x) {
    const HalfAngle<F32x4> h = {x, abs(x) >= 0.5F};
    const F32x4 u = select(h.outer, or_sign(root_by_newton(1 - h.a, root_half), sign_of(x)), -x);
    return h.acos_base() + (u * (horner(h.z, two_terms) * h.z) + u);
  }
};

}  // namespace

VmStatus own_zels_sAsin_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<HighAccuracyAsin>(src, dst, count);
}

VmStatus own_zels_sAsin_Q5LAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<LowAccuracy<Arc::Sine, five_terms>>(src, dst, count);
}

VmStatus own_zels_sAsin_Q5EPnnn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<EnhancedPerformanceAsin>(src, dst, count);
}

VmStatus own_zels_sAcos_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<HighAccuracyAcos>(src, dst, count);
}

VmStatus own_zels_sAcos_Q5LAynn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<LowAccuracy<Arc::Cosine, four_terms>>(src, dst, count);
}

VmStatus own_zels_sAcos_Q5EPnnn(const Flt32* src, Flt32* dst, int count) {
  return by_lanes<EnhancedPerformanceAcos>(src, dst, count);
}

}  // namespace zelvm
