"""The error of Tan for doubles, in high and low accuracy.

Both vector paths reduce |x| = r + k pi/2 with k below 2^17 and return P(r)/Q(r) or Q(r)/P(r).
The error of a result y is at most half an ulp (its last rounding) plus |Y - y| / ulp(y), where Y
is what the kernel holds before it rounds, but where y lies below a power of two and Y at or past
it: there Y rounds on the grid of the binade above, whose half ulp is a whole ulp of y, and the
error is at most one ulp plus |Y - y| / ulp(y) (`last_rounding`). That takes |Y - y| of an ulp at
least: a smaller one leaves Y within half an ulp of the binade above from the power, to which it
rounds, no further from y than Y is. So it costs the low-accuracy path, whose |Y - y| reaches
nearly 5 ulp where y is just below 1, another half ulp; neither the high-accuracy path nor the
scalar core, whose |Y - y| stays below an ulp. Y = y (1 + e) with

    1 + e = (1 + reduction) (1 + approximation) (1 + evaluation).

- reduction: the remainder r_c that the kernel keeps differs from r = |x| - k pi/2 by an absolute
  amount that grows with k (k times what the parts of pi/2 miss, and the rounding of the last
  product), which matters only where r is tiny. There the doubles nearest to each multiple of pi/2
  are taken one by one, and their remainders computed exactly as the kernel does. Its effect on
  tan r or cot r is |dr| 2/sin 2r.
- approximation: sup |P/(Q tan) - 1|, certified by Sollya on pieces of [0, pi/4 (1 + 2^-34)].
- evaluation: every rounding of the kernel's steps, in their order, each within half an ulp of the
  largest value it may round, carried to the result as a sum of rounding variables with interval
  coefficients over each piece of r, so that a rounding that reaches both P and Q cancels as far
  as it does in the quotient. The partner of a high-accuracy pair cancels from its quotient but
  for four extended roundings, the same four as the division of an element alone.

Then |y| / ulp(y) is bounded on each piece from the binades that tan r and cot r pass through.

The elements that the vector paths leave (|x| from 128000, and the partner of such an element in
a pair) take the scalar core, bounded the same way: the rows' Taylor series certified by Sollya,
the pole's reciprocal and its Newton step bounded in closed form (and run exactly for the doubles
nearest to the odd multiples of pi/2 where the bound is weak), every other rounding carried. Its
remainder comes below 12800 from its own subtraction of multiples of pi/32, from 12800 to 2^30
from the subtraction of k pi/4 in four or five parts, bounded here too; beyond 2^30 the
multiplication by the bits of 4/pi, bounded binade by binade from its own operations (every product
and fast sum exact on its grid, the cleared bits whole turns, the bits of 4/pi left out, and each
remaining rounding carried as an affine function of the remainder), over the least distance of the
binade's doubles to a multiple of pi/2.

What is proven is a model of both kernels: their steps in the same order, double steps in Python
floats and extended ones in MPFR at the precision that the kernel's guard sets, with every
constant, gate, cut and table read from the sources and headers that the library compiles. The
module runs it against the build, bit for bit, before it proves anything, and the analysis takes
its definitions from it and checks the shape that it relies on (`check_structure`).
"""

import concurrent.futures
import math
import os
import pickle
import re
import sys
from fractions import Fraction

import gmpy2
from gmpy2 import mpfr

from . import _large_reduction, rigorous
from . import _library as library
from .rigorous import Interval, ProofError
from .rigorous import pi as pi_interval
from .rigorous import downward as down
from .rigorous import exact as rational
from .rigorous import upward as up

EXPORTS = ("Tan_64f_A53", "Tan_64f_A50")

HIGH = 256


# --- the kernels as they run -----------------------------------------------------------------
#
# The model that the build is checked against, and whose definitions the analysis below takes:
# every constant, gate, table and cut from the sources that the library compiles. Double steps
# are Python floats, in the kernels' order; extended steps are MPFR at 64 bits.

KERNEL = "trig/tan_f64.cpp"
PI_PARTS = "numeric/pi.h"
QUADRANT = "numeric/quadrant.h"
CORE = "trig/scalar_cores.cpp"
TURNS = "trig/sine_table.h"
LARGE = "trig/large_reduction.cpp"
ROWS = "trig/tables/dTanTab.h"
SLICES = "trig/tables/kroReductionTab.h"


def source(path):
    return library._without_comments(library._text(path))


def written(path, pattern, after=None, group=1):
    """What the source at `path` writes for `pattern` (a regular expression), the first time
    after the text `after`."""
    text = source(path)
    start = text.find(after) if after is not None else 0
    match = re.compile(pattern).search(text, max(start, 0))
    if start < 0 or not match:
        raise ProofError(f"{path} no longer writes {pattern!r}"
                         + (f" after {after!r}" if after else ""))
    return match[group]


def number(path, pattern, after=None):
    return float(library.value(written(path, pattern, after)))


def doubles(values):
    return [float(v) for v in values]


# The fast paths: tan r = r P(r^2) / Q(r^2) with |x| = r + k pi/2.
P = doubles(library.constant(KERNEL, "p", after="struct CubicRatio"))
Q = doubles(library.constant(KERNEL, "q", after="struct CubicRatio"))
LOW_PARTS_NAME = written(KERNEL, r"half_pi_parts\s*=\s*(\w+)\s*;", after="struct CubicRatio")
LOW_PARTS = doubles(library.constant(PI_PARTS, LOW_PARTS_NAME))
LONG_PARTS = doubles(library.constant(KERNEL, "long_parts", after="struct HighAccuracy"))
GATE = r"in_fast_range\(F64x2 x\)\s*\{\s*return abs\(x\) < ([^;]+);"
HIGH_GATE = number(KERNEL, GATE, after="struct HighAccuracy")
LOW_GATE = number(KERNEL, GATE, after="struct InDouble")
# The guard sets the x87 precision of the high-accuracy steps.
HIGH_PRECISION = int(written(KERNEL, r"Guard::MaskAllExt(\d+)", after="struct HighAccuracy"))
HIGH_CONTEXT = library.EXTENDED.copy()
HIGH_CONTEXT.precision = HIGH_PRECISION
BLOCK = int(written(KERNEL, r"block\s*=\s*(\d+);", after="struct HighAccuracy"))
if BLOCK != int(written(KERNEL, r"block\s*=\s*(\d+);", after="struct InDouble")) or BLOCK != 2:
    raise ProofError("the model takes the elements in pairs")
# nearest_quadrant: |x| times twice the double nearest 1/pi, rounded by the shifter 1.5 2^52
written(QUADRANT, r"x \* \(2 \* std::numbers::inv_pi_v<RealOf<V>>\)", group=0)
with gmpy2.local_context(gmpy2.context(), precision=200):
    TWO_BY_PI = 2 * library.to_double(1 / gmpy2.const_pi())
SHIFTER = 1.5 * 2.0**52

# The scalar core: a Taylor series about the nearest multiple of pi/32, and the pole's term.
CORE_TINY = float(library.constant(CORE, "tiny"))
TANGENT_LARGE = float(library.constant(CORE, "tangent_large"))
STEP_PARTS = doubles(library.constant(CORE, "step_parts"))
POLE_PARTS = doubles(library.constant(CORE, "pole_parts"))
POLE_SHORT = float(library.value(written(
    CORE, r"pole_parts_short\[\]\s*=\s*\{\s*pole_parts\[0\],\s*([^}\s]+)\s*\}")))
POLE_STEP = int(written(CORE, r"inverse_pi_by_32,\s*(\d+)\s*\*\s*integer_shifter"))
DISTANCE_BITS = int(written(CORE, r"leading_bits<(\d+)>\(subtract_multiple\("))
INVERSE_BITS = int(written(CORE, r"leading_bits<(\d+)>\(inverse\)"))
POLE_ROWS = (int(written(CORE, r"near_pole = j >= (\d+)")),
             int(written(CORE, r"near_pole = j >= \d+ && j <= (\d+)")))
INVERSE_PI_BY_32 = float(library.constant(PI_PARTS, "inverse_pi_by_32"))
QUARTER_TURN = library.constant(TURNS, "quarter_turn")
WHOLE_TURN = library.constant(TURNS, "whole_turn")
TAN_ROWS = library.table(ROWS, "dTanTab")
INEXACT_SCALE = number(CORE, r"x \* (0x[0-9a-fp.]+) - x\)", after="Flt64 inexactly")

# The reduction of large arguments by pi/4.
FOUR_BY_PI = float(library.constant(LARGE, "four_by_pi"))
QUARTER_FOUR = doubles(library.constant(LARGE, "four_parts"))
QUARTER_FIVE = doubles(library.constant(LARGE, "five_parts"))
MULTIPLICATION_PI_BY_4 = doubles(library.constant(LARGE, "quarter_pi"))
FOUR_SUFFICE = number(LARGE, r"four_suffice = a < ([^;]+);")
BY_MULTIPLICATION = number(LARGE, r"a < ([^?\s]+) \? by_subtraction")
SLICE_BITS = library.constant(LARGE, "slice_bits")
HEAD_BITS = int(written(LARGE, r"split_by_cutting<(\d+)>\(a \* 0x1p-200\)"))
CLEARED = int(written(LARGE, r"low_bits = (\d+) - excess % slice_bits"))
SPLITTER = number(LARGE, r"splitter = z \* ([^;]+);")
REDUCTION_SLICES = library.table(SLICES, "kroReductionTab")


def bits(x):
    return library.bits64(x)


def from_bits(n):
    return library.from_bits64(n)


def leading_bits(x, kept):
    return from_bits(bits(x) & ~((1 << (53 - kept)) - 1))


def negated_if(x, negative):
    return from_bits(bits(x) ^ (1 << 63)) if negative else x


def divided(a, b):
    """a / b as the processor gives it, a zero divisor too."""
    if b != 0 or math.isnan(b):
        return a / b
    if a == 0 or math.isnan(a):
        return math.nan
    return math.copysign(math.inf, a) * math.copysign(1, b)


def plus(pair, term):
    head, error = library.ordered_sum(pair[0], term)
    return head, error + pair[1]


def nearest_quadrant(a, factor=None):
    s = a * (TWO_BY_PI if factor is None else factor) + SHIFTER
    return s - SHIFTER, bits(s)


def subtract_multiple_with_tail(x, k, parts):
    head, error = library.ordered_sum(x - k * parts[0], k * -parts[1])
    return head, error - k * parts[2]



def with_tangent_sign(q, k_bits, x):
    return negated_if(q, bool(k_bits & 1) != (bits(x) >> 63 == 1))


def high_accuracy_remainder_of(a):
    """k, the bits of k, and the remainder of a = |x| as head + tail."""
    k, k_bits = nearest_quadrant(a)
    head, tail = library.ordered_sum(*subtract_multiple_with_tail(a, k, LONG_PARTS))
    return k, k_bits, head, tail


def high_accuracy_reduced(x):
    """The high-accuracy path's first stage: the remainder as head + tail with the result's sign,
    the bits of k, and the higher terms of P and Q divided by r^2."""
    _, k_bits, head, tail = high_accuracy_remainder_of(abs(x))
    z = (head + tail) * (head + tail)
    return (k_bits, with_tangent_sign(head, k_bits, x), with_tangent_sign(tail, k_bits, x),
            library.horner(z, P[2:]) * z, library.horner(z, Q[2:]) * z)


