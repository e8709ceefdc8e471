// The logarithm by the scheme of ln_parts.h. Away from the unit circle x^2 + y^2 = 2^k f, and its
// logarithm is k ln2 + ln(1 + u) - ln r, where a table gives r near 1 / f and u = f r - 1. High
// accuracy carries the sum of squares, and the quotient of the argument, as head and tail.
#include "complex_elem/ln_parts.h"
#include "complex_elem/tables/zLn_HA_Table.h"
#include "frame/loops.h"
#include "numeric/exact.h"
#include "numeric/gather.h"
#include "numeric/roots.h"
#include "numeric/tables/ln_and_reciprocal_256.h"

namespace zelvm {
namespace {

using Wide = HeadTail<F64x2>;

// 1 / v to about 11 bits, for a positive v = 2^n f whose reciprocal is normal. The estimate is
// taken for the leading 20 fraction bits of f and cut to 21 bits, so that its products with the
// 26-bit heads of the quotient are exact with room to spare.
F64x2 short_reciprocal(F64x2 v) {
  constexpr int wider_by = Format<Flt64>::fraction_bits - Format<Flt32>::fraction_bits;
  constexpr uint64_t kept = 0xFFFFFFF8;
  constexpr uint64_t rebias = 2 * Format<Flt64>::one - (uint64_t{Format<Flt32>::one} << wider_by);
  const F32x4 f = significand_of(as<F32x4>(bits_of(v) >> wider_by & kept));
  const U64x2 estimate = as<U64x2>(reciprocal_estimate(f)) & kept;
  return from_bits((estimate << wider_by) + rebias - (bits_of(v) & Format<Flt64>::exponent_mask));
}

// With d R = 1 + e, 1/d = R (1 - e + e^2 - ...). The products of the heads with R are exact.
Wide short_quotient(Wide n, Wide d) {
  static constexpr Flt64 geometric[] = {-1, 1, -1, 1, -1, 1};
  const F64x2 r = short_reciprocal(d.head);
  const F64x2 e = (d.head * r - 1) + d.tail * r;
  const F64x2 correction = (horner(e, geometric) * e) * r;
  return {r * n.head, (correction * n.head + correction * n.tail) + r * n.tail};
}

// x^2 in three terms of falling size. Each is exact, or wrong only far below the 106 bits of x^2.
std::array<F64x2, 3> square_in_terms(F64x2 x) {
  const auto [high, rest] = split_by_cutting<26>(x);
  const auto [middle, low] = split_by_cutting<26>(rest);
  const auto [second, error] = ordered_sum(2 * (high * middle), 2 * (high * low) + middle * middle);
  return {high * high, second, error + (2 * (middle * low) + low * low)};
}

// large^2 + small^2 - 1, for a sum of squares near 1.
Wide distance_from_circle(F64x2 large, F64x2 small) {
  const auto p = square_in_terms(large), q = square_in_terms(small);
  const Wide leading = ordered_sum(p[0], q[0]);
  const Wide first = exact_sum(leading.head - 1, leading.tail);
  const Wide second = exact_sum(first.head, p[1]);
  const Wide third = exact_sum(second.head, q[1]);
  return {third.head, (((first.tail + second.tail) + third.tail) + p[2]) + q[2]};
}

// For the real part a Class supplies the logarithm of the sum of squares away from the circle, and
// the series of (ln(1 + d) - d) / d^2 next to it.
template <class Class>
struct Kernel : Ln<Flt64, Class> {
  using Base = Ln<Flt64, Class>;
  static constexpr int block = Class::block;

  // Next to the circle the sum of squares is within 1/16 of 1, and so the larger part lies between
  // the roots of 15/32 and 17/16.
  static constexpr Flt64 near_band = 0.0625;
  static constexpr Flt64 near_above = 0x1.5e8add236a58fp-1;
  static constexpr Flt64 near_up_to = 0x1.07e0f66afed07p0;
  // Closer than this, the rounding errors in the tail of the distance would show.
  static constexpr Flt64 least_distance = 0x1p-70;

  static Mask in_fast_range(Complex<F64x2> z) {
    return Base::both_parts_within(z, 0x1p-500, 0x1p500);
  }

  static Gated<F64x2> ln_of_square(F64x2 large, F64x2 small) {
    const Mask near = Mask{large > near_above} & Mask{large <= near_up_to} &
                      Mask{abs((large * large - 1) + small * small) <= near_band};
    if (!any(near)) return {Class::ln(large, small), all_lanes};

    const auto [d, d_tail] = distance_from_circle(large, small);
    const F64x2 ln1p = d + (d_tail + horner(d, Class::near_series) * (d * d));
    return {all(near) ? ln1p : select(near, ln1p, Class::ln(large, small)),
            ~near | (abs(d) >= least_distance)};
  }

  static Gated<Complex<F64x2>> fast(const typename Base::Halfway& h) {
    const F64x2 x = abs(h.z.re), y = abs(h.z.im);
    const auto [twice_re, valid] = ln_of_square(max(x, y), min(x, y));
    return {{0.5 * twice_re, Base::argument(h.z, h.angle)}, valid};
  }
};

struct HighAccuracy {
  static constexpr Guard guard = Guard::MaskAllExt64 | Guard::GradualUnderflow;
  static constexpr int block = 4;

