// e^x - 1 = (H - 1) + low, where H + low = 2^m 2^(j/128) e^r. H is the exact product of a short
// table head and a short 1 + r, so subtracting 1 from it loses nothing that cannot be recovered.
// Single-precision elements are computed in double precision and rounded once.
#include "frame/loops.h"
#include "numeric/exact.h"
#include "numeric/gather.h"
#include "numeric/polynomial.h"
#include "real_explog/tables/libm_exp_table_128.h"

namespace zelvm {
namespace {

constexpr Flt64 step_inverse = 0x1.71547652b82fep7;  // 128 / ln2
constexpr HeadTail<Flt64> step = {0x1.62e42p-8, 0x1.fdf473de6af28p-29};

// The methods in order of |x|: x itself, the series, the table with the subtraction compensated,
// the same without compensation, and the exponential alone or -1.
constexpr Flt64 series_from = 0x1p-57;
constexpr Flt64 table_from = 0x1p-8;
constexpr Flt64 plain_from = 0x1.2388ep5;
constexpr Flt64 plain_end = 0x1.586f2p5;
constexpr Flt64 exponential_from = 0x1.419edp5;
constexpr Flt64 minus_one_from = -0x1.5a92dp6;
constexpr Flt64 overflow_from = 0x1.62e42fefa39fp9;

// first <= |x| < end, for bounds whose low words are zero. It raises no flag, even for a NaN.
template <Vector V>
Mask magnitude_in(V x, RealOf<V> first, RealOf<V> end) {
  return in_range(high_words(abs(x)), high_word(first), high_word(end));
}

// e^r - 1 - r for |r| <= 2^-8.
F64x2 higher_terms(F64x2 r) {
  constexpr Flt64 c3 = 0x1.5555555555405p-3, c4 = 0x1.555555555541dp-5;
  constexpr Flt64 c5 = 0x1.111116887cd7cp-7, c6 = 0x1.6c16c87372663p-10;
  const F64x2 r2 = r * r;
  return (horner(r2, c4, c6) * r2 + horner(r2, c3, c5) * r) * r2 + 0.5 * r2;
}

// x = n ln2/128 + r + r_error
struct Reduced {
  F64x2 x, r, r_error;
  U64x2 n;
};

Reduced reduce(F64x2 x) {
  const auto [n, bits] = round_by_shifter(x * step_inverse);
  const F64x2 u = x - n * step.head, v = n * step.tail, r = u - v;
  return {x, r, (u - r) - v, bits};
}

// H and low, both divided by 2^lowered.
HeadTail<F64x2> exponential(const Reduced& x, uint64_t lowered = 0) {
  // e^r = leading + rest, with the leading part a multiple of 2^-20.
  constexpr Flt64 shifter = 0x1p32;
  const F64x2 leading = (x.r + (shifter + 1)) - shifter;
  const F64x2 rest = (x.r_error + (x.r - (leading - 1))) + higher_terms(x.r + x.r_error);

  const U64x2 centred = x.n + 64;  // j runs from -64 to 63
  const auto [head, tail] = gather(libm_exp_table_128, centred & 127);
  const F64x2 scale = power_of_two<F64x2>((centred >> 7) - lowered);
  return {(head * leading) * scale, (head * rest + tail * (rest + leading)) * scale};
}

F64x2 subtracted_plainly(const Reduced& x) {
  const auto [high, low] = exponential(x);
  return high + (low - 1);
}

F64x2 subtracted_with_compensation(const Reduced& x) {
  const auto [high, low] = exponential(x);
  const F64x2 difference = high - 1;
  return difference + (low - ((1 + difference) - high));
}

// The arguments that EXPM1_GEN meets most, in lanes.
template <Vector V>
Mask is_moderate(V x) {
  return magnitude_in(x, series_from, plain_from);
}

F64x2 moderate(const Reduced& reduced) {
  const F64x2 x = reduced.x, y = subtracted_with_compensation(reduced);
  const Mask small = abs(x) < table_from;
  return any(small) ? select(small, x + higher_terms(x), y) : y;
}

// Any x but a NaN. It raises the flags that its result deserves.
Outcome<Flt64> EXPM1_GEN(Flt64 x) {
  constexpr Flt64 tiny = 0x1p-1000, huge = 0x1p1000;
  if (is_infinite(x)) return {is_negative(x) ? -1 : x};
  if (x >= overflow_from) {
    evaluate_for_flags(opaque(huge) * huge);
    return {infinity<Flt64>, VmWarnOverflow};
  }
  if (x >= exponential_from) {
    // m may be 1024, and then 2^m is no number.
    const auto [high, low] = exponential(reduce(broadcast(x)), 1);
    return {(low + high)[0] * 2};
  }
  if (x <= minus_one_from) return {opaque(tiny) - 1};
  if (abs(x) < series_from) {
    if (!is_zero(x)) evaluate_for_flags(opaque(tiny) * tiny);
    return {x};
  }
  const bool plain = abs(x) >= plain_from && abs(x) < plain_end;
  const Reduced reduced = reduce(broadcast(x));
  return {(plain ? subtracted_plainly(reduced) : moderate(reduced))[0]};
}

struct Single {
  static constexpr Guard guard = Guard::X87Ext53;
  static constexpr int block = 8;
  static constexpr Tail tail = Tail::Together;
  static constexpr char report_name[] = "ksExpm1";
  static constexpr Flt32 infinite_from = 0x1.62e43p6F;