def high_accuracy_fraction(reduced):
    """Numerator and denominator in extended precision (in HIGH_CONTEXT)."""
    k_bits, head, tail, p_rest, q_rest = reduced
    r = mpfr(head) + mpfr(tail)
    rise = r * (1 + (r * r) * (mpfr(p_rest) + P[1]))
    run = 1 + (r * r) * (mpfr(q_rest) + Q[1])
    return (run, rise) if k_bits & 1 else (rise, run)


def high_accuracy_pair(x0, x1):
    """Both elements of a pair share one division."""
    with gmpy2.local_context(HIGH_CONTEXT):
        n0, d0 = high_accuracy_fraction(high_accuracy_reduced(x0))
        n1, d1 = high_accuracy_fraction(high_accuracy_reduced(x1))
        inverse = 1 / (d0 * d1)
        y0, y1 = (n0 * d1) * inverse, (n1 * d0) * inverse
    return library.to_double(y0), library.to_double(y1)


def low_accuracy_remainder_of(a):
    """The remainder of a = |x| and the bits of k."""
    k, k_bits = nearest_quadrant(a)
    r = a
    for part in LOW_PARTS:
        r = r - k * part
    return r, k_bits


def low_accuracy_one(x):
    r, k_bits = low_accuracy_remainder_of(abs(x))
    z = r * r
    rise, run = library.horner(z, P) * r, library.horner(z, Q)
    if k_bits & 1:
        rise, run = run, rise
    return with_tangent_sign(divided(rise, run), k_bits, x)


def low_accuracy_pair(x0, x1):
    return low_accuracy_one(x0), low_accuracy_one(x1)


# The reduction of |x| >= TANGENT_LARGE to a quadrant and a remainder head + tail.

def by_subtraction(a):
    k = int(a * FOUR_BY_PI)
    k += k % 2
    minus_k = float(-k)
    four = a < FOUR_SUFFICE
    part = QUARTER_FOUR if four else QUARTER_FIVE
    r = plus(library.ordered_sum(a + minus_k * part[0], minus_k * part[1]), minus_k * part[2])
    if four:
        return k, library.ordered_sum(r[0], r[1] + minus_k * part[3])
    r = plus(library.ordered_sum(*r), minus_k * part[3])
    return k, library.ordered_sum(r[0], r[1] + minus_k * part[4])


def in_radians(total, last):
    z = total[0] + last
    splitter = z * SPLITTER
    head = (z + splitter) - splitter
    tail = ((total[0] - head) + last) + total[1]
    q_head, q_tail = MULTIPLICATION_PI_BY_4
    return library.ordered_sum(head * q_head, tail * q_head + (tail + head) * q_tail)