  static constexpr auto ln2 = ln2_head_tail;
  static constexpr Flt64 series[] = {
      -0.5,
      0x1.5555555555613p-2,
      -0x1.0000000000262p-2,
      0x1.9999997b36c81p-3,
      -0x1.555555228b38fp-3,
      0x1.249c02481059dp-3,
      -0x1.000b405a2836dp-3,
  };
  static constexpr Flt64 near_series[] = {
      -0x1.0000000000008p-1, 0x1.5555555555584p-2, -0x1.ffffffffd7e87p-3, 0x1.9999999955b1dp-3,
      -0x1.555556314a98ep-3, 0x1.24924a446d63p-3,  -0x1.fffc27495ce53p-4, 0x1.c71826ba0ddf7p-4,
      -0x1.9d5cf64c0cd03p-4, 0x1.7820e9766e2bp-4};

  static Wide square(F64x2 x) {
    const auto [head, tail] = split_by_cutting<26>(x);
    return {head * head, head * tail + tail * x};
  }

  static Wide sum_of_squares(F64x2 large, F64x2 small) {
    const Wide p = square(large), q = square(small);
    const Wide first = ordered_sum(p.head, q.head);
    const Wide second = ordered_sum(first.head, p.tail);
    const Wide third = ordered_sum(second.head, q.tail);
    return {third.head, first.tail + (second.tail + third.tail)};
  }

  static F64x2 ln(F64x2 large, F64x2 small) {
    const auto [s, s_tail] = sum_of_squares(large, small);
    const auto [k, f] = reduce_log(s);
    const U64x2 j = round_by_shifter(f, 0x1p46 + 1).bits & 127;  // 64 (f - 1), rounded
    const auto [r, log_head, log_tail] = gather(zLn_HA_Table, j);

    // The head of f has 32 bits and r has 11, so the head of u is exact.
    const F64x2 f_head = round_by_shifter(f, 0x1p21).value;
    const F64x2 f_tail = s_tail * inverse_binade(s) + (f - f_head);
    const F64x2 u_head = r * f_head - 1, u_tail = r * f_tail;
    const F64x2 u = u_head + u_tail;
    return ((k * ln2.head + log_head) + u_head) +
           (((k * ln2.tail + log_tail) + u_tail) + horner(u, series) * (u * u));
  }

  static Angle<Wide> reduce(F64x2 abs_x, F64x2 abs_y) {
    const auto centre = nearest_centre(abs_y, abs_x);

    // The pieces times the centre are exact. The numerator heads + tails is held as their
    // difference and what that leaves over, which is about twice the tails.
    const Wide x = split_by_cutting<26>(abs_x), y = split_by_cutting<26>(abs_y);
    const auto heads = centre.reduce(y.head, x.head), tails = centre.reduce(y.tail, x.tail);
    const F64x2 difference = heads.rise - tails.rise;
    const Wide numerator = {difference, tails.rise - (difference - heads.rise)};
    return {centre.angle, short_quotient(with_short_head<26>(numerator),
                                         with_short_head<26>(ordered_sum(heads.run, tails.run)))};
  }
};

struct EnhancedPerformance {
  static constexpr Guard guard = Guard::MaskAllExt64;
  static constexpr int block = 8;

  static constexpr Flt64 series[] = {0x1.ffffffffff65dp-1, -0x1.0000180c4e9adp-1,
                                     0x1.5555856df3d52p-2};
  static constexpr Flt64 near_series[] = {-0x1.000000065cc63p-1, 0x1.5555025388a5ep-2,
                                          -0x1.ffff296d2991fp-3, 0x1.9b52e67c4d001p-3,
                                          -0x1.570ed54c3decep-3};
  static constexpr Flt64 atan_series[] = {
      0x1.ffffffeb5a845p-1, -0x1.55553391ce4c9p-2, 0x1.999069c08617cp-3, -0x1.2414862594647p-3,
      0x1.c0236e7018ba7p-4, -0x1.56fcd7489159ap-4, 0x1.d6ee2dace07afp-5, -0x1.f791909cb44c4p-6,
      0x1.5e36a8ced7474p-7, -0x1.c95b5ab286a02p-10};

  static F64x2 ln(F64x2 large, F64x2 small) {
    constexpr int below_row = Format<Flt64>::fraction_bits - 8;
    const auto [k, f] = reduce_log(large * large + small * small);
    const F64x2 centre = leading_bits<9>(f + 0x1p-9);
    const auto [log, r] =
        gather(ln_and_reciprocal_256, (bits_of(centre) - bits_of(1.0)) >> below_row);
    const F64x2 u = (f - centre) * r;
    return horner(u, series) * u + (log + k * ln2_f64);
  }

  static F64x2 divide(F64x2 numerator, F64x2 denominator) {
    const F64x2 r = short_reciprocal(denominator);
    const F64x2 e = denominator * r - 1;
    return numerator * (r + ((e - 1) * e) * r);
  }

  static Angle<F64x2> reduce(F64x2 x, F64x2 y) { return by_octants(y > x, y, x, divide); }
};

}  // namespace

VmStatus own_zels_zLn_Q5HAynn(const Cplx64* src, Cplx64* dst, int count) {
  return by_lanes<Kernel<HighAccuracy>>(src, dst, count);
}

VmStatus own_zels_zLn_Q5EPnnn(const Cplx64* src, Cplx64* dst, int count) {
  return by_lanes<Kernel<EnhancedPerformance>>(src, dst, count);
}

}  // namespace zelvm