  static Mask in_fast_range(F32x4 x) { return magnitude_in(x, table_from, infinite_from); }

  static Pair<Reduced> prepare(F32x4 x) { return {reduce(widen(x)[0]), reduce(widen(x)[1])}; }

  static F32x4 fast(const Pair<Reduced>& x) {
    return narrow(subtracted_with_compensation(x.first), subtracted_with_compensation(x.second));
  }

  static Gated<F32x4> fallback(F32x4 x) {
    return {in_double([](F64x2 wide) { return moderate(reduce(wide)); }, x), is_moderate(x)};
  }

  static Outcome<Flt32> special(Flt32 x) {
    if (is_nan(x)) return {quieted(x)};
    if (is_finite(x) && x >= infinite_from) return {infinity<Flt32>, VmWarnOverflow};
    return {static_cast<Flt32>(EXPM1_GEN(Flt64{x}).value)};
  }
};

// Every element gets the result of EXPM1_GEN. The caller sees the flags that this raises, so the
// vector formula is kept from lanes outside its range, where it would raise others.
struct HighAccuracy {
  static constexpr Guard guard = Guard::X87Ext53Only;
  static constexpr int block = 4;
  static constexpr Tail tail = Tail::Special;
  static constexpr char report_name[] = "kdExpm1";

  static Mask in_fast_range(F64x2 x) { return is_moderate(x); }

  static Reduced prepare(F64x2 x) { return reduce(only_where(is_moderate(x), x)); }
  static F64x2 fast(const Reduced& x) { return moderate(x); }

  static Outcome<Flt64> special(Flt64 x) { return is_nan(x) ? Outcome<Flt64>{x} : EXPM1_GEN(x); }
};

struct LowAccuracy {
  static constexpr Guard guard = Guard::X87Ext53;
  static constexpr int block = 4;
  static constexpr Tail tail = Tail::Together;
  static constexpr char report_name[] = "kdExpm1";

  // Below this range the plain subtraction cancels too much; above it 2^m is no normal number.
  static Mask is_plain(F64x2 x) { return magnitude_in(x, 0x1.33333p-2, 708); }

  static Reduced prepare(F64x2 x) { return reduce(x); }

  // A block is subtracted plainly if all of it can be, and otherwise goes the way of EXPM1_GEN.
  static Gated<std::array<F64x2, 2>> fast_block(const std::array<Reduced, 2>& x) {
    const auto& [first, second] = x;
    if (all(is_plain(first.x) & is_plain(second.x))) {
      return {{subtracted_plainly(first), subtracted_plainly(second)}, all_lanes};
    }
    return {{moderate(first), moderate(second)}, is_moderate(first.x) & is_moderate(second.x)};
  }

  static Gated<F64x2> fallback(F64x2 x) { return {moderate(reduce(x)), is_moderate(x)}; }

  static Outcome<Flt64> special(Flt64 x) {
    return is_nan(x) ? Outcome<Flt64>{quieted(x)} : EXPM1_GEN(x);
  }
};

}  // namespace

VmStatus own_zels_sExpm1_Q5HAynn(const Flt32* src, Flt32* dst, int count) {
  return by_blocks<Single>(src, dst, count);
}

VmStatus own_zels_dExpm1_PXHAynn(const Flt64* src, Flt64* dst, int count) {
  return by_blocks<HighAccuracy>(src, dst, count);
}

VmStatus own_zels_dExpm1_Q5LAynn(const Flt64* src, Flt64* dst, int count) {
  return by_blocks<LowAccuracy>(src, dst, count);
}

}  // namespace zelvm
