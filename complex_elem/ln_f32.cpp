// The logarithm by the scheme of ln_parts.h. The squares of the parts are exact in double
// precision. Away from the unit circle their sum is s = 2^k f, and ln s = k ln2 + ln f.
#include "complex_elem/ln_parts.h"
#include "frame/loops.h"
#include "numeric/exact.h"
#include "numeric/gather.h"
#include "numeric/roots.h"
#include "numeric/tables/ln_rcp_head_tail_64_f32.h"

namespace zelvm {
namespace {

// Four lanes in double precision.
using Wide = std::array<F64x2, 2>;

U32x4 high_words_of(Wide x) { return high_words(x[0], x[1]); }
F32x4 narrowed(Wide x) { return narrow(x[0], x[1]); }

constexpr int high_fraction_bits = 20;

F32x4 exponent_of(U32x4 words) {
  return to_f32x4(as<I32x4>(words >> high_fraction_bits) - Format<Flt64>::bias);
}

// For the real part a Class supplies ln s away from the circle, and ln(1 + d) next to it.
template <class Class>
struct Kernel : Ln<Flt32, Class> {
  using Base = Ln<Flt32, Class>;
  static constexpr int block = 8;
  static constexpr Flt64 near_band = 0.03;

  static Mask in_fast_range(Complex<F32x4> z) {
    return Base::both_parts_within(z, 0x1p-125F, 0x1p123F);
  }

  static F32x4 ln_of_square(Complex<F32x4> z) {
    const auto squares = [](F32x4 x) {
      return generate<2>([&](int k) { return widen(x)[k] * widen(x)[k]; });
    };
    const Wide x2 = squares(z.re), y2 = squares(z.im);
    const Wide s = {x2[0] + y2[0], x2[1] + y2[1]};
    const Mask near =
        high_words_of(generate<2>([&](int k) { return as<F64x2>(abs(s[k] - 1) <= near_band); }));
    if (!any(near)) return Class::ln(s);

    const Wide d = generate<2>([&](int k) { return (max(x2[k], y2[k]) - 1) + min(x2[k], y2[k]); });
    return all(near) ? Class::ln1p(d) : select(near, Class::ln1p(d), Class::ln(s));
  }

  static Complex<F32x4> fast(const typename Base::Halfway& h) {
    return {ln_of_square(h.z) * 0.5F, Base::argument(h.z, h.angle)};
  }
};

// ln f = ln(1 + p) - ln r, where r is 1 / f to 8 bits and p = f r - 1.
struct Tabled {
  static constexpr HeadTail<Flt32> ln2 = {0x1.628p-1F, 0x1.90bfbep-11F};
  // (ln(1 + p) - p) / p^2
  static constexpr Flt32 series[] = {-0.5F, 0x1.555556p-2F, -0.25F};

  static F32x4 ln(Wide s) {
    const U32x4 words = high_words_of(s);
    const F32x4 k = exponent_of(words);
    const U32x4 j = ((words >> (high_fraction_bits - 7) & 127) + 1) >> 1;
    const auto [r, log_head, log_tail] = gather(ln_rcp_head_tail_64_f32, j);

    // The head of f has 9 bits, so u is exact.
    const auto f =
        generate<2>([&](int half) { return split_by_cutting<9>(significand_of(s[half])); });
    const F32x4 u = narrow(f[0].head, f[1].head) * r - 1;
    const F32x4 v = narrow(f[0].tail, f[1].tail) * r;
    const F32x4 p = u + v;
    const F32x4 small = (horner(p, series) * (p * p) + (k * ln2.tail + log_tail)) + v;
    return small + (k * ln2.head + (log_head + u));
  }
};

struct HighAccuracy : Tabled {
  static constexpr Guard guard = Guard::MaskAllExt64 | Guard::GradualUnderflow;
  static constexpr Flt64 near_series[] = {0x1.ffffff513801bp-1, -0x1.fffffd7f0886ap-2,
                                          0x1.5584a45eeef6fp-2, -0x1.002f5040e29d7p-2};

  static F32x4 ln1p(Wide d) {
    return narrowed(generate<2>([&](int k) { return horner(d[k], near_series) * d[k]; }));
  }

  static auto reduce(F32x4 x, F32x4 y) { return by_five_centres(y, x); }
};

struct LowAccuracy : Tabled {
  static constexpr Guard guard = Guard::MaskAllExt64;
  static constexpr Flt32 near_series[] = {1, -0x1.fffffep-2F, 0x1.5584a4p-2F, -0x1.002f5p-2F};
  static constexpr auto& atan_series = long_atan_series_f32;

  static F32x4 ln1p(Wide d) { return horner(narrowed(d), near_series) * narrowed(d); }

  static Angle<F32x4> reduce(F32x4 x, F32x4 y) { return by_octants(y > x, y, x, true_quotient); }
};

// No table: f is cut to 21 bits, and taken from sqrt(1/2) to sqrt(2).
struct EnhancedPerformance {
  static constexpr Guard guard = Guard::MaskAllExt64;
  static constexpr Flt32 least_f = 0x1.6a09fp-1F;
  static constexpr Flt32 near_series[] = {0x1.0009dap0F, -0x1.0013b6p-1F};
  static constexpr auto& atan_series = short_atan_series_f32;

  static F32x4 ln(Wide s) {
    const U32x4 words = high_words_of(s) + (high_word(1.0) - high_word(Flt64{least_f}));
    const U32x4 above_least = words & ((1U << high_fraction_bits) - 1);
    const F32x4 f = from_bits((above_least << 3) + bits_of(least_f));
    return log_by_polynomial({exponent_of(words), f}, short_ln_series_f32, ln2_f32);
  }

  static F32x4 ln1p(Wide d) { return horner(narrowed(d), near_series) * narrowed(d); }

  static Angle<F32x4> reduce(F32x4 x, F32x4 y) {
    return by_octants(y > x, y, x, estimated_quotient);
  }
};

}  // namespace

VmStatus own_zels_cLn_Q5HAynn(const Cplx32* src, Cplx32* dst, int count) {
  return by_lanes<Kernel<HighAccuracy>>(src, dst, count);
}

VmStatus own_zels_cLn_Q5LAynn(const Cplx32* src, Cplx32* dst, int count) {
  return by_lanes<Kernel<LowAccuracy>>(src, dst, count);
}

VmStatus own_zels_cLn_Q5EPnnn(const Cplx32* src, Cplx32* dst, int count) {
  return by_lanes<Kernel<EnhancedPerformance>>(src, dst, count);
}

}  // namespace zelvm