def by_multiplication(a):
    excess = (bits(a) >> 52) - (bits(BY_MULTIPLICATION) >> 52)
    table = REDUCTION_SLICES[excess // SLICE_BITS:]
    scaled = a * 2.0**-200
    head = leading_bits(scaled, HEAD_BITS)
    tail = scaled - head

    def high(m):
        return head * table[m]

    def low(m):
        return tail * table[m]

    total = library.ordered_sum(low(0), high(1))
    cleared = CLEARED - excess % SLICE_BITS
    total = (total[0] - from_bits(bits(total[0] + total[1]) >> cleared << cleared), total[1])
    total = plus(plus(total, low(1)), high(2))
    whole = int(((total[0] + total[1]) + low(2)) + high(3))
    total = library.ordered_sum(total[0] - float(whole), total[1])
    if whole % 2 != 0:
        total = (total[0] - 1, total[1])
    for m in range(2, 5):
        total = plus(plus(total, low(m)), high(m + 1))
    for m in range(5, 7):
        total = plus(total, low(m) + high(m + 1))
    k = whole % 2**32
    return (k + k % 2) % 2**32, in_radians(total, low(7) + high(8))


def reduced_by_quarters(x):
    """(quadrant, head, tail) of a finite x with |x| >= TANGENT_LARGE."""
    a = abs(x)
    k, (head, tail) = by_subtraction(a) if a < BY_MULTIPLICATION else by_multiplication(a)
    negative = bits(x) >> 63 == 1
    k = (-k) % 2**32 if negative else k
    return k // 2 % 4, negated_if(head, negative), negated_if(tail, negative)


def pole_term(head_y, tail_y):
    """1/(y - p) for the multiple p of pi/2 nearest to y, as head + tail."""
    shifter = POLE_STEP * SHIFTER
    n = (head_y * INVERSE_PI_BY_32 + shifter) - shifter
    distance = subtract_multiple_with_tail(head_y, n, POLE_PARTS)
    head = leading_bits((head_y - n * POLE_PARTS[0]) - n * POLE_SHORT, DISTANCE_BITS)
    tail = (distance[0] - head) + (distance[1] + tail_y)
    inverse = divided(1.0, head)
    inverse_head = leading_bits(inverse, INVERSE_BITS)
    return inverse_head, inverse * ((1 - inverse_head * head) - inverse * tail)


def higher_terms(r, c):
    r2 = r * r
    r4 = r2 * r2

    def two(n):
        return c[n + 1] * r + c[n]

    def three(n):
        return two(n) + c[n + 2] * r2

    low = (two(2) * r2 + c[4] * r4) + three(5) * (r * r4)
    high = ((two(8) + two(10) * r2) + c[12] * r4) + three(13) * (r * r4)
    return low + high * (r4 * r4)


def scalar_tangent(x):
    """The scalar core, which takes every element that the vector paths leave."""
    if not math.isfinite(x):
        return x - x
    if abs(x) < CORE_TINY:
        return x if x == 0 else (x * INEXACT_SCALE - x) * (1 / INEXACT_SCALE)
    quadrant, head_y, tail_y = (0, x, 0.0) if abs(x) < TANGENT_LARGE else reduced_by_quarters(x)
    n, n_bits = nearest_quadrant(head_y, INVERSE_PI_BY_32)
    r, r_tail = subtract_multiple_with_tail(head_y, n, STEP_PARTS)
    j = (n_bits + quadrant * QUARTER_TURN) % 2**32 % (WHOLE_TURN // 2)
    row = TAN_ROWS[j]
    pole = pole_term(head_y, tail_y) if POLE_ROWS[0] <= j <= POLE_ROWS[1] else (0.0, 0.0)
    linear = library.ordered_sum(r * row[2], r * row[3])
    tails = (linear[1] + (row[2] + row[3]) * (r_tail + tail_y)) + row[1]
    leading = library.ordered_sum(row[0] - pole[0], linear[0])
    return leading[0] + (((higher_terms(r, row[2:]) + tails) + leading[1]) - pole[1])


# The vector paths' steps as the model above runs them. The terms after the second of P and Q are
# far below an ulp of the result, and the shared division's last roundings land on an ulp of it only
# rarely, so a change there moves results too rarely for any sample to show: a change to these
# functions fails here until the model follows.
library.require_modelled(KERNEL, {
    "static Reduced prepare(F64x2 x)":
        "const auto [k, bits] = nearest_quadrant(abs(x)); "
        "const auto rough = subtract_multiple_with_tail(abs(x), k, long_parts); "
        "const auto [head, tail] = ordered_sum(rough.head, rough.tail); "
        "const F64x2 z = (head + tail) * (head + tail); "
        "return {bits, {with_tangent_sign(head, bits, x), with_tangent_sign(tail, bits, x)}, "
        "horner_slice<2, 2>(z, p) * z, horner_slice<2, 2>(z, q) * z};",
    "static Fraction fraction(const Reduced& x, int lane)":
        "const Flt80 r = Flt80{x.r.head[lane]} + x.r.tail[lane]; "
        "const Flt80 rise = r * (1 + (r * r) * (Flt80{x.p_rest[lane]} + p[1])); "
        "const Flt80 run = 1 + (r * r) * (Flt80{x.q_rest[lane]} + q[1]); "
        "const bool odd = x.k[lane] % 2 != 0; "
        "return {select(odd, run, rise), select(odd, rise, run)};",
    "static F64x2 fast(const Reduced& x)":
        "const Fraction a = fraction(x, 0); const Fraction b = fraction(x, 1); "
        "const Flt80 inverse = 1 / (a.denominator * b.denominator); "
        "return F64x2{static_cast<Flt64>(a.numerator * b.denominator * inverse), "
        "static_cast<Flt64>(b.numerator * a.denominator * inverse)};",
    "static ReducedTangent<F64x2> prepare(F64x2 x)":
        "return reduce_tangent(x, Ratio::half_pi_parts);",
    "static F64x2 fast(const ReducedTangent<F64x2>& x)":
        "const F64x2 z = x.r * x.r; "
        "return x.from_ratio(horner(z, Ratio::p) * x.r, horner(z, Ratio::q));",
})

# The scalar core's steps as the model above runs them. Its last sums gather terms far below an
# ulp of the result, and a change of their order moves results too rarely for any sample to show:
# a change to these functions fails here until the model follows.
library.require_modelled(CORE, {
    "HeadTail<Flt64> pole_term(HeadTail<Flt64> x)":
        "const Flt64 n = round_by_shifter(x.head * inverse_pi_by_32, "
        "16 * integer_shifter<Flt64>).value; "
        "const auto distance = subtract_multiple_with_tail(x.head, n, pole_parts); "
        "const Flt64 head = leading_bits<35>(subtract_multiple(x.head, n, pole_parts_short)); "
        "const Flt64 tail = (distance.head - head) + (distance.tail + x.tail); "
        "const Flt64 inverse = 1 / head; "
        "const Flt64 inverse_head = leading_bits<18>(inverse); "
        "return {inverse_head, inverse * ((1 - inverse_head * head) - inverse * tail)};",
    "Flt64 higher_terms(Flt64 r, const Flt64* c)":
        "const Flt64 r2 = r * r; const Flt64 r4 = r2 * r2; "
        "const auto two = [&](int n) { return horner(r, c[n], c[n + 1]); }; "
        "const auto three = [&](int n) { return two(n) + c[n + 2] * r2; }; "
        "const Flt64 low = (two(2) * r2 + c[4] * r4) + three(5) * (r * r4); "
        "const Flt64 high = ((two(8) + two(10) * r2) + c[12] * r4) + three(13) * (r * r4); "
        "return low + high * (r4 * r4);",
    "Flt64 dTan(Flt64 x)":
        "if (!is_finite(x)) return x - x; "
        "if (abs(x) < tiny) return inexactly(x); "
        "const auto [quadrant, y] = reduce_if_large(x, tangent_large); "
        "const auto [n, bits] = round_by_shifter(y.head * inverse_pi_by_32); "
        "const auto [r, r_tail] = subtract_multiple_with_tail(y.head, n, step_parts); "
        "const uint32_t j = (static_cast<uint32_t>(bits) + quadrant * quarter_turn) "
        "% (whole_turn / 2); "
        "const Flt64* row = dTanTab[j]; "
        "const HeadTail<Flt64> c0 = {row[0], row[1]}; "
        "const HeadTail<Flt64> c1 = {row[2], row[3]}; "
        "const bool near_pole = j >= 9 && j <= 23; "
        "const auto pole = near_pole ? pole_term(y) : HeadTail<Flt64>{0, 0}; "
        "const auto linear = ordered_sum(r * c1.head, r * c1.tail); "
        "const Flt64 tails = (linear.tail + (c1.head + c1.tail) * (r_tail + y.tail)) + c0.tail; "
        "const auto leading = ordered_sum(c0.head - pole.head, linear.head); "
        "return leading.head + (((higher_terms(r, row + 2) + tails) + leading.tail) - pole.tail);",
})
# The reductions of large arguments, and the scalar routine's edges.
library.require_modelled(LARGE, {
    "HeadTail<Flt64> plus(HeadTail<Flt64> sum, Flt64 term)":
        "const auto [head, error] = ordered_sum(sum.head, term); return {head, error + "
        "sum.tail};",
    "Octants by_subtraction(Flt64 a)":
        "const uint32_t k = even_from(static_cast<int32_t>(a * four_by_pi)); const Flt64 "
        "minus_k = -static_cast<int32_t>(k); const bool four_suffice = a < 0x1p23; const "
        "Flt64* part = four_suffice ? four_parts : five_parts; auto r = plus(ordered_sum(a + "
        "minus_k * part[0], minus_k * part[1]), minus_k * part[2]); if (four_suffice) return "
        "{k, ordered_sum(r.head, r.tail + minus_k * part[3])}; r = plus(ordered_sum(r.head, "
        "r.tail), minus_k * part[3]); return {k, ordered_sum(r.head, r.tail + minus_k * "
        "part[4])};",
    "HeadTail<Flt64> in_radians(HeadTail<Flt64> sum, Flt64 last)":
        "const Flt64 z = sum.head + last; const Flt64 splitter = z * 0x1.8p26; const Flt64 "
        "head = (z + splitter) - splitter; const Flt64 tail = ((sum.head - head) + last) + "
        "sum.tail; return ordered_sum(head * quarter_pi.head, tail * quarter_pi.head + (tail "
        "+ head) * quarter_pi.tail);",
    "Octants by_multiplication(Flt64 a)":
        "constexpr int slice_bits = 25; const int excess = static_cast<int>(exponent_field(a)"
        " - exponent_field(0x1p30)); const Flt64* slice = kroReductionTab + excess / "
        "slice_bits; const auto halves = split_by_cutting<26>(a * 0x1p-200); const auto high "
        "= [&](int m) { return halves.head * slice[m]; }; const auto low = [&](int m) { "
        "return halves.tail * slice[m]; }; auto sum = ordered_sum(low(0), high(1)); const int"
        " low_bits = 37 - excess % slice_bits; sum.head -= from_bits(bits_of(sum.head + "
        "sum.tail) >> low_bits << low_bits); sum = plus(plus(sum, low(1)), high(2)); const "
        "auto whole = static_cast<int64_t>(((sum.head + sum.tail) + low(2)) + high(3)); sum ="
        " ordered_sum(sum.head - static_cast<Flt64>(whole), sum.tail); if (whole % 2 != 0) "
        "sum.head -= 1; for (int m = 2; m <= 4; ++m) sum = plus(plus(sum, low(m)), high(m + "
        "1)); for (int m = 5; m <= 6; ++m) sum = plus(sum, low(m) + high(m + 1)); return "
        "{even_from(static_cast<uint32_t>(whole)), in_radians(sum, low(7) + high(8))};",
    "QuadrantReduction own_zels_reduce_pio2d(Flt64 x)":
        "const Flt64 a = abs(x); const auto [k, r] = a < 0x1p30 ? by_subtraction(a) : "
        "by_multiplication(a); const Flt64 sign = sign_of(x); return {(is_negative(x) ? 0 - k"
        " : k) / 2 % 4, {xor_sign(r.head, sign), xor_sign(r.tail, sign)}};",
})
library.require_modelled("trig/large_reduction.h", {
    "inline QuadrantReduction reduce_if_large(Flt64 x, Flt64 large)":
        "return abs(x) < large ? QuadrantReduction{0, {x, 0}} : own_zels_reduce_pio2d(x);",
})
library.require_modelled("trig/periodic.h", {
    "static T rounded(Flt64 y)":
        "return static_cast<T>(y);",
    "static Outcome<decltype(rounded(core(0)))> special(T x)":
        "return {rounded(core(Flt64{x})), is_infinite(x) ? VmWarnDomain : VmOk};",
})
library.require_modelled(CORE, {
    "Flt64 inexactly(Flt64 x)":
        "return is_zero(x) ? x : (x * 0x1p55 - x) * 0x1p-55;",
})


def by_blocks(pair, gate):
    """The loop of both exports: pairs wholly inside the fast range take `pair`, any other pair
    the scalar core element by element; a last element alone takes `pair` with itself."""
    def kernel(xs):
        ys = []
        end = len(xs) - len(xs) % BLOCK
        for i in range(0, end, BLOCK):
            a, b = xs[i], xs[i + 1]
            ys += pair(a, b) if abs(a) < gate and abs(b) < gate else \
                (scalar_tangent(a), scalar_tangent(b))
        if end < len(xs):
            a = xs[end]
            ys.append(pair(a, a)[0] if abs(a) < gate else scalar_tangent(a))
        return ys
    return kernel


MODELS = {"Tan_64f_A53": by_blocks(high_accuracy_pair, HIGH_GATE),
          "Tan_64f_A50": by_blocks(low_accuracy_pair, LOW_GATE)}


class Exact:
    """The model's definitions as exact rationals, for the analysis below."""

    TWO_BY_PI = Fraction(TWO_BY_PI)
    P = [Fraction(v) for v in P]
    Q = [Fraction(v) for v in Q]
    LONG_PARTS = [Fraction(v) for v in LONG_PARTS]
    LOW_PARTS = [Fraction(v) for v in LOW_PARTS]
    STEP_PARTS = [Fraction(v) for v in STEP_PARTS]
    POLE_PARTS = [Fraction(v) for v in POLE_PARTS]
    POLE_SHORT = Fraction(POLE_SHORT)
    INVERSE_PI_BY_32 = Fraction(INVERSE_PI_BY_32)
    TANGENT_LARGE = Fraction(TANGENT_LARGE)
    QUARTER_FOUR = [Fraction(v) for v in QUARTER_FOUR]
    QUARTER_FIVE = [Fraction(v) for v in QUARTER_FIVE]
    MULTIPLICATION_PI_BY_4 = [Fraction(v) for v in MULTIPLICATION_PI_BY_4]
    ROWS = [[Fraction(v) for v in row] for row in TAN_ROWS]


# Largest |x| of the vector paths (the larger gate: the doubles below it), and so the largest
# multiple k.
FAST_END = Fraction(max(HIGH_GATE, LOW_GATE))
# The binades of the large reduction: by four parts of pi/4 below 2^FOUR_END, by five below
# 2^SUBTRACTION_END, by the bits of 4/pi beyond.
FOUR_END = rigorous.floor_log2(Fraction(FOUR_SUFFICE))
SUBTRACTION_END = rigorous.floor_log2(Fraction(BY_MULTIPLICATION))


def exact_products(parts, multiples, what):
    """Raises unless k times each part is exact for every k below `multiples`."""
    for part in parts:
        if rigorous.significant_bits(part) + (int(multiples) - 1).bit_length() > 53:
            raise ProofError(f"{what}: k times {float(part).hex()} may round for k below "
                             f"{int(multiples)}")


def last_k(end):
    """The largest multiple of pi/2 that the vector paths take below `end`."""
    return int(end * Exact.TWO_BY_PI + Fraction(1, 2))


def check_structure():
    """What the analysis below takes for granted of the kernels' definitions, checked on them, so
    that a kernel that changes its shape fails here rather than proves what it no longer does."""
    k_end = last_k(FAST_END)
    if FAST_END * Exact.TWO_BY_PI >= 2**17:
        raise ProofError("the fast range is no longer below 2^17 quarter turns")
    if len(LONG_PARTS) != 3 or len(LOW_PARTS) != 4:
        raise ProofError("the proof takes pi/2 in three parts in high accuracy, four in low")
    exact_products(Exact.LONG_PARTS[:2], k_end + 1, "high accuracy")
    exact_products(Exact.LOW_PARTS[:3], k_end + 1, "low accuracy")
    n_end = int(Exact.TANGENT_LARGE * 32 / 3)
    if Exact.TANGENT_LARGE * Exact.INVERSE_PI_BY_32 >= 2**17 or n_end >= 2**18:
        raise ProofError("the scalar core's direct range is no longer below 2^17 steps of pi/32")
    exact_products(Exact.STEP_PARTS[:2], 2**18, "the steps of pi/32")
    # the pole is a multiple L of pi/32 with L/16 below 2^13
    exact_products(Exact.POLE_PARTS[:2], 2**13, "the distance to the pole")
    if (QUARTER_TURN, WHOLE_TURN, len(TAN_ROWS), POLE_STEP) != (16, 64, 32, 16) or \
            any(len(row) != 18 for row in TAN_ROWS) or not POLE_ROWS[0] <= 16 <= POLE_ROWS[1]:
        raise ProofError("the scalar core's rows are no longer 32 steps of pi/32 from 0 to pi")
    if not (Exact.TANGENT_LARGE < FOUR_SUFFICE < BY_MULTIPLICATION
            and FOUR_SUFFICE == 2.0**FOUR_END and BY_MULTIPLICATION == 2.0**SUBTRACTION_END):
        raise ProofError("the large reduction's ranges are out of order")
    if len(QUARTER_FOUR) != 4 or len(QUARTER_FIVE) != 5:
        raise ProofError("the proof takes pi/4 in four parts, then five")
    exact_products(Exact.QUARTER_FOUR[:-1], int(FOUR_SUFFICE * 4 / 3) + 2, "four parts of pi/4")
    exact_products(Exact.QUARTER_FIVE[:-1], int(BY_MULTIPLICATION * 4 / 3) + 2,
                   "five parts of pi/4")
    _large_reduction.check_shape(head_bits=HEAD_BITS, slice_bits=SLICE_BITS, cleared=CLEARED,
                                 splitter=Fraction(SPLITTER), first_binade=SUBTRACTION_END)

DOUBLE = (Fraction(1, 2**53), Fraction(1, 2**1075))  # relative, and absolute for underflow
# no value here comes near the x87 underflow
EXTENDED = (Fraction(1, 2**HIGH_PRECISION), Fraction(0))


def mag(x):
    """The largest |v| of an Interval, as a Fraction."""
    return rational(x.magnitude())


def least(x):
    """The least |v| of an Interval, as a Fraction."""
    if x.lo <= 0 <= x.hi:
        return Fraction(0)
    return rational(min(abs(x.lo), abs(x.hi)))


class Tracked:
    """A value that the kernel computes, as its exact counterpart (an Interval over the piece of r)
    plus a sum of the roundings so far, each a variable t with |t| <= 1 times an Interval
    coefficient, plus a remainder of second order. Roundings that reach the result along two
    paths (the square of r into both P and Q) then add or cancel as they do in the kernel."""

    count = 0

    def __init__(self, exact, terms=None, rest=Fraction(0)):
        self.exact = exact if isinstance(exact, Interval) else Interval(exact)
        self.terms = terms or {}  # not changed once the value is made
        self.rest = Fraction(rest)
        self._linear = None

    def linear(self):
        if self._linear is None:
            self._linear = sum((mag(c) for c in self.terms.values()), Fraction(0))
        return self._linear

    def rounded(self, fmt):
        """Rounding to nearest moves a value by at most half an ulp of the largest value it may
        have: u times the power of two at or below that."""
        u, floor = fmt
        top = mag(self.exact) + self.linear() + self.rest
        half_ulp = u * Fraction(2) ** rigorous.floor_log2(top) if top > 0 else Fraction(0)
        Tracked.count += 1
        terms = dict(self.terms)
        terms[Tracked.count] = Interval(half_ulp + floor)
        return Tracked(self.exact, terms, self.rest)

    def __add__(self, other):
        other = other if isinstance(other, Tracked) else Tracked(other)
        terms = dict(self.terms)
        for key, c in other.terms.items():
            terms[key] = terms[key] + c if key in terms else c
        return Tracked(self.exact + other.exact, terms, self.rest + other.rest)

    def __mul__(self, other):
        other = other if isinstance(other, Tracked) else Tracked(other)
        terms = {key: c * other.exact for key, c in self.terms.items()}
        for key, c in other.terms.items():
            term = c * self.exact
            terms[key] = terms[key] + term if key in terms else term
        rest = (self.rest * (mag(other.exact) + other.linear() + other.rest)
                + other.rest * (mag(self.exact) + self.linear()) + self.linear() * other.linear())
        return Tracked(self.exact * other.exact, terms, rest)

    def relative(self):
        low = least(self.exact)
        error = self.linear() + self.rest
        if low == 0 or error >= low:
            raise ProofError(f"no relative bound for {self.exact} within {float(error)}")
        return error / low


def add(x, y, fmt):
    return (x + y).rounded(fmt)


def mul(x, y, fmt):
    return (x * y).rounded(fmt)


def horner(z, coefficients, fmt):
    """c0 + z (c1 + z (...)), each product and sum rounded."""
    acc = Tracked(coefficients[-1])
    for c in reversed(coefficients[:-1]):
        acc = add(mul(acc, z, fmt), Tracked(c), fmt)
    return acc


def ratio_error(numerator, denominator):
    """The relative error of N/D against n/d: with N = n (1 + a) and D = d (1 + b) it is
    (a - b)/(1 + b), where a - b sums (c_N/n - c_D/d) t over the roundings t."""
    n, d = numerator.exact, denominator.exact
    low_n, low_d = least(n), least(d)
    if low_n == 0 or low_d == 0:
        raise ProofError("a quotient of values that may vanish")
    difference = numerator.rest / low_n + denominator.rest / low_d
    for key in set(numerator.terms) | set(denominator.terms):
        a = numerator.terms[key] / n if key in numerator.terms else Interval(0)
        b = denominator.terms[key] / d if key in denominator.terms else Interval(0)
        difference += mag(a - b)
    b = denominator.relative()
    if b >= 1:
        raise ProofError("a denominator without a relative bound")
    return difference / (1 - b)


# --- the reduction ---------------------------------------------------------------------------

def largest_remainder(end=None):
    """The largest |r| that the rounding to the nearest k leaves below FAST_END (or `end`):
    |x 2/pi - k| is at most 1/2, plus half an ulp of the product x (2/pi) (below 2^17, so 2^-37),
    plus what the rounded 2/pi misses."""
    end = FAST_END if end is None else end
    pi = pi_interval()
    miss = mag(Interval(Exact.TWO_BY_PI) - 2 / pi)
    return mag((Fraction(1, 2) + Fraction(1, 2**37) + end * miss) * pi / 2)


def parts_miss(parts):
    """pi/2 less the sum of its parts, as an Interval."""
    return pi_interval() / 2 - sum(parts)


class Doubles:
    """Round-to-nearest doubles as gmpy2 numbers, to run the kernel's steps exactly."""

    context = gmpy2.context(precision=53, round=gmpy2.RoundToNearest, emax=1024, emin=-1073,
                            subnormalize=True)


def high_accuracy_remainder(a, k):
    """The remainder head + tail that the high-accuracy model makes of |x| = a, exactly."""
    m, _, head, tail = high_accuracy_remainder_of(float(a))
    if m != k:
        raise ProofError(f"{float(a)!r} takes the multiple {m} of pi/2, not {k}")
    return Fraction(head) + Fraction(tail)


def low_accuracy_remainder(a, k):
    """The remainder of the low-accuracy model, exactly."""
    r, k_bits = low_accuracy_remainder_of(float(a))
    if k_bits - bits(SHIFTER) != k:
        raise ProofError(f"{float(a)!r} takes another multiple of pi/2 than {k}")
    return Fraction(r)


def high_accuracy_absolute(k, r):
    """A bound of |r_c - r| for multiples up to k and remainders up to r, high accuracy.
    u1 = a - k C1 is exact: k C1 has 48 bits on the grid 2^-30, a (at least 1/2 when k > 0) has a
    finer grid, and |u1| < 1. So is k C2 (49 bits on 2^-65). u2 + e = u1 - k C2 exactly: as a fast
    sum where |u1| >= |k C2|, and otherwise u1 - k C2 is below 2^-15 on the grid 2^-65, so u2 takes
    it whole and e = 0. What rounds: the product k C3, the tail e - k C3, and the final renormalised
    pair, whose fast sum may be inexact only where the tail outweighs u2."""
    u = Fraction(1, 2**53)
    miss = mag(parts_miss(Exact.LONG_PARTS))
    c3 = Exact.LONG_PARTS[2]
    m3 = k * c3 * (1 + u)
    u2 = (r + k * (c3 + miss)) * (1 + 2 * u)
    e = u * u2
    tail = (e + m3) * (1 + u)
    w = (r + k * (c3 + miss)) * (1 + 4 * u) + tail
    first = u * (tail + u * w)
    second = u * (u * w + first)
    return k * miss + u * k * c3 + u * (e + m3) + first + second


def low_accuracy_absolute(k, r):
    """The same for the low-accuracy kernel: k P1, k P2 and k P3 are exact (40, 38 and 39 bits), as
    are a - k P1 (grid of a, |.| < 1) and its difference with k P2 (grid 2^-53 or coarser, |.| < 1).
    The third difference rounds within half an ulp of itself, the product k P4 and the last
    difference within half an ulp of theirs: only the product counts as absolute here, the two
    differences are relative roundings of r that the evaluation carries."""
    u = Fraction(1, 2**53)
    miss = mag(parts_miss(Exact.LOW_PARTS))
    return k * miss + u * k * Exact.LOW_PARTS[3]


def nearest_doubles(centre, radius):
    """The doubles within `radius` of the real `centre` (a positive mpfr)."""
    with gmpy2.local_context(Doubles.context):
        x = mpfr(centre)
        below = [x]
        while abs(mpfr(gmpy2.next_below(below[-1]), 400) - centre) < radius:
            below.append(gmpy2.next_below(below[-1]))
        above = [gmpy2.next_above(x)]
        while abs(mpfr(above[-1], 400) - centre) < radius:
            above.append(gmpy2.next_above(above[-1]))
    return [v for v in below + above if abs(mpfr(v, 400) - centre) < radius]


def tiny_remainders(kernel_remainder, absolute, k_end, tiny, target):
    """The largest relative error of the remainder over |r| <= tiny and multiples 1 to k_end.
    Within each block of k between powers of two, a double with |r| of at least rho has a relative
    error of at most absolute(k, tiny) / rho; rho is chosen so that this is near `target`, and the
    few doubles closer to a multiple than rho are run through the kernel's reduction one by one."""
    worst = Fraction(0)
    k = 1
    while k <= k_end:
        top = min(2 * k - 1, k_end)
        rho = Fraction(2) ** rigorous.floor_log2(absolute(top, tiny) / target)
        worst = max(worst, absolute(top, tiny) / rho)
        for m in range(k, top + 1):
            with gmpy2.local_context(gmpy2.get_context(), precision=400):
                centre = m * gmpy2.const_pi() / 2
                for a in nearest_doubles(centre, mpfr(2 * rho)):
                    r_true = mpfr(a) - centre  # within 2^-390 of a - m pi/2
                    if r_true == 0:
                        raise ProofError("a double on a multiple of pi/2")
                    r_true = rational(r_true)
                    rel = abs(kernel_remainder(a, m) - r_true) / abs(r_true)
                    worst = max(worst, rel * (1 + Fraction(1, 2**100)) + Fraction(1, 2**150))
        k = top + 1
    return worst


# --- the approximation -----------------------------------------------------------------------

def sollya_number(q):
    q = Fraction(q)
    return f"({q.numerator}/{q.denominator})"


def polynomial_text(coefficients, odd):
    terms = [f"{sollya_number(c)}*x^{2 * n + odd}" for n, c in enumerate(coefficients)]
    return " + ".join(terms)


def approximation_errors(pieces):
    """sup |P/(Q tan) - 1| on each piece, from one run of Sollya: P/Q = tan (1 + e) is the same as
    P = Q tan (1 + e), and Sollya's supnorm takes polynomials only."""
    numerator = polynomial_text(Exact.P, 1)
    denominator = polynomial_text(Exact.Q, 0)
    lines = ["prec = 300!;", "display = dyadic!;", f"p = {numerator};",
             f"f = ({denominator}) * tan(x);"]
    for lo, hi in pieces:
        lo = max(lo, Fraction(0))
        lines.append(f"print(sup(supnorm(p, f, [{sollya_number(lo)}; {sollya_number(hi)}], "
                     f"relative, 2^-24)));")
    out = rigorous.sollya("\n".join(lines) + "\n").split()
    if len(out) != len(pieces):
        raise ProofError("supnorm gave no bound:\n" + " ".join(out))
    return [rigorous.dyadic(v) for v in out]


# --- the place of the result in its binade ---------------------------------------------------

def trig_interval(f, lo, hi):
    """f(lo) to f(hi) for a function f increasing on [lo, hi], outward."""
    return (rational(down(f, Interval(lo).lo)), rational(up(f, Interval(hi).hi)))


def binade_factor(lo, hi):
    """sup |y| / ulp(y) for y between lo and hi > lo > 0: 2^53 if y may come just below a power of
    two, else the top of the range over the ulp of its binade."""
    e = rigorous.floor_log2(lo)
    if Fraction(2) ** (e + 1) <= hi:
        return Fraction(2) ** 53
    return hi / Fraction(2) ** (e - 52)


def result_place(lo, hi, e):
    """The largest |y| / ulp(y) of y = tan r or cot r with r in [lo, hi], and whether y (1 + e)
    may reach a power of two above y."""
    if lo == 0:
        return Fraction(2) ** 53, True
    tlo, thi = trig_interval(gmpy2.tan, lo, hi)
    clo, chi = Fraction(1) / thi, Fraction(1) / tlo
    return (max(binade_factor(tlo, thi), binade_factor(clo, chi)),
            passes_a_power(tlo, thi * (1 + e)) or passes_a_power(clo, chi * (1 + e)))


def passes_a_power(lo, hi):
    """Whether a power of two lies in (lo, hi]."""
    return lo == 0 or rigorous.floor_log2(lo) < rigorous.floor_log2(hi)


def last_rounding(deviation, may_pass):
    """The error in ulps of y of the result, Y rounded to nearest, where |Y - y| is at most
    `deviation` ulps of y: half an ulp more, but for one case. Where y lies below a power of two
    2^E and Y at or above it, Y rounds on the grid of the binade above, whose half ulp is a whole
    ulp of y: then 1 + deviation. That needs a deviation of at least one ulp: below, Y < y + ulp(y)
    < 2^E + ulp(y) lies within half an ulp of the binade above from 2^E, and rounds to 2^E itself,
    which is at most Y - y from y. So the high-accuracy paths, and the scalar core, whose
    deviations are below one ulp, keep half an ulp: `proofs` checks that their bounds stay below
    3/2, which holds every deviation that went into them below one ulp."""
    if may_pass and deviation >= 1:
        return 1 + deviation
    return Fraction(1, 2) + deviation


def reduction_in_tangent(relative, hi):
    """How much a relative error of r moves tan r or cot r, relatively: |d log tan r| is
    |dr| 2/sin 2r, and 2r/sin 2r grows on (0, pi/2)."""
    top = hi * (1 + relative)
    two = 2 * top
    gain = two / trig_interval(gmpy2.sin, two, two)[0]
    x = relative * gain / (1 - relative)
    return x / (1 - x)  # e^x - 1 for 0 < x < 1


# --- the evaluation --------------------------------------------------------------------------

def high_accuracy_evaluation(lo, hi):
    """The relative error of the high-accuracy quotient against P(r_c)/Q(r_c), for r_c in [lo, hi].
    Doubles: s = rh + rl, z = s s, and the higher terms (p6 z + p4) z and (q6 z + q4) z. Extended:
    r = rh + rl, r r, the sums with p2 and q2, their products with r r, the sums with 1, the product
    with r; then D = dA dB, 1/D, nA dB and its product with 1/D, the same four roundings as
    n d (1/(d d)) for an element alone. The partner's values cancel but for these roundings."""
    r = Tracked(Interval(lo, hi))
    s = r.rounded(DOUBLE)
    z = mul(s, s, DOUBLE)
    p_tail = mul(horner(z, Exact.P[2:], DOUBLE), z, DOUBLE)
    q_tail = mul(horner(z, Exact.Q[2:], DOUBLE), z, DOUBLE)
    wide = r.rounded(EXTENDED)
    square = mul(wide, wide, EXTENDED)
    factor = add(Tracked(1), mul(square, add(p_tail, Tracked(Exact.P[1]), EXTENDED), EXTENDED),
                 EXTENDED)
    rise = mul(wide, factor, EXTENDED)
    run = add(Tracked(1), mul(square, add(q_tail, Tracked(Exact.Q[1]), EXTENDED), EXTENDED),
              EXTENDED)
    u = EXTENDED[0]
    shared = (1 + u) ** 3 / (1 - u) - 1
    if lo == 0:  # P vanishes with r: its relative error is that of r, of the factor, of the product
        return separate_ratio((1 + u) ** 2 * (1 + factor.relative()) - 1, run.relative(), shared)
    return max((1 + ratio_error(rise, run)) * (1 + shared) - 1,
               (1 + ratio_error(run, rise)) * (1 + shared) - 1)


def separate_ratio(a, b, extra):
    """The relative error of N/D, with N and D within a and b of their values, times 1 + extra."""
    return max((1 + a) / (1 - b), (1 + b) / (1 - a)) * (1 + extra) - 1


def low_accuracy_evaluation(lo, hi):
    """The same for low accuracy, all in doubles: z = r r, Horner's rule for P(z) and Q(z), the
    product with r; the division is the result's own rounding."""
    r = Tracked(Interval(lo, hi))
    z = mul(r, r, DOUBLE)
    factor = horner(z, Exact.P, DOUBLE)
    rise = mul(factor, r, DOUBLE)
    run = horner(z, Exact.Q, DOUBLE)
    if lo == 0:
        # The product with r rounds within u of itself unless it is subnormal; then r^2 rounds to
        # 0, P(z) and Q(z) are 1 exactly, and the product is r itself.
        u = DOUBLE[0]
        return separate_ratio((1 + factor.relative()) * (1 + u) - 1, run.relative(), 0)
    return max(ratio_error(rise, run), ratio_error(run, rise))


# --- the vector paths ------------------------------------------------------------------------

TINY = Fraction(1, 2**20)
WIDEN = Fraction(1, 2**40)  # r_c lies within this relative distance of r


def pieces_of_r(top):
    """[0, TINY]; quarters of each binade up to 1/16, so that what grows with r stays within a
    factor 1.25 on a piece; then steps of 1/64, and of 1/1024 from 3/4, where the approximation
    is weakest and the results come close to 1."""
    cuts = [Fraction(4 + j, 4) * Fraction(2) ** e for e in range(-20, -4) for j in range(4)]
    cuts += [Fraction(n, 64) for n in range(4, 48)]
    cuts += [Fraction(3, 4) + Fraction(n, 1024) for n in range(36)] + [top]
    cuts = sorted(set(c for c in cuts if c <= top))
    return [(Fraction(0), TINY)] + list(zip(cuts, cuts[1:]))


def vector_pieces(end):
    """The pieces of r for |x| below `end`, and each widened by what r_c may differ from r."""
    top = largest_remainder(end)
    top = top * (1 + WIDEN)
    pieces = pieces_of_r(top)
    return pieces, [(lo * (1 - WIDEN), hi * (1 + WIDEN)) for lo, hi in pieces]


def vector_bound(evaluation, remainder_error, end, approximations):
    """max over the pieces of r of the last rounding's error, for |x| below `end`, with the
    approximation's error on each widened piece (a future of approximation_errors)."""
    pieces, widened = vector_pieces(end)
    approximations = approximations.result()
    if len(approximations) != len(pieces):
        raise ProofError("the approximation was bounded on other pieces")
    worst, where = Fraction(0), None
    for (lo, hi), (wlo, whi), approximation in zip(pieces, widened, approximations):
        if approximation >= Fraction(1, 2**40):
            raise ProofError(f"the rational function misses by {float(approximation)}")
        inverse = approximation / (1 - approximation)  # for cot r = Q/P
        reduction = reduction_in_tangent(remainder_error(lo, hi), hi)
        evaluation_error = evaluation(wlo, whi)
        e = (1 + reduction) * (1 + inverse) * (1 + evaluation_error) - 1
        factor, may_pass = result_place(lo, hi, e)
        ulps = last_rounding(e * factor, may_pass)
        if ulps > worst:
            worst, where = ulps, (lo, hi)
    return worst, where


def high_accuracy_remainder_error(k_end):
    tiny = tiny_remainders(high_accuracy_remainder, high_accuracy_absolute, k_end, TINY,
                           Fraction(1, 2**60))

    def error(lo, hi):
        if lo == 0:
            return tiny
        return high_accuracy_absolute(k_end, hi) / lo
    return error


def low_accuracy_remainder_error(k_end):
    u = DOUBLE[0]
    # Below TINY the third difference is exact: |u2 - k P3| < 2^-16 on the grid 2^-69.
    tiny = tiny_remainders(low_accuracy_remainder, low_accuracy_absolute, k_end, TINY,
                           Fraction(1, 2**60)) * (1 + u) + u
    p4 = Exact.LOW_PARTS[3]
    miss = mag(parts_miss(Exact.LOW_PARTS))

    def error(lo, hi):
        if lo == 0:
            return tiny
        # The third difference rounds within half an ulp of its binade, and not at all below
        # 2^-16 (53 bits of the grid 2^-69). The last one moves by at most half an ulp, and by at
        # most k P4 rounded, since u3 itself is a double; the product rounds within u k P4.
        k = k_end
        top = hi + k * p4 + k * miss
        half_ulp = u * Fraction(2) ** rigorous.floor_log2(top * (1 + 2 * u))
        third = half_ulp if top >= Fraction(1, 2**16) else 0
        last = min(half_ulp, k * p4 * (1 + u)) + u * k * p4
        return (k * miss + third + last) / lo
    return error


# --- the scalar core ----------------------------------------------------------------------
#
# It reduces x by pi/32 to a row j and a remainder rho = head + tail, |rho| <= pi/64, and sums the
# row's Taylor series of tan about j pi/32; in the rows 9 to 23 the series is that of
# tan + 1/(x - pole), and -1/(x - pole) comes from its own reduction, a 35-bit head of the distance
# with an exact product against the 18 leading bits of its reciprocal, and one Newton step.
# Below 12800 x is the argument itself; beyond, the reduction by pi/2 hands over a remainder y
# with a tail, and the quadrant moves the row by 16.

# What the reduction of |x| >= 12800 by pi/2 hands over, relatively: below 2^30 proven by
# `subtraction_remainder`; beyond, by multiplication with the bits of 4/pi, proven by
# `multiplication_remainder`, and witnessed on the doubles of each binade closest to a multiple of
# pi/2, where its remainders are smallest: `hardest_by_multiplication`. The rest of the proof holds
# with room for a relative error up to LARGE_REMAINDER.
LARGE_REMAINDER = Fraction(1, 2**60)


def subtraction_remainder():
    """The relative error of the remainder that the reduction by subtraction of k pi/4 (k even,
    |x| from 12800 to 2^30) hands over. The products of k (below 2^31) with all parts but the last
    are exact, and so is each difference or fast sum before the last: by Dekker where the first
    term is the larger, else because both lie on the grids of x and of the parts, within 53 bits.
    The differences' errors e vanish where |r| is small (below 2^-35 with four parts, 2^-31 with
    five), and are at most half an ulp of a value below 1 elsewhere. What rounds: k times the last
    part, the sum of the errors, its difference with that product, and the final fast sum, which
    may be inexact only where the tail outweighs the head. Over each binade, |r| is at least the
    least distance of its doubles to a multiple of pi/2. Returns a relative bound, and an
    absolute one for every r."""
    u = DOUBLE[0]
    pi = pi_interval()
    worst, absolute = Fraction(0), Fraction(0)
    for e in range(rigorous.floor_log2(Exact.TANGENT_LARGE), SUBTRACTION_END):
        parts, small = (Exact.QUARTER_FOUR, Fraction(1, 2**35)) if e < FOUR_END else \
            (Exact.QUARTER_FIVE, Fraction(1, 2**31))
        k = int(Fraction(2) ** (e + 1) * 4 / 3) + 2  # 4/pi < 4/3
        miss = k * mag(pi / 4 - sum(parts))
        last = k * abs(parts[-1]) * (1 + u)
        # |r| below `small`: only the last product, its rounding, and the final fast sum, which
        # is exact where |r| is at least twice the product.
        least = least_distance_to_quarter_turns(e, e)
        h_top = small * (1 + u) + last
        first = u * (last + u * h_top)
        second = u * (u * h_top + first)
        if least > 2 * last * (1 + u) + miss:
            first = second = Fraction(0)
        tiny = (miss + u * last + first + second) / least
        # elsewhere: the errors of the differences, each half an ulp of a value below 1, add to
        # at most u, and their sum and its difference with the product round; the fast sum is
        # exact, its head being the larger
        errors = u
        wide = (miss + u * last + u * errors * (1 + u) + u * (errors * (1 + u) + last) * (1 + u)) \
            / small
        worst = max(worst, tiny, wide)
        absolute = max(absolute, miss + u * last + first + second,
                       miss + u * last + u * errors * (1 + u) + u * (errors * (1 + u) + last) * 2)
    return worst + u * u, absolute + u * u


def multiplication_remainder():
    """(relative error of the remainder that the reduction of |x| >= 2^30 by the bits of 4/pi
    hands over, the binade where the bound is largest, a bound of that remainder's magnitude in
    units of pi/4), over every binade up to 2^1023."""
    pi = pi_interval()
    slices = [Fraction(v) for v in REDUCTION_SLICES]
    integers = [int(v * Fraction(2) ** (25 * m - 201)) for m, v in enumerate(slices)]
    if any(Fraction(n) * Fraction(2) ** (201 - 25 * m) != slices[m] or not 0 <= n < 2**25
           for m, n in enumerate(integers)):
        raise ProofError("a slice of 4/pi is not 25 bits at its place")
    four_by_pi = 4 / mag(pi)

    def least_octants(e):
        return least_distance_to_quarter_turns(e, e) * four_by_pi

    quarter_error = mag(pi / 4 - sum(Exact.MULTIPLICATION_PI_BY_4))
    relative, worst_e, top = _large_reduction.relative_bound(
        lambda b: integers[b:b + 9], least_octants, Exact.MULTIPLICATION_PI_BY_4, quarter_error,
        least(pi) / 4)
    if relative > LARGE_REMAINDER:
        raise ProofError(f"the reduction by multiplication may miss by {float(relative)}")
    return relative, worst_e, top


def reduction_by_multiplication(a):
    """The remainder (as an exact rational) that the model's reduction of a >= 2^30 by the bits
    of 4/pi hands over."""
    _, (head, tail) = by_multiplication(float(a))
    return Fraction(head) + Fraction(tail)


def hardest_by_multiplication():
    """The largest relative error of the remainder by multiplication over the doubles of each
    binade from 2^30 closest to a multiple of pi/2: the multiples m q of the last convergent q of
    2^(e-52)/(pi/2) that fall in the binade: a witness that the proven bound must not fall below."""
    worst = Fraction(0)
    with gmpy2.local_context(gmpy2.get_context(), precision=1500):
        half_pi = gmpy2.const_pi() / 2
        for e in range(SUBTRACTION_END, 1024):
            _, found = quarter_turn_convergents(e)
            for q in found[-3:]:
                c = -(-(2**52) // q)
                if c * q < 2**53:
                    a = mpfr(c * q) * mpfr(2) ** (e - 52)
                    r_c = reduction_by_multiplication(mpfr(a, 53))
                    k = gmpy2.rint(a / half_pi)
                    r = rational(a - k * half_pi)
                    worst = max(worst, abs(r_c - r) / abs(r))
    return worst


def core_rows():
    return Exact.ROWS


def step_remainder_top():
    """|rho| at most: |x 32/pi - n| <= 1/2 + 2^-37 + what the rounded 32/pi misses, for
    |x| < 12800 (x 32/pi < 2^17), and so also for the large path's |y|, below 1. There |n| <= 8,
    and in the rows 9 to 23 |n| <= 7, so that the pole's multiple of 16 is 0."""
    pi = pi_interval()
    miss = mag(Interval(Exact.INVERSE_PI_BY_32) - 32 / pi)
    return mag((Fraction(1, 2) + Fraction(1, 2**37) + Exact.TANGENT_LARGE * miss) * pi / 32)


def core_series_errors(rows, top):
    """sup |series - f| on [-top, top] for each row, f = tan(j pi/32 + x), plus 1/(j pi/32 + x -
    pi/2) in rows 9 to 23: absolute, but relative in row 0 and handled apart in row 16. The rows
    are shared among a few runs of Sollya at once."""
    lines = []
    for j, row in enumerate(rows):
        c = [row[0] + row[1], row[2] + row[3]] + row[4:]
        poly = " + ".join(f"{sollya_number(v)}*x^{n}" for n, v in enumerate(c) if v != 0)
        theta = f"({j}*pi/32 + x)"
        if j == 16:
            continue
        f = f"tan{theta}" + (f" + 1/({theta} - pi/2)" if POLE_ROWS[0] <= j <= POLE_ROWS[1] else "")
        mode = "relative" if j == 0 else "absolute"
        lines.append(f"print(sup(supnorm({poly}, {f}, [-{sollya_number(top)}; "
                     f"{sollya_number(top)}], {mode}, 2^-20)));")
    runs = 4
    scripts = ["\n".join(["prec = 300!;", "display = dyadic!;"] + lines[n::runs]) + "\n"
               for n in range(runs)]
    with concurrent.futures.ThreadPoolExecutor(runs) as sollya:
        printed = [out.split() for out in sollya.map(rigorous.sollya, scripts)]
    out = [None] * len(lines)
    for n, values in enumerate(printed):
        if len(values) != len(lines[n::runs]):
            raise ProofError("supnorm gave no bound:\n" + " ".join(values))
        out[n::runs] = values
    if len(out) != 31:
        raise ProofError("supnorm gave no bound:\n" + " ".join(out))
    values = [rigorous.dyadic(v) for v in out]
    return values[:16] + [None] + values[16:]


def cot_series_error(row, top):
    """Row 16: -cot x + 1/x = sum 2 zeta(2m) / pi^2m x^(2m-1). The row holds these up to x^15,
    each rounded to a double; beyond, the terms are at most 4 (x/pi)^(2m-1) / pi."""
    pi = pi_interval()
    error = Fraction(0)
    for m in range(1, 9):
        n = 2 * m - 1
        true = 2 * zeta_interval(2 * m) / power(pi, 2 * m)
        error += mag(Interval(row[n + 2] if n > 1 else row[2] + row[3]) - true) * top ** n
    ratio = mag(power(top / pi, 2))
    if ratio >= Fraction(1, 2):
        raise ProofError("the series of cot does not converge fast enough")
    error += mag(4 / pi * power(top / pi, 17)) / (1 - ratio)
    return error


def power(x, n):
    result = Interval(1)
    for _ in range(n):
        result = result * x
    return result


def zeta_interval(n):
    """zeta(n) for even n, outward, from MPFR's correctly rounded zeta."""
    return Interval(down(gmpy2.zeta, n), up(gmpy2.zeta, n))


def split(total):
    """An error-free sum: the head is the rounded sum and the tail the exact rest, as one rounding
    variable that the two carry with opposite signs."""
    head = total.rounded(DOUBLE)
    key = max(head.terms)
    tail = Tracked(Interval(0), {key: -head.terms[key]})
    return head, tail


def fast_sum_is_exact(a, b):
    """Dekker's sum is error-free where |a| >= |b|."""
    if a.terms == {} and mag(a.exact) == 0:
        return
    if least(a.exact) - a.linear() - a.rest < mag(b.exact) + b.linear() + b.rest:
        raise ProofError("a fast sum whose first term may be the smaller")


def core_sum(row, lo, hi, tail_top, large, pole):
    """The core's sum before its last rounding, for a remainder rho = head + tail in [lo, hi]; its
    exact counterpart is the row's series at rho, less W = 1/(x - pole) in the pole rows. `pole`
    is None or (W as an Interval, the bound of |ih + pole tail - W|)."""
    t = Tracked.count = Tracked.count + 1
    head = Tracked(Interval(lo, hi), {t: Interval(tail_top)})
    tail = Tracked(Interval(0), {t: Interval(-tail_top)})
    if large:  # the tail of the remainder by pi/32 plus that of y, rounded
        tail = tail.rounded(DOUBLE)
    c0h, c0l, c1h, c1l = row[:4]
    k2 = head * Tracked(c1h)  # c1h is 0, 1 or 2
    k1 = mul(head, Tracked(c1l), DOUBLE)
    if c1h != 0:
        # both are products of the head, and |c1h| > |c1l|: the fast sum is error-free
        if abs(c1h) < abs(c1l) * (1 + DOUBLE[0]):
            raise ProofError("the heads of the linear term are out of order")
        m, m_tail = split(k2 + k1)
    else:
        m, m_tail = k1, Tracked(Interval(0))
    c1 = Tracked(c1h + c1l).rounded(DOUBLE)
    tails = add(add(m_tail, mul(c1, tail, DOUBLE), DOUBLE), Tracked(c0l), DOUBLE)

    c = row[2:]  # c[n] is the coefficient of r^n from n = 2
    r2 = mul(head, head, DOUBLE)
    r4 = mul(r2, r2, DOUBLE)
    r5 = mul(head, r4, DOUBLE)

    def two(n):
        return add(mul(Tracked(c[n + 1]), head, DOUBLE), Tracked(c[n]), DOUBLE)

    def three(n):
        return add(two(n), mul(Tracked(c[n + 2]), r2, DOUBLE), DOUBLE)

    low = add(add(mul(two(2), r2, DOUBLE), mul(Tracked(c[4]), r4, DOUBLE), DOUBLE),
              mul(three(5), r5, DOUBLE), DOUBLE)
    high = add(add(add(two(8), mul(two(10), r2, DOUBLE), DOUBLE),
                   mul(Tracked(c[12]), r4, DOUBLE), DOUBLE), mul(three(13), r5, DOUBLE), DOUBLE)
    higher = add(low, mul(high, mul(r4, r4, DOUBLE), DOUBLE), DOUBLE)

    if pole is None:
        first = Tracked(c0h)
        pole_tail = None
    else:
        w, within = pole
        key = Tracked.count = Tracked.count + 1
        cut = Interval(mag(w) * Fraction(1, 2**(INVERSE_BITS - 1)) * (1 + Fraction(1, 2**10)))
        # c0h - ih is exact (checked by the caller); ih = W + cut t, tail = -cut t + within t'
        first = Tracked(Interval(c0h) - w, {key: Interval(0) - cut})
        other = Tracked.count = Tracked.count + 1
        pole_tail = Tracked(Interval(0), {key: Interval(0) - cut, other: Interval(within)})
    fast_sum_is_exact(first, m)
    s_head, s_tail = split(first + m)
    total = add(add(higher, tails, DOUBLE), s_tail, DOUBLE)
    if pole_tail is not None:
        total = add(total, Tracked(Interval(0)) + pole_tail * Tracked(-1), DOUBLE)
    return s_head + total


def quarter_turn_convergents(e):
    """beta = frac(2^(e-52) / (pi/2)) in the working precision, and the denominators below 2^53
    of the convergents of its continued fraction: the multiples m of 2^(e-52) nearest to
    multiples of pi/2 (the denominators at least double every two steps)."""
    beta = gmpy2.frac(mpfr(2) ** (e - 52) / (gmpy2.const_pi() / 2))
    x, q0, q1, found = beta, 1, 0, []
    for _ in range(200):
        a = int(gmpy2.floor(x))
        q0, q1 = q1, a * q1 + q0
        if q1 >= 2**53:
            break
        found.append(q1)
        x = 1 / (x - a)
    return beta, found


def least_distance_to_quarter_turns(e_lo, e_hi):
    """A lower bound of |a - k pi/2| over the doubles a of the binades 2^e_lo to 2^e_hi, k > 0:
    with beta = 2^(e-52) / (pi/2) it is pi/2 times min ||m beta|| over m < 2^53, which the last
    convergent of beta's continued fraction with a denominator below 2^53 attains."""
    least = None
    with gmpy2.local_context(gmpy2.get_context(), precision=1500, round=gmpy2.RoundToNearest):
        half_pi = gmpy2.const_pi() / 2
        for e in range(e_lo, e_hi + 1):
            beta, found = quarter_turn_convergents(e)
            best = min(abs(q * beta - gmpy2.rint(q * beta)) for q in found)
            value = rational(best * half_pi) * (1 - Fraction(1, 2**1000))
            least = value if least is None else min(least, value)
    return least


def pole_reduction(L, o_lo, o_hi, large, large_relative=None):
    """(relative error of the distance o_c = H + T to the pole, a bound of |T/H|), for distances
    o with o_lo <= |o| <= o_hi and multiples of pi/32 up to L (0 on the large path, where o is
    y itself). Three parts: L B1 and L B2 are exact (39 bits against L/16 < 2^13), so are
    m = x - L B1 (on the grid of x, |m| < 1) and the fast sum with L B2; L B3 and the tail round.
    The 35-bit head H is cut from the two-part difference s' = m - L B2', within 2^-34 of it, and
    T = (d_head - H) + d_tail rounds once, d_head - H being exact (Sterbenz)."""
    u = DOUBLE[0]
    pi = pi_interval()
    cut = Fraction(1, 2**(DISTANCE_BITS - 1))
    # Each as a part that is absolute, over o_lo, and a part relative to o.
    if large:
        three = large_relative
        apart = large_relative + u
    else:
        b3 = abs(Exact.POLE_PARTS[2])
        three = (L * mag(pi / 32 - sum(Exact.POLE_PARTS)) + u * L * b3 * (2 + u)) / o_lo + 2 * u * u
        product = L * abs(Exact.POLE_SHORT)
        apart = (L * mag(pi / 32 - (Exact.POLE_PARTS[0] + Exact.POLE_SHORT))
                 + u * Fraction(2) ** rigorous.floor_log2(product)) / o_lo + 2 * u
    if apart >= Fraction(1, 2):
        raise ProofError("the head of the pole's distance may vanish")
    t_top = (three + apart + cut * (1 + apart)) * (1 + u)  # |T| / |o|
    h_lo = (1 - apart) * (1 - cut)  # |H| / |o|
    return three + u * t_top, t_top / h_lo


def pole_term_error(relative_o, t_over_h):
    """The relative error of ih + pole tail against 1/o, o the true distance. With I = fl(1/H),
    ih = I cut to 18 bits (ih = I (1 - tau), 0 <= tau < 2^-17) and phi = 1 - I (H + T):
    ih + I ((1 - ih H) - I T) = (1 - phi^2)/(H + T) - I tau (1 - I H), where 1 - ih H is exact;
    then I T, the difference and its product with I round."""
    u = DOUBLE[0]
    tau = Fraction(1, 2**(INVERSE_BITS - 1))
    phi = u + (1 + u) * t_over_h
    i_rel = (1 + u) / (1 - t_over_h)  # |I| (H + T) at most
    e0 = tau + u * (1 + tau)  # |1 - ih H|
    it = i_rel * t_over_h / (1 - t_over_h) * (1 + u)  # |I T| (H + T) / ... relative to 1
    g = (e0 + it) * (1 + u)
    newton = phi * phi + i_rel * tau * u + i_rel * (u * it + u * (e0 + it) + u * g) * (1 + u)
    to_true = relative_o / (1 - relative_o)
    return (1 + newton) * (1 + to_true) - 1


def angle_tangent(j, lo, hi):
    """tan(j pi/32 + rho) over rho in [lo, hi], for j other than 16, outward."""
    pi = pi_interval()
    angle = (j if j < 16 else j - 32) * pi / 32 + Interval(lo, hi)
    return (rational(down(gmpy2.tan, angle.lo)), rational(up(gmpy2.tan, angle.hi)))


def ulp_at(q):
    """One ulp of the doubles of the binade of q > 0 (of the least normal, below it)."""
    return Fraction(2) ** rigorous.ulp_exponent(q)


def step_absolute(n):
    """|rho_c - rho| for multiples of pi/32 up to n, beyond a relative u^2: n A1 and n A2 are exact
    (35 bits against n < 2^18), so are x - n A1 (grid of x, below 1/16) and the fast sum; what
    rounds is n A3, and the tail once."""
    u = DOUBLE[0]
    miss = mag(pi_interval() / 32 - sum(Exact.STEP_PARTS))
    return n * miss + u * n * Exact.STEP_PARTS[2] * (2 + u)


def nearest_double_distances(k_end):
    """For each k up to k_end, the distance from k pi/2 to the nearest double, exactly enough."""
    found = {}
    with gmpy2.local_context(gmpy2.get_context(), precision=400):
        for k in range(1, k_end + 1):
            centre = k * gmpy2.const_pi() / 2
            with gmpy2.local_context(Doubles.context):
                a = mpfr(centre)
            found[k] = rational(abs(mpfr(a, 400) - centre)) * (1 - Fraction(1, 2**300))
    return found


def nearest_and_next(k):
    """The double nearest to k pi/2, and a lower bound of the distance of every other."""
    with gmpy2.local_context(gmpy2.get_context(), precision=400):
        centre = k * gmpy2.const_pi() / 2
        with gmpy2.local_context(Doubles.context):
            a = mpfr(centre)
            neighbours = [gmpy2.next_below(a), gmpy2.next_above(a)]
        others = min(abs(mpfr(b, 400) - centre) for b in neighbours)
    return a, rational(others) * (1 - Fraction(1, 2**300))


def pole_term_exactly(a, L):
    """The relative error of ih + pole tail against 1/(a - L pi/32), the model's pole term run on
    the double a as the core runs it where a is its own reduced argument."""
    a = float(a)
    shifter = POLE_STEP * SHIFTER
    if (a * INVERSE_PI_BY_32 + shifter) - shifter != L:
        raise ProofError(f"the pole of {a!r} is not the multiple {L} of pi/32")
    inverse_head, pole_tail = pole_term(a, 0.0)
    with gmpy2.local_context(gmpy2.get_context(), precision=400):
        o = mpfr(a, 400) - L * gmpy2.const_pi() / 32
        true = 1 / o
        value = mpfr(inverse_head, 400) + pole_tail
        error = abs(value / true - 1)
    return rational(error) * (1 + Fraction(1, 2**100)) + Fraction(1, 2**200)


def core_bound(large, rows, series, cot_error, by_multiplication=None):
    """The scalar core's bound in ulps: below 12800, or (large) beyond, where the reduction by
    pi/2 hands over y = y_head + y_tail within by_multiplication's relative bound of the remainder
    from 2^30, the remainder being at most its top times pi/4."""
    u = DOUBLE[0]
    top = step_remainder_top()
    if large:
        by_subtraction = subtraction_remainder()
        relative, _, top_octants = by_multiplication
        large_relative = max(relative, by_subtraction[0])
        large_absolute = max(relative * mag(pi_interval()) / 4 * top_octants, by_subtraction[1])
    pi = pi_interval()
    n_end = int(Exact.TANGENT_LARGE * 32 / 3) if not large else 8  # 32/pi < 32/3
    least_r = least_distance_to_quarter_turns(-1, 1023)
    if not large:
        k_end = int(Exact.TANGENT_LARGE * 2 / 3) + 1
        distances = nearest_double_distances(k_end)
        # Near k pi/2 the remainder is at least the distance of the nearest double; the errors
        # that do not shrink with it are largest there. k is even for row 0, odd for row 16.
        tiny_relative = {j: max(step_absolute(16 * k) / d for k, d in distances.items()
                                if k % 2 == j // 16) for j in (0, 16)}
        # Where the bound is weak (the nearest double to a few k pi/2), that double's pole term
        # is run as the core runs it; the next doubles are an ulp away.
        tiny_pole, singled = Fraction(0), []
        for k, d in distances.items():
            if k % 2 == 1:
                r, t_h = pole_reduction(16 * k, d, Fraction(1, 2**29), large)
                bound = pole_term_error(r, t_h)
                if bound > Fraction(1, 2**60):
                    a, next_distance = nearest_and_next(k)
                    singled.append((a, pole_term_exactly(a, 16 * k)))
                    bound = pole_term_error(*pole_reduction(16 * k, next_distance,
                                                            Fraction(1, 2**29), large))
                tiny_pole = max(tiny_pole, bound)
        rest_near_pole = Fraction(0)  # the relative error but the pole term's, near a pole
    worst = Fraction(0)
    for j in range(32):
        row = rows[j]
        odd = j in (0, 16)
        if odd:
            # Below 2^-30 what is not relative to rho is of order u^2, and pieces may be wide.
            # Below 2^-30 what is not relative to rho is of order u^2, and pieces may be wide in
            # row 0; not in row 16, where the pole's term grows as rho shrinks.
            wide = j == 0 and not large  # there tiny remainders are x itself, reduced exactly
            cuts = [Fraction(2) ** e for e in range(rigorous.floor_log2(Fraction(CORE_TINY)), -30,
                                                    8)] if wide else []
            first = -30 if wide else -62
            cuts += [Fraction(2 + q, 2) * Fraction(2) ** e
                     for e in range(first, -4) for q in range(2)]
            cuts = [c for c in cuts if c < top] + [top]
            pieces = list(zip(cuts, cuts[1:]))
        else:
            cuts = [-top + 2 * top * Fraction(q, 8) for q in range(9)]
            pieces = list(zip(cuts, cuts[1:]))
        for lo, hi in pieces:
            if odd and (large or j == 16):
                if hi < least_r:
                    continue  # no remainder of a nonzero multiple comes so close
                lo = max(lo, least_r)
            reduced_exactly = odd and not large and hi < least_r  # only n = 0 remains
            # the absolute error of the remainder, and its relative error where it is tiny
            if large:
                # rows 0 and 16 take y itself (n = 0), whose error is relative to it; the others
                # have |y| of at least pi/64, and an absolute bound serves
                absolute = large_relative * mag(Interval(lo, hi)) if odd else \
                    large_absolute + step_absolute(8)
            elif reduced_exactly:
                absolute = Fraction(0)
            elif odd and lo < Fraction(1, 2**30):
                absolute = tiny_relative[j] * hi
            else:
                absolute = step_absolute(n_end)
            absolute += u * u * mag(Interval(lo, hi))
            wlo, whi = lo - absolute, hi + absolute
            big = mag(Interval(wlo, whi))
            tail_top = (u * Fraction(2) ** rigorous.floor_log2(big * (1 + u)) * (1 + u)
                        + u * n_end * Exact.STEP_PARTS[2] * (1 + 2 * u))
            if large:
                tail_top = tail_top * 2 + u * (Fraction(1, 2) if not odd else big)
            if reduced_exactly:
                tail_top = Fraction(0)  # n = 0: x - 0 A1 - 0 A2 is x, and the tail 0
            pole = None
            if POLE_ROWS[0] <= j <= POLE_ROWS[1]:
                o = (j - 16) * pi / 32 + Interval(wlo, whi)
                o_lo, o_hi = least(o), mag(o)
                if not large and j == 16 and lo < Fraction(1, 2**30):
                    rel = tiny_pole
                else:
                    r, t_h = pole_reduction(n_end + 16, o_lo, o_hi, large,
                                            large_relative if large else 0)
                    rel = pole_term_error(r, t_h)
                w = Interval(1) / o
                pole = (w, mag(w) * rel)
                check_pole_difference(row[0], w)
            total = core_sum(row, wlo, whi, tail_top, large, pole)
            error = total.linear() + total.rest
            if j == 16:
                y_lo = rational(down(lambda v: 1 / gmpy2.tan(v), Interval(hi).hi))
                y_hi = rational(up(lambda v: 1 / gmpy2.tan(v), Interval(lo).lo))
                # The remainder's error moves the pole's term within its own bound, and the
                # series 1/r - cot r by at most |r|: its slope (r^2 - sin^2 r)/(r sin r)^2 is
                # below 1 here.
                error += cot_error + absolute
            else:
                t_lo, t_hi = angle_tangent(j, wlo, whi)
                y_lo, y_hi = (t_lo, t_hi) if t_lo > 0 else (-t_hi, -t_lo)
                if y_lo <= 0 and j != 0:
                    raise ProofError(f"row {j} meets a zero")
                # the slope of tan, or of tan + 1/o: 1 + tan^2 - 1/o^2
                gain = 1 + max(t_lo * t_lo, t_hi * t_hi)
                if pole is not None:
                    gain = max(gain, mag(pole[0]) ** 2)
                if j == 0:
                    y_lo = rational(down(gmpy2.tan, Interval(lo).lo))
                    y_hi = rational(up(gmpy2.tan, Interval(hi).hi))
                    error += series[0] * y_hi
                else:
                    error += series[j]
                error += absolute * gain
            if j == 16:
                # The pole term's error is relative to 1/rho, which is |y| within tan rho / rho.
                rest = (error - pole[1]) / y_lo
                pole_part = pole[1] / mag(pole[0]) * trig_interval(gmpy2.tan, whi, whi)[1] / whi
                if not large and lo < Fraction(1, 2**30):
                    rest_near_pole = max(rest_near_pole, rest)
                ulps = last_rounding((rest + pole_part) * binade_factor(y_lo, y_hi), True)
            elif odd:
                ulps = last_rounding(error / y_lo * binade_factor(y_lo, y_hi), True)
            else:
                ulps = last_rounding(error / ulp_at(y_lo), True)
            if ulps > worst:
                worst, worst_at = ulps, (j, lo, hi)
    if not large:
        # The doubles nearest to a few odd multiples of pi/2, in the place of their own result.
        for a, pole_error in singled:
            with gmpy2.local_context(gmpy2.get_context(), precision=400):
                y = abs(gmpy2.tan(mpfr(a, 400)))
            y = rational(y)
            place = y / ulp_at(y) * (1 + Fraction(1, 2**100))
            ulps = last_rounding((pole_error * (1 + Fraction(1, 2**40)) + rest_near_pole) * place,
                                 True)
            if ulps > worst:
                worst, worst_at = ulps, (16, a, a)
    return worst, worst_at


def check_pole_difference(c0h, w):
    """c0h - ih is exact: c0h has few significant bits (40 or so), ih INVERSE_BITS, and their
    difference fits in 53."""
    ih_lo = least(w) * (1 - Fraction(1, 2**(INVERSE_BITS - 2)))
    ih_hi = mag(w) * (1 + Fraction(1, 2**(INVERSE_BITS - 2)))
    if c0h == 0:
        return
    grid = min(rigorous.floor_log2(abs(c0h)) - rigorous.significant_bits(c0h) + 1,
               rigorous.floor_log2(ih_lo) - INVERSE_BITS + 1)
    if rigorous.floor_log2(abs(c0h) + ih_hi) - grid > 52:
        raise ProofError("c0h - ih may round")


# --- the model against the build -------------------------------------------------------------

CHECK_PAIRS = 27_500  # pairs of each kind of draw below, some 101,500 elements per export


def near(centre, offset):
    """The double nearest to centre + offset, both reals (mpfr at high precision)."""
    with gmpy2.local_context(gmpy2.get_context(), precision=300):
        return library.to_double(mpfr(centre, 300) + offset)


def neighbour(x, steps):
    """The double `steps` places above x (below where negative), x finite and nonzero."""
    n = bits(abs(x)) + steps
    return math.copysign(from_bits(max(n, 0)), x)


def quarter_turns(k):
    with gmpy2.local_context(gmpy2.get_context(), precision=300):
        return k * gmpy2.const_pi() / 2


def check_draws(name, gate, rng):
    """Calls for the export `name` whose fast range ends at `gate`: every piece of the split of
    the vector paths' remainders and of the scalar core's, at their ends and inside; remainders
    nearest to multiples of pi/2; the gate's neighbourhood; pairs that leave the fast range, so
    that their elements take the scalar core; large arguments of every kind of reduction; lone
    last elements; specials; random neighbours; and the catalogue's worst found calls."""
    k_end = last_k(Fraction(gate))
    top = float(largest_remainder(Fraction(gate)))
    fast = []
    # The pieces of r, each at its ends and inside, on either side of a multiple k of pi/2.
    for lo, hi in pieces_of_r(Fraction(top)):
        for q in range(80):
            r = float(lo) if q == 0 else float(hi) if q == 1 else rng.uniform(float(lo), float(hi))
            k = rng.choice((0, 1, 2, rng.randrange(k_end), k_end - rng.randrange(64)))
            x = near(quarter_turns(k), r * rng.choice((1, -1)) if k else r)
            fast.append(x * rng.choice((1, -1)))
    # Tiny remainders: the doubles nearest to multiples of pi/2, and their neighbours.
    for _ in range(CHECK_PAIRS // 4):
        x = near(quarter_turns(rng.randrange(1, k_end)), 0)
        fast.append(neighbour(x, rng.randrange(-3, 4)) * rng.choice((1, -1)))
    # Arguments of every magnitude in the fast range.
    for _ in range(CHECK_PAIRS // 2):
        fast.append(rng.choice((1, -1)) * (rng.uniform(0, gate) if rng.random() < 0.7 else
                                            2.0 ** rng.uniform(-1074, math.log2(gate))))
    # The gate itself, and the largest arguments.
    edge = [neighbour(gate, s) for s in range(-4, 5)] + [neighbour(HIGH_GATE, s) for s in
                                                           range(-4, 5)]
    outside = edge + [0.0, -0.0, math.inf, -math.inf, math.nan, 5e-324, -5e-324, 2.0**-1022]
    # Scalar core: the rows j and remainders rho about j pi/32, near the poles, tiny arguments,
    # and large ones of each reduction.
    core = []
    with gmpy2.local_context(gmpy2.get_context(), precision=300):
        step = gmpy2.const_pi() / 32
    rho_top = float(step_remainder_top())
    n_end = int(TANGENT_LARGE / float(step)) - 1
    for _ in range(CHECK_PAIRS // 2):
        n = rng.randrange(-n_end, n_end)
        rho = rng.choice((rho_top, -rho_top, rng.uniform(-rho_top, rho_top),
                          rng.uniform(-1, 1) * 2.0 ** rng.uniform(-60, -4)))
        core.append(near(n * step, rho))
    for _ in range(CHECK_PAIRS // 8):
        x = near(quarter_turns(rng.randrange(1, int(TANGENT_LARGE / 1.5))), 0)
        core.append(neighbour(x, rng.randrange(-2, 3)) * rng.choice((1, -1)))
        core.append(rng.choice((1, -1)) * 2.0 ** rng.uniform(-1074, math.log2(CORE_TINY) + 2))
    large = []
    for _ in range(CHECK_PAIRS // 2):
        e = rng.choice((rng.uniform(math.log2(TANGENT_LARGE), 23.5),
                        rng.uniform(22.5, 30.5), rng.uniform(29.5, 1024)))
        large.append(rng.choice((1, -1)) * min(2.0 ** e, sys.float_info.max))
    for e in range(30, 1024, 7):  # the doubles of some binades nearest to multiples of pi/2
        large.append(rng.choice((1, -1)) * hardest_in_binade(e, rng))
    calls = [[x] for x in outside + edge]
    worst_found = [[e[0] for e in call] for call in library.worst_found(name)]
    calls += worst_found + [[w[0]] for w in worst_found]  # the whole call, and an element alone
    # Random neighbours in the fast range, calls of every length.
    rng.shuffle(fast)
    calls += in_calls_of_up_to(33, fast, rng)
    # Elements of the scalar core, each beside an element outside the fast range, which sends
    # the pair there; and pairs that mix fast and slow elements.
    slow = large + outside
    for x in core:
        partner = rng.choice(slow)
        calls.append([x, partner] if rng.random() < 0.5 else [partner, x])
    mixed = large + rng.sample(fast, len(large))
    rng.shuffle(mixed)
    return calls + in_calls_of_up_to(17, mixed, rng)


def in_calls_of_up_to(longest, elements, rng):
    """The elements in order, cut into calls of random lengths from 1 to `longest`."""
    calls, i = [], 0
    while i < len(elements):
        n = rng.randrange(1, longest + 1)
        calls.append(elements[i:i + n])
        i += n
    return calls


def hardest_in_binade(e, rng):
    """A double of the binade 2^e near a multiple of pi/2: a multiple of the denominator of a
    convergent of 2^(e-52)/(pi/2)."""
    with gmpy2.local_context(gmpy2.get_context(), precision=1500):
        _, found = quarter_turn_convergents(e)
    q = rng.choice(found[-3:])
    c = -(-(2**52) // q)
    return math.ldexp(c * q, e - 52) if c * q < 2**53 else math.ldexp(2**52 + rng.randrange(2**52),
                                                                      e - 52)


def check_models():
    for name, model in MODELS.items():
        gate = HIGH_GATE if name == "Tan_64f_A53" else LOW_GATE
        calls = check_draws(name, gate, library.random(name))
        library.check(name, model, [(call,) for call in calls])


def prove():
    check_models()
    # The module's own arithmetic on the ends of intervals runs in the current context: at the
    # intervals' precision, it keeps their digits.
    with gmpy2.local_context(gmpy2.get_context(), precision=HIGH):
        return proofs()


def in_a_child(function, *arguments):
    """Starts function(*arguments) in a process of its own (forked, so that it sees all that this
    one has made) and returns what waits for its value, or raises its error; or, called with
    discard, only waits for the process to end."""
    read, write = os.pipe()
    pid = os.fork()
    if pid == 0:
        os.close(read)
        try:
            outcome = (True, function(*arguments))
        except BaseException as error:  # noqa: BLE001 - handed to the parent
            outcome = (False, error)
        with os.fdopen(write, "wb") as out:
            pickle.dump(outcome, out)
        os._exit(0)
    os.close(write)

    def result(discard=False):
        with os.fdopen(read, "rb") as source:
            data = source.read()
        os.waitpid(pid, 0)
        if discard:
            return None
        if not data:
            raise ProofError(f"{function.__name__} ended without a result")
        done, value = pickle.loads(data)
        if not done:
            raise value
        return value
    return result


def proofs():
    check_structure()
    high, low = (Fraction(HIGH_GATE), Fraction(LOW_GATE))
    rows = core_rows()
    top = step_remainder_top() * (1 + WIDEN)
    # Sollya's bounds, which take most of the time that is not spent here, are found meanwhile.
    with concurrent.futures.ThreadPoolExecutor(3) as sollya:
        high_approximation, low_approximation = (
            sollya.submit(approximation_errors, vector_pieces(end)[1]) for end in (high, low))
        series = sollya.submit(core_series_errors, rows, top)
        by_multiplication = multiplication_remainder()
        hardest = hardest_by_multiplication()
        high, _ = vector_bound(high_accuracy_evaluation,
                               high_accuracy_remainder_error(last_k(high)), high,
                               high_approximation)
        low, _ = vector_bound(low_accuracy_evaluation, low_accuracy_remainder_error(last_k(low)),
                              low, low_approximation)
        series = series.result()
    cot_error = cot_series_error(rows[16], top)
    if hardest > by_multiplication[0]:
        raise ProofError(f"the reduction by multiplication misses by {float(hardest)}, beyond "
                         "its proven bound")
    large = in_a_child(core_bound, True, rows, series, cot_error, by_multiplication)
    try:
        direct, _ = core_bound(False, rows, series, cot_error)
    except BaseException:
        large(discard=True)
        raise
    large, _ = large()
    core = max(direct, large)
    # Where a bound is below 3/2, every |Y - y| that went into it is below one ulp, so that Y
    # rounded to the power of two that it passes and no piece took the whole ulp of the grid
    # above: as the module's text says of the high-accuracy path and the scalar core.
    for path, bound in (("the high-accuracy path", high), ("the scalar core", core)):
        if bound >= Fraction(3, 2):
            raise ProofError(f"{path} is bounded by {float(bound):.6f} ulp only: its |Y - y| may "
                             "reach an ulp, and Y round past a power of two on the grid above")
    return {
        "Tan_64f_A53": rigorous.Bound(
            figure=max(high, core),
            where="results just below 1, r near pi/4: the rational function's own error, the "
                  "higher terms in double and the shared division in extended precision"),
        "Tan_64f_A50": rigorous.Bound(
            figure=max(low, core),
            where="results just below 1, r near pi/4, k near 81000: the approximation, the "
                  "roundings of r, of P and Q in double, k P4 left uncorrected, and the quotient "
                  "past 1 rounded on the coarser grid above"),
    }
