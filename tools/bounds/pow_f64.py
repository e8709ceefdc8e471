"""The error of x^y in double precision, high accuracy: Pow and Powx with y = c.

x^y = 2^F 2^(i/128) 2^r, where y log2 x = n/128 + r, F = floor(n/128) and i = n mod 128. The kernel
finds log2 x as w + w_lo, to some 2^-63 of itself, and n and r from (w + w_lo) y, whose head
w_hi y_hi is exact. An absolute error d of the logarithm moves the exponent by y d, and so the
result by the relative ln2 y d: where y is large, that is where x is near 1 and |y log2 x| near
the ends of the range, this dominates, and it grows with |y|. The rest is a few roundings of order
2^-62 of the result, and the one that rounds it, worth half an ulp.

The proof runs in three parts, each an enclosure that holds for every argument:

1. The logarithm. For each row j of the table and each class of the exponent k of x (0, above,
   below), and finer where log2 x nears 0, the significands of the row are one interval. The
   roundings of the series, of the sums that make w + w_lo, and the approximation error of the
   series (Sollya's supnorm) and of the table give a bound d of |w + w_lo - log2 x|, and so a
   bound of d / |log2 x|. With |y log2 x| at most Z, the exponent is off by Z d / |log2 x|.
2. The product with y, whose roundings are bounded through |w y| <= Z (1 + 2^-40).
3. The exponential, for each of the 128 rows of 2^(i/128), over |r| <= R, in each of the three
   forms that the kernel takes: the fast one (also near overflow, where it is scaled in two
   steps), the one for normal results near underflow, and the one for subnormal results.

An element's neighbours only choose whether the vector path or the scalar routine takes it. The
two do the same arithmetic but at F = -964, where the one takes the fast form and the other the
form for normal results near underflow; both are bounded here. Powx with c = 2 multiplies,
rounding once; with any other c it is Pow with y = c.

The proof bounds the model of the kernel that this module holds: its tables come from the headers
that the library compiles, its series, thresholds and step counts from the kernel's sources, and
before anything is proven the model is run against the build on some 10^5 elements of each export
(every row and class of k, every row of 2^(i/128) with r at its ends, every path, the specials,
random neighbours, powers halfway between two doubles and the catalogue's worst calls), so that a
kernel whose results change fails here.

The steps that are exact are exact by the usual arguments, checked here on the numbers: short
operands (26-bit heads, 23-bit reciprocals, 21-bit table heads), Sterbenz's lemma, and the sums
that keep their rounding error (Fast2Sum) when their larger operand comes first. Every other
operation rounds to nearest with an error of at most half an ulp of the largest value it can have.
"""

import math
import re
from fractions import Fraction

import gmpy2
from gmpy2 import mpfr

from . import _library, rigorous
from .rigorous import Interval, ProofError
from .rigorous import upward as up

EXPORTS = ("Pow_64f_A53", "Powx_64f_A53")



def half_ulp(magnitude):
    """Half an ulp of the binade of a double of at most this magnitude: a bound of the error of
    rounding to nearest any real of at most this magnitude, subnormal ones too."""
    if magnitude == 0:
        return mpfr(0)
    return mpfr(2) ** (rigorous.ulp_exponent(magnitude) - 1)


def fraction(x):
    """An mpfr as an exact Fraction of Python integers."""
    n, d = mpfr(x).as_integer_ratio()
    return Fraction(int(n), int(d))


def require(condition, text):
    if not condition:
        raise ProofError(text)


# The model of the kernel ---------------------------------------------------------------------
#
# The kernel's steps, one element at a time, in its order and in doubles (Python floats), with
# its tables and constants read from the sources that the library is built from. The proof below
# takes every number from these definitions, and `check_model` runs the model against the build.

SCHEMES = "real_power/pow_schemes.h"
KERNEL = "real_power/pow_f64.cpp"
LOG_TABLE_HEADER = "real_power/tables/pow_log2_1024.h"
EXP_TABLE_HEADER = "real_power/tables/pow_exp2_128.h"


def source_expression(path, name, after):
    """A constant written as a sum of literals (`-963 - 0x1p-7`), exactly.
    (Local to this proof: `_library.constant` gives such a definition as a list of its literals.)"""
    text = re.sub(r"//[^\n]*", "", (_library.ROOT / path).read_text())
    start = text.find(after)
    require(start >= 0, f"{after!r} is not in {path}")
    match = re.search(rf"\b{re.escape(name)}\s*=\s*([^;]*);", text[start:])
    require(match is not None, f"no constant {name} after {after!r} in {path}")
    body = match[1].replace(" ", "")
    terms = re.findall(r"([-+]?)((?:0[xX][0-9a-fA-F.]+[pP][-+]?\d+)|[0-9.]+)", body)
    require("".join(s + t for s, t in terms) == body, f"{name} in {path} is not a sum: {body}")
    total = sum((-1 if s == "-" else 1) * Fraction(_library.value(t)) for s, t in terms)
    require(Fraction(float(total)) == total, f"{name} in {path} is not a double")
    return float(total)


def series_terms(scheme):
    """How many terms of the logarithm's series the scheme takes."""
    text = (_library.ROOT / SCHEMES).read_text()
    body = text[text.index(f"struct {scheme}") :]
    match = re.search(r"log2_terms<(\w+),\s*(\d+)>", body)
    require(match is not None, f"{scheme} names no table and count of terms")
    return match[1], int(match[2])


L_DOUBLE = float(_library.constant(SCHEMES, "short_log2_e"))
LOG_TABLE_NAME, LOG_TERMS = series_terms("HighAccuracyPow")
LOG_SERIES_ALL = [float(c) for c in _library.constant(SCHEMES, "pow_log2_series")]
LOG_SERIES = LOG_SERIES_ALL[:LOG_TERMS]  # c1 ... c_terms
EXP_SERIES = [float(c) for c in _library.constant(SCHEMES, "pow_exp2_series")]  # 1, e1, ...
LOG_TABLE = _library.table(LOG_TABLE_HEADER, LOG_TABLE_NAME)
EXP_TABLE = _library.table(EXP_TABLE_HEADER, "pow_exp2_128")
TINY_UNTIL = source_expression(SCHEMES, "tiny_until", "struct HighAccuracyPow")
FAST_ABOVE = float(_library.constant(KERNEL, "fast_above"))
FAST_BELOW = float(_library.constant(KERNEL, "fast_below"))
ZERO_BELOW = float(_library.constant(KERNEL, "zero_below"))
INFINITE_FROM = float(_library.constant(KERNEL, "infinite_from"))
TINY_LOWER = float(_library.constant(KERNEL, "lower", after="tiny_power"))
BLOCK = int(_library.constant(KERNEL, "block", after="struct Pow {"))
# The splits and cuts of the kernel (its template arguments): the heads of log2 x, y and m keep
# HEAD_BITS, the heads of 2^(i/128) near underflow UPPER_BITS, the bulk of the rise BULK_BITS.
HEAD_BITS, UPPER_BITS, BULK_BITS, LEADING_BITS = 26, 21, 29, 5
SHIFTER = 1.5 * 2.0**52 / 128  # rounds to a multiple of 1/128
ROWS = len(LOG_TABLE) - 1
ROW_BITS = ROWS.bit_length() - 1
MASK64 = 2**64 - 1
FRACTION = 2**52 - 1
LEAST_NORMAL_WORD = 0x00100000


def leading_bits(x, kept):
    """x cut toward zero to its leading `kept` bits."""
    return _library.from_bits64(_library.bits64(x) & (MASK64 << (53 - kept)) & MASK64)


def power_of_two(m):
    """2^m from the low bits of m, as the kernel builds it: only the exponent field's count of
    low bits of m + 1023 counts."""
    return _library.from_bits64(((m + 1023) << 52) & MASK64)


def high_word(x):
    return _library.bits64(x) >> 32


def is_positive_normal(x):
    return LEAST_NORMAL_WORD <= high_word(x) < 0x7FF00000


def model_log2(x, lift):
    """log2(x / 2^lift) as head and tail, for a positive normal x (and garbage elsewhere)."""
    upper_rows_from = 1.5 - 0.5 / ROWS
    lowest = upper_rows_from / 2
    above = (_library.bits64(x) - _library.bits64(lowest)) & MASK64
    above -= (above >> 63) << 64
    k = float(above >> 52) - float(lift)
    bits = _library.bits64(x)
    shift = 52 - ROW_BITS
    rcp, log_head, log_tail = LOG_TABLE[((bits & FRACTION) + (1 << (shift - 1))) >> shift]
    m = _library.from_bits64((bits & FRACTION) | _library.bits64(1.0))
    m_head = leading_bits(m, HEAD_BITS)
    m_tail = m - m_head
    product = rcp * m
    v_head = product - L_DOUBLE
    v_tail = (m_head * rcp - product) + m_tail * rcp
    v = v_head + v_tail
    series = _library.horner(v, LOG_SERIES) * v
    coarse_head = k + log_head
    first = _library.ordered_sum(coarse_head, v_head)
    second = _library.ordered_sum(first[0], v_tail)
    return _library.ordered_sum(second[0], ((second[1] + first[1]) + log_tail) + series)


class Exponent:
    """y log2 x = steps + r with steps = n/128, from the logarithm's head and tail."""

    def __init__(self, log, y):
        w_head = leading_bits(log[0], HEAD_BITS)
        w_tail = log[0] - w_head
        y_head = leading_bits(y, HEAD_BITS)
        y_tail = y - y_head
        product = w_head * y_head
        shifted = product + SHIFTER
        self.steps = shifted - SHIFTER
        n = _library.bits64(shifted)
        self.whole, self.row = n >> 7, n & 127
        self.r_head = product - self.steps
        self.r_tail = ((w_tail * y_tail + w_tail * y_head) + y_tail * w_head) + log[1] * y
        self.r = self.r_tail + self.r_head


def model_rise(r, head, tail):
    c = EXP_SERIES
    high = ((((c[5] * r + c[4]) * r) * r) * r) * r
    middle = ((c[3] * r + c[2]) * r) * r
    return ((high * head + tail) + middle * head) + (r * c[1]) * head


def model_significand(e):
    head, tail = EXP_TABLE[e.row]
    return model_rise(e.r, head, tail) + head


def model_scaled(e, above):
    value = model_significand(e) * power_of_two(e.whole)
    return value, e.steps > above and e.steps < FAST_BELOW


TINY_LIFT = -int(math.log2(TINY_LOWER))


def model_tiny(e):
    raised = power_of_two(e.whole + TINY_LIFT)
    scale = TINY_LOWER * raised
    head, tail = EXP_TABLE[e.row]
    r = e.r
    if high_word((head * raised) * TINY_LOWER) > LEAST_NORMAL_WORD:
        slope = _library.horner(r, EXP_SERIES[1:6])
        rise = slope * r
        bulk = leading_bits(rise, BULK_BITS)
        rest = slope * (e.r_tail - (r - e.r_head)) + (rise - bulk)
        upper = leading_bits(head, UPPER_BITS)
        lower = head - upper
        small = tail + ((rise * tail + lower * rest) + rest * upper)
        return (((small + lower * bulk) + bulk * upper) + head) * scale
    leading = leading_bits(head, LEADING_BITS)
    trailing = head - leading
    rise = model_rise(r, head, tail)
    rise_head = leading_bits(rise, UPPER_BITS)
    rise_tail = rise - rise_head
    return ((rise_tail + trailing) + rise_head) * scale + (raised * leading) * TINY_LOWER


# The kernel's steps as the model above runs them. Where a step only reorders or regroups terms
# far below an ulp, or cuts a head at another bit, the results that change are too rare for any
# sample to show, so such a change to these functions fails here until the model follows.
_library.require_modelled(SCHEMES, {
    "template <const auto& table, int terms> Log2Terms log2_terms(F64x2 x, int lift)":
        "constexpr unsigned rows = std::size(table) - 1; "
        "constexpr Flt64 upper_rows_from = 1.5 - 0.5 / rows; "
        "const F64x2 k = reduce_log(x, upper_rows_from / 2).k - static_cast<Flt64>(lift); "
        "const auto [rcp, log_head, log_tail] = "
        "gather(table, nearest_row<std::countr_zero(rows)>(x)); "
        "const F64x2 m = significand_of(x); "
        "const auto [m_head, m_tail] = split_by_cutting<26>(m); "
        "const F64x2 product = rcp * m; "
        "const F64x2 v_head = product - short_log2_e; "
        "const F64x2 v_tail = (m_head * rcp - product) + m_tail * rcp; "
        "const F64x2 v = v_head + v_tail; "
        "return { {k + log_head, log_tail}, {v_head, v_tail}, "
        "horner_slice<0, terms>(v, pow_log2_series) * v};",
    "inline HeadTail<F64x2> sum_of(const Log2Terms& log)":
        "const auto first = ordered_sum(log.coarse.head, log.v.head); "
        "const auto second = ordered_sum(first.head, log.v.tail); "
        "return ordered_sum(second.head, "
        "((second.tail + first.tail) + log.coarse.tail) + log.series);",
    "inline PowExponent reduce_exponent(HeadTail<F64x2> log, F64x2 y)":
        "const auto w = split_by_cutting<26>(log.head); "
        "const auto [y_head, y_tail] = split_by_cutting<26>(y); "
        "PowExponent e = reduce_exponent(w.head * y_head); "
        "e.r_tail = ((w.tail * y_tail + w.tail * y_head) + y_tail * w.head) + log.tail * y; "
        "e.r = e.r_tail + e.r_head; return e;",
    "inline F64x2 exp2_rise(F64x2 r, F64x2 head, F64x2 tail)":
        "const F64x2 high_terms = "
        "(((horner_slice<4, 2>(r, pow_exp2_series) * r) * r) * r) * r; "
        "const F64x2 middle_terms = (horner_slice<2, 2>(r, pow_exp2_series) * r) * r; "
        "return ((high_terms * head + tail) + middle_terms * head) "
        "+ (r * pow_exp2_series[1]) * head;",
})
_library.require_modelled(KERNEL, {
    "F64x2 tiny_power(const PowExponent& e)":
        "constexpr Flt64 lower = 0x1p-111; "
        "const auto raised_scale = power_of_two<F64x2>(e.whole() + 111); "
        "const F64x2 scale = lower * raised_scale; "
        "const auto [head, tail] = e.head_and_tail(); "
        "if (high_word(((head * raised_scale) * lower)[0]) > high_word(least_normal<Flt64>)) { "
        "const F64x2 slope = horner_slice<1, 5>(e.r, pow_exp2_series); "
        "const F64x2 rise = slope * e.r; "
        "const F64x2 bulk = leading_bits<29>(rise); "
        "const F64x2 rest = slope * (e.r_tail - (e.r - e.r_head)) + (rise - bulk); "
        "const auto [upper, lower_part] = split_by_cutting<21>(head); "
        "const F64x2 small = tail + ((rise * tail + lower_part * rest) + rest * upper); "
        "return (((small + lower_part * bulk) + bulk * upper) + head) * scale; } "
        "const auto [leading, trailing] = split_by_cutting<5>(head); "
        "const auto rise = split_by_cutting<21>(exp2_rise(e.r, head, tail)); "
        "return ((rise.tail + trailing) + rise.head) * scale + (raised_scale * leading) * lower;",
})
# The paths that lead to them, and the rules of signs and special operands.
_library.require_modelled(KERNEL, {
    "static Mask in_fast_range(F64x2 x, F64x2 y)":
        "return is_positive_normal(x) & (y != 0);",
    "static Gated<Factors> prepare(F64x2 x, F64x2 y)":
        "HeadTail<F64x2> log = Scheme::log2(x, 0); return {{log, y}, abs(log.head * y) < "
        "infinite_from};",
    "static Gated<F64x2> fast(const Factors& f)":
        "return scaled(Scheme::exponent(f.log, f.y), fast_above);",
    "static Gated<F64x2> scaled(const PowExponent& e, Flt64 above)":
        "return {Scheme::significand(e) * power_of_two<F64x2>(e.whole()), Mask(e.steps > "
        "above) & (e.steps < fast_below)};",
    "static Gated<F64x2> fallback(F64x2 x, F64x2 y)":
        "const PowExponent e = Scheme::exponent(Scheme::log2(abs(x), 0), y); return "
        "signed_power(x, y, scaled(e, Scheme::tiny_until));",
    "static Flt64 magnitude(Flt64 x, Flt64 y)":
        "const int lift = is_subnormal(x) ? 52 : 0; const F64x2 normal = broadcast(x * "
        "power_of_two<Flt64>(lift)); const PowExponent e = "
        "Scheme::exponent(Scheme::log2(normal, lift), broadcast(y)); const Flt64 steps = "
        "e.steps[0]; if (steps >= infinite_from) return infinity<Flt64>; if (steps < "
        "zero_below) return 0; if (steps <= Scheme::tiny_until) return tiny_power(e)[0]; if "
        "(steps < fast_below) return scaled(e, Scheme::tiny_until).value[0]; return ((2 * "
        "Scheme::significand(e)) * power_of_two<F64x2>(e.whole() - 1))[0];",
    "static Outcome<Flt64> special(Flt64 x, Flt64 y)":
        "return pow_scalar(x, y, magnitude);",
}, after='struct Pow {')
_library.require_modelled(KERNEL, {
    "VmStatus powx(const Flt64* src, Flt64 value, Flt64* dst, int count)":
        "if (SmallPower<Flt64, n>::serves(value)) return by_formula<SmallPower<Flt64, "
        "n>>(src, dst, count); if constexpr (sizeof...(small) > 0) { return powx<Scheme, "
        "small...>(src, value, dst, count); } else { return by_blocks<Powx<Scheme>>(src, "
        "value, dst, count); }",
})
_library.require_modelled(SCHEMES, {
    "static HeadTail<F64x2> log2(F64x2 x, int lift)":
        "return sum_of(log2_terms<pow_log2_1024, 7>(x, lift));",
    "static PowExponent exponent(HeadTail<F64x2> log, F64x2 y)":
        "return reduce_exponent(log, y);",
    "static F64x2 significand(const PowExponent& e)":
        "const auto [head, tail] = e.head_and_tail(); return exp2_rise(e.r, head, tail) + "
        "head;",
}, after='struct HighAccuracyPow {')
_library.require_modelled(SCHEMES, {
    "inline PowExponent reduce_exponent(F64x2 product)":
        "const auto [steps, n] = round_by_shifter(product, integer_shifter<Flt64> / 128); "
        "return {steps, n, product - steps, product - steps, F64x2{}};",
    "U64x2 whole() const":
        "return n / 128;",
    "std::array<F64x2, 2> head_and_tail() const":
        "return gather(pow_exp2_128, n % 128);",
})
_library.require_modelled("real_power/pow_rules.h", {
    "IntegerKind TestInt(V y)":
        "const auto is_integer = [](V a) { constexpr auto all_integers_from = "
        "power_of_two<RealOf<V>>(Format<V>::fraction_bits); return Mask(a >= "
        "all_integers_from) | ((a + all_integers_from) - all_integers_from == a); }; const "
        "Mask integer = is_integer(abs(y)); return {integer, integer & ~is_integer(abs(y) / "
        "2)};",
    "Gated<V> signed_power(V x, V y, Gated<V> magnitude)":
        "const auto [integer, odd] = TestInt(y); return {or_sign(magnitude.value, "
        "only_where(odd, sign_of(x))), magnitude.valid & is_positive_normal(abs(x)) & "
        "(integer | ~is_negative(x))};",
    "Outcome<T> pow_scalar(T x, T y, T magnitude(T x, T y))":
        "if (y == 0 || x == 1 || (x == -1 && is_infinite(y))) return {1}; if (is_nan(x)) "
        "return {x}; if (is_nan(y)) return {y}; const auto [integer, odd] = "
        "TestInt(broadcast(y)); const T sign = any(odd) ? sign_of(x) : 0; if (x == 0 && y < "
        "0) return {or_sign(infinity<T>, sign), VmWarnDomain}; if (x == 0 || is_infinite(x) "
        "|| is_infinite(y)) { return {or_sign((abs(x) > 1) == (y > 0) ? infinity<T> : 0, "
        "sign)}; } if (x < 0 && !any(integer)) return {default_nan<T>, VmWarnDomain}; return "
        "{or_sign(magnitude(abs(x), y), sign)};",
    "static bool serves(T exponent)":
        "return bits_of(exponent) == bits_of(T{n});",
    "static Lanes<T> fast(Lanes<T> x)":
        "const Lanes<T> square = x * x; return n == 2 ? square : square * (n == 3 ? x : "
        "square);",
})


def is_integer(a):
    big = 2.0**52
    return a >= big or (a + big) - big == a


def integer_kind(y):
    integer = is_integer(abs(y))
    return integer, integer and not is_integer(abs(y) / 2)


def sign_of(x):
    return _library.from_bits64(_library.bits64(x) & (1 << 63))


def or_sign(x, sign):
    return _library.from_bits64(_library.bits64(x) | _library.bits64(sign))


def is_negative(x):
    return _library.bits64(x) >> 63 == 1


def model_fast(x, y):
    """The vector formula on one lane: its value, and whether the lane is valid."""
    if not (is_positive_normal(x) and y != 0):
        return None, False
    log = model_log2(x, 0)
    if not abs(log[0] * y) < INFINITE_FROM:
        return None, False
    return model_scaled(Exponent(log, y), FAST_ABOVE)


def model_fallback(x, y):
    e = Exponent(model_log2(abs(x), 0), y)
    value, valid = model_scaled(e, TINY_UNTIL)
    integer, odd = integer_kind(y)
    value = or_sign(value, sign_of(x) if odd else 0.0)
    return value, valid and is_positive_normal(abs(x)) and (integer or not is_negative(x))


def model_magnitude(x, y):
    lift = 52 if high_word(x) < LEAST_NORMAL_WORD and x != 0 else 0
    e = Exponent(model_log2(x * power_of_two(lift), lift), y)
    if e.steps >= INFINITE_FROM:
        return math.inf
    if e.steps < ZERO_BELOW:
        return 0.0
    if e.steps <= TINY_UNTIL:
        return model_tiny(e)
    if e.steps < FAST_BELOW:
        return model_scaled(e, TINY_UNTIL)[0]
    return (2 * model_significand(e)) * power_of_two(e.whole - 1)


DEFAULT_NAN = _library.from_bits64(0xFFF8000000000000)


def model_special(x, y):
    if y == 0 or x == 1 or (x == -1 and math.isinf(y)):
        return 1.0
    if math.isnan(x):
        return x
    if math.isnan(y):
        return y
    integer, odd = integer_kind(y)
    sign = sign_of(x) if odd else 0.0
    if x == 0 and y < 0:
        return or_sign(math.inf, sign)
    if x == 0 or math.isinf(x) or math.isinf(y):
        return or_sign(math.inf if (abs(x) > 1) == (y > 0) else 0.0, sign)
    if x < 0 and not integer:
        return DEFAULT_NAN
    return or_sign(model_magnitude(abs(x), y), sign)


def model_redone(x, y):
    """An element of a block that left the fast range, or of the last elements."""
    value, valid = model_fallback(x, y)
    return value if valid else model_special(x, y)


def model_pow(xs, ys):
    """Pow on whole arrays: blocks of BLOCK elements take the fast formula when all of their lanes
    are valid, and are redone element by element otherwise; so are the last elements."""
    out = []
    whole = len(xs) - len(xs) % BLOCK
    for i in range(0, whole, BLOCK):
        fast = [model_fast(x, y) for x, y in zip(xs[i : i + BLOCK], ys[i : i + BLOCK])]
        if all(valid for _, valid in fast):
            out += [value for value, _ in fast]
        else:
            out += [model_redone(x, y) for x, y in zip(xs[i : i + BLOCK], ys[i : i + BLOCK])]
    out += [model_redone(x, y) for x, y in zip(xs[whole:], ys[whole:])]
    return out


def model_powx(xs, c):
    """Powx: c = 2 squares; any other c is Pow with y = c in every element."""
    if _library.bits64(c) == _library.bits64(2.0):
        return [x * x for x in xs]
    return model_pow(xs, [c] * len(xs))


# The model against the build ------------------------------------------------------------------

# Where y log2 x lies: the fast range, the step at its lower end, normal results near underflow,
# subnormal ones, the two-step scale near overflow, and past both ends.
PATH_RANGES = (
    (FAST_ABOVE, FAST_BELOW),
    (FAST_ABOVE - 1, FAST_ABOVE + 1),
    (-1022.0, FAST_ABOVE),
    (ZERO_BELOW, -1022.0),
    (FAST_BELOW, INFINITE_FROM),
    (INFINITE_FROM, INFINITE_FROM + 8),
    (ZERO_BELOW - 8, ZERO_BELOW),
    (-1.0, 1.0),
)
MAX = float.fromhex("0x1.fffffffffffffp1023")
SPECIAL_VALUES = (
    0.0, -0.0, math.inf, -math.inf, math.nan, -math.nan, 1.0, -1.0, 2.0, -2.0, 3.0, 0.5, -0.5,
    2.0**-1074, -(2.0**-1074), 2.0**-1022, MAX, -MAX,
    2.0**52 + 1, 2.0**53, -(2.0**53), 1e300, -1e300, 1 + 2.0**-52, 1 - 2.0**-53,
)


def exp2_of(u):
    """2^u as a double, or None where that is no positive normal number."""
    return 2.0**u if -1022 < u < 1023.999 else None


def log_piece_arguments(rng):
    """x from every row of the table and every class of k, ends and inside, and from both sides of
    1; each with a random y that puts y log2 x on some path."""
    xs = []
    for j in range(ROWS + 1):
        lo = max(Fraction(0), Fraction(2 * j - 1, 2 * ROWS))
        hi = min(Fraction(1), Fraction(2 * j + 1, 2 * ROWS))
        first = 1 + float(lo)
        last = math.nextafter(1 + float(hi), 0)
        for m in (first, last, 1 + rng.uniform(float(lo), float(hi))):
            m = min(max(m, 1.0), math.nextafter(2.0, 0))
            xs.append(m)
            xs.append(m * 2.0 ** rng.randint(1, 1023))
            xs.append(m * 2.0 ** rng.randint(-1074, -1))
    for _ in range(2000):
        f = 2.0 ** rng.uniform(-52, -11)
        xs += [1 + f, 1 - f / 2]
    return [(x, y_for(rng, x)) for x in xs]


def y_for(rng, x):
    """A y that puts y log2 x on a path drawn at random, or near a step's end."""
    low, high = rng.choice(PATH_RANGES)
    t = rng.uniform(low, high)
    if rng.random() < 0.3:
        t = (math.floor(t * 128) + rng.choice((0.5, -0.5, 0.499, 0.501))) / 128
    log = math.log2(x) if x > 0 else 0.0
    return t / log if log != 0 else rng.uniform(-4, 4)


def exp_row_arguments(rng):
    """Every row i of 2^(i/128), with r at its ends and inside, on every path."""
    elements = []
    for i in range(128):
        for low, high in PATH_RANGES:
            whole = math.floor(rng.uniform(low, high))
            for r in (-1 / 256, 1 / 256, rng.uniform(-1 / 256, 1 / 256)):
                t = whole + i / 128 + r
                x = exp2_of(rng.uniform(-8, 8)) if rng.random() < 0.5 else 1 + rng.uniform(
                    -(2.0**-10), 2.0**-10
                )
                elements.append((x, t / math.log2(x)))
    return elements


def special_arguments(rng):
    values = list(SPECIAL_VALUES)
    elements = [(x, y) for x in values for y in values]
    for _ in range(3000):
        x = rng.choice(values) if rng.random() < 0.3 else -exp2_of(rng.uniform(-20, 20))
        y = float(rng.randint(-3000, 3000)) if rng.random() < 0.7 else rng.uniform(-50, 50)
        elements.append((x, y))
        subnormal = rng.uniform(2.0**-1074, 2.0**-1022)
        elements.append((rng.choice((1, -1)) * subnormal, rng.uniform(-1.1, 1.1)))
        elements.append((exp2_of(rng.uniform(-1000, 1000)), rng.uniform(-1, 1) * 2.0**-1060))
    return elements


def random_arguments(rng, count):
    elements = []
    for _ in range(count):
        if rng.random() < 0.5:
            x = 1 + rng.choice((1, -1)) * 2.0 ** rng.uniform(-40, -1)
        else:
            x = exp2_of(rng.uniform(-1021, 1022))
        elements.append((x, y_for(rng, x)))
    return elements


def integer_root(n, y):
    """The largest integer whose y-th power is at most n."""
    r = int(round(n ** (1 / y)))
    while r**y > n:
        r -= 1
    while (r + 1) ** y <= n:
        r += 1
    return r


def midpoint_arguments(rng, count, powers=(2, 3, 4)):
    """x^y that lie halfway between two doubles, on every path: x = M 2^s with y = 2, 3 or 4 and
    an odd M whose y-th power has 54 bits. The kernel rounds such a power up or down by the sign
    of its own error, some 2^-60 of it: another path, or a step that moves the value by as much,
    rounds many of them the other way."""
    elements = []
    for _ in range(count):
        y = rng.choice(powers)
        low, high = rng.choice(PATH_RANGES)
        t = rng.uniform(low, high)
        s = round((t - 53) / y)
        least, most = (integer_root(2**b - 1, y) for b in (53, 54))
        m = rng.randrange((least + 1) | 1, most + 1, 2)
        x = math.ldexp(m, s)
        if is_positive_normal(x):
            elements.append((x, float(y)))
    return elements


LENGTHS = (1, 1, 2, 3, 4, 5, 7, 8, 9, 12, 13, 16, 33)


def into_calls(rng, groups):
    """Calls of the elements: most of one kind after another, so that whole blocks take the fast
    path; the others drawn from every kind, so that blocks leave it and neighbours are random."""
    everything = [e for g in groups for e in g]
    calls = []
    for g in groups:
        i = 0
        while i < len(g):
            n = rng.choice(LENGTHS)
            calls.append(g[i : i + n])
            i += n
    for _ in range(len(everything) // 12):
        calls.append([rng.choice(everything) for _ in range(rng.choice(LENGTHS))])
    return calls


def check_model():
    """Runs the model against the build on some 10^5 elements of each export."""
    rng = _library.random("pow_f64")
    groups = [
        log_piece_arguments(rng),
        exp_row_arguments(rng),
        special_arguments(rng),
        random_arguments(rng, 40000),
        midpoint_arguments(rng, 8000),
    ]
    pow_calls = [([x for x, _ in c], [y for _, y in c]) for c in into_calls(rng, groups)]
    for points in _library.worst_found("Pow_64f_A53"):
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        pow_calls += [(xs, ys), (xs * 4, ys * 4), (xs * 5, ys * 5)]
    _library.check("Pow_64f_A53", model_pow, pow_calls)

    # Powx: a scalar for each call, and x drawn for it as for Pow.
    powx_calls = []
    for g in groups:
        for call in into_calls(rng, [g]):
            c = call[0][1]
            if rng.random() < 0.1:
                c = rng.choice((2.0, 2.0, 3.0, -2.0, 0.5, 0.0, math.nan, math.inf, -1.0))
            xs = [x for x, _ in call]
            for k, (x, y) in enumerate(call):
                if rng.random() < 0.6 and c not in (0.0, 2.0) and math.isfinite(c) and x > 0:
                    t = y * math.log2(x)
                    xs[k] = exp2_of(t / c) or x
            powx_calls.append((xs, c))
    for c in (3.0, 4.0):
        xs = [x for x, _ in midpoint_arguments(rng, 6000, powers=(int(c),))]
        i = 0
        while i < len(xs):
            n = rng.choice(LENGTHS)
            powx_calls.append((xs[i : i + n], c))
            i += n
    for points in _library.worst_found("Powx_64f_A53"):
        xs = [p[0] for p in points]
        powx_calls += [(xs, points[0][1]), (xs * 4, points[0][1]), (xs * 5, points[0][1])]
    _library.check("Powx_64f_A53", model_powx, powx_calls)


# The proof ----------------------------------------------------------------------------------

L = mpfr(L_DOUBLE)
C = [mpfr(c) for c in LOG_SERIES]  # c1 ... c_terms
E = [mpfr(e) for e in EXP_SERIES[1:]]  # e1 ... e5
STEP = Fraction(1, len(EXP_TABLE))  # n/128: r is within half a step

# |y log2 x| where the result is finite, not zero and not found exactly: the steps n/128 that are
# neither sent to 0 nor to infinity run from ZERO_BELOW to INFINITE_FROM, and |y log2 x - n/128|
# <= 2^-8 + 2^-13. Normal results need at most 1024 + 2^-7.
TWO = Fraction(2)
Z_ALL = math.ceil(max(-ZERO_BELOW, INFINITE_FROM) + STEP / 2 + TWO**-13)
Z_NORMAL = 1024 + Fraction(1, 128)
LARGE_Y = 2**19  # beyond it, the exception's region


def require_paths():
    """The thresholds that send an element down each path, as the analysis takes them.

    The scaled forms (the fast one, and above tiny_until that of the scalar routine and of the
    fallback) multiply a significand of at least 2^(-1/256) by 2^F, which must leave both 2^F and
    the result normal; the two-step scale near overflow takes 2^(F - 1) up to F = 1024. Infinity and
    zero come only where the true power rounds to them. The form near underflow scales by
    2^(F + lift) 2^-lift, whose first factor must be normal."""
    least_above = lambda t: Fraction(math.floor(Fraction(t) / STEP) + 1) * STEP
    for name, above in (("fast_above", FAST_ABOVE), ("tiny_until", TINY_UNTIL)):
        require(math.floor(least_above(above)) >= -1021, f"{name} lets a scaled result be tiny")
    require(FAST_BELOW <= 1023, "fast_below lets 2^F overflow")
    require(FAST_BELOW <= INFINITE_FROM <= 1025, "infinite_from lets 2^(F - 1) overflow")
    slack = STEP / 2 + TWO**-13
    require(Fraction(INFINITE_FROM) - slack >= 1024, "infinite_from sends finite powers to inf")
    below_zero = Fraction(math.ceil(Fraction(ZERO_BELOW) / STEP) - 1) * STEP
    require(below_zero + slack < -1075, "zero_below sends powers of at least 2^-1075 to 0")
    require(math.floor(ZERO_BELOW) >= -1075, "zero_below lets F fall below -1075")
    require(
        math.floor(ZERO_BELOW) + TINY_LIFT >= -1022 and math.floor(TINY_UNTIL) + TINY_LIFT < 1023,
        "the scale near underflow is not normal",
    )
    require(SHIFTER == 1.5 * 2.0**52 * float(STEP), "the shifter does not round to the steps")


class Fl:
    """A double that the kernel computes: an interval that holds it, and a bound of its distance
    from the ideal value, the same expression in exact arithmetic on the same inputs."""

    def __init__(self, value, error=0):
        self.value = value if isinstance(value, Interval) else Interval(value)
        self.error = mpfr(error)

    @staticmethod
    def within(bound, error=0):
        return Fl(Interval(-bound, bound), error)

    def magnitude(self):
        return self.value.magnitude()

    def ideal_magnitude(self):
        return up(lambda: self.magnitude() + self.error)


def rounded(exact_value, error, exact=False):
    """RN of a real in `exact_value`, whose ideal is within `error` of it."""
    h = mpfr(0) if exact else half_ulp(exact_value.magnitude())
    return Fl(Interval(exact_value.lo - h, exact_value.hi + h), up(lambda: error + h))


def add(a, b, exact=False):
    return rounded(a.value + b.value, up(lambda: a.error + b.error), exact)


def sub(a, b, exact=False):
    return rounded(a.value - b.value, up(lambda: a.error + b.error), exact)


def mul(a, b, exact=False):
    # |a b - a* b*| <= |a| |b - b*| + |b*| |a - a*|
    error = up(lambda: a.magnitude() * b.error + b.ideal_magnitude() * a.error)
    return rounded(a.value * b.value, error, exact)


def const(x):
    return Fl(Interval(mpfr(x)), 0)


def horner(x, coefficients):
    """c0 + x (c1 + ...), each step a product then a sum, as the kernel's Horner scheme."""
    h = const(coefficients[-1])
    for c in reversed(coefficients[:-1]):
        h = add(mul(h, x), const(c))
    return h


def lowest_bit(x):
    """The exponent of the lowest set bit of a nonzero double."""
    x = Fraction(*mpfr(x).as_integer_ratio())
    n, d = abs(x.numerator), x.denominator
    e = -(d.bit_length() - 1)
    while n % 2 == 0:
        n //= 2
        e += 1
    return e


def interval_log2(x):
    return x.log() / Interval(2).log()


# The logarithm -------------------------------------------------------------------------------


def sollya_relative_errors(intervals):
    """For each interval of v, a bound of |(v + v P(v)) / log2(1 + v/L) - 1|, from one run of
    Sollya, where P is the kernel's series c1 + c2 v + ... (as many terms as the model takes)."""
    series = "0"
    for c in reversed(LOG_SERIES):
        series = f"({c.hex()} + x*{series})"
    lines = [
        "prec = 300!;",
        "display = dyadic!;",
        f"p = x + x*{series};",
        f"f = log2(1 + x/{L_DOUBLE.hex()});",
    ]
    for lo, hi in intervals:
        lo, hi = (rigorous.exact(v) for v in (lo, hi))
        lines.append(
            f"print(sup(supnorm(p, f, [{lo.numerator}/{lo.denominator}; "
            f"{hi.numerator}/{hi.denominator}], relative, 2^-12)));"
        )
    out = rigorous.sollya("\n".join(lines)).split()
    require(len(out) == len(intervals), "supnorm did not bound every interval of v")
    return [rigorous.dyadic(s) for s in out]


def log_rows():
    """For every row j: (j, rcp, T.hi, T.lo, an interval of the exact log2(L/rcp) - [j >= 512])."""
    rows = []
    count = ROWS
    for j, (rcp, head, tail) in enumerate(LOG_TABLE):
        rcp, head, tail = (mpfr(v, 53) for v in (rcp, head, tail))
        # rcp m is a multiple of 2^-75, so that e = rcp m - p is exact, and rcp m_head too.
        require(
            rigorous.significant_bits(rcp) <= 23 and lowest_bit(rcp) >= -23, f"rcp_{j} is not short"
        )
        require(
            head == 0 or (rigorous.significant_bits(head) <= 21 and lowest_bit(head) >= -41),
            f"the head of log row {j} is not short",
        )
        exact = interval_log2(Interval(L) / Interval(rcp)) - (1 if 2 * j >= count else 0)
        rows.append((j, rcp, head, tail, exact))
    return rows


class Rows:
    """Consecutive rows taken as one, over significands m (all of their own, or a part of one
    row's): each number as an interval, and v = rcp m - L as the hull of its ranges in the rows."""

    def __init__(self, rows, m=None):
        self.first, self.last = rows[0][0], rows[-1][0]
        hull = lambda values: Interval(min(values), max(values))
        self.head = hull([r[2] for r in rows])
        self.tail = hull([r[3] for r in rows])
        self.exact = Interval(min(r[4].lo for r in rows), max(r[4].hi for r in rows))
        self.table = max(abs(r[4] - r[2] - r[3]).magnitude() for r in rows)
        self.head_is_zero = all(r[2] == 0 for r in rows)
        self.v = None
        for j, rcp, *_ in rows:
            lo, hi = m if m is not None else (1 + f for f in significand_range(j, j))
            v = Interval(rcp) * Interval(lo, hi) - L
            self.v = v if self.v is None else self.v.hull(v)


def significand_range(first, last):
    """The significands m in [1, 2) that take the rows first ... last: m = 1 + f with
    f in [(j - 1/2) / 1024, (j + 1/2) / 1024], cut to [0, 1)."""
    lo = max(Fraction(0), Fraction(2 * first - 1, 2048))
    hi = min(Fraction(1) - TWO**-52, Fraction(2 * last + 1, 2048))
    return lo, hi


def pieces_of(lo, hi, count):
    step = (hi - lo) / count
    return [(1 + lo + step * s, 1 + lo + step * (s + 1)) for s in range(count)]


def geometric_ranges(lo, hi, ratio):
    """Positive [lo, hi] in pieces whose ends are in at most this ratio."""
    ranges, a = [], lo
    while a < hi:
        b = min(hi, a * ratio)
        ranges.append((a, b))
        a = b
    return ranges


def log_cell(rows, k, epsilon):
    """Bounds of one cell: the rows and their significands, and the exponent k in k = (lo, hi).
    Returns (d, the least |log2 x|), with d >= |w + w_lo - log2 x|."""
    name = f"rows {rows.first}-{rows.last}, k in {k}"
    v_exact = rows.v
    product = v_exact + L
    require(product.lo >= 1 and product.hi < 2, f"{name}: rcp m leaves [1, 2)")
    # p = RN(rcp m) is a multiple of 2^-52 in [1, 2), and so is q = p - L (exact by Sterbenz's
    # lemma); e = rcp m - p exactly, since rcp m is a multiple of 2^-75 and |e| <= 2^-53.
    q = Interval(v_exact.lo - mpfr(2) ** -53, v_exact.hi + mpfr(2) ** -53)
    e = Interval(-(mpfr(2) ** -53), mpfr(2) ** -53)
    v = rounded(v_exact, 0)

    o = Interval(k[0], k[1]) + rows.head  # exact: 11 bits above the point, 41 below
    if k == (0, 0) and rows.head_is_zero:
        # t = q exactly, and t + e = v_exact, so t2 = v.
        err_t = Interval(0)
        t2 = v.value
    else:
        require(
            (o.lo > 0 and o.lo >= q.magnitude()) or (o.hi < 0 and -o.hi >= q.magnitude()),
            f"{name}: k + T.hi does not lead q",
        )
        exact_t = o + q
        h = half_ulp(exact_t.magnitude())
        t, err_t = Interval(exact_t.lo - h, exact_t.hi + h), Interval(-h, h)
        require(t.lo >= mpfr(2) ** -53 or t.hi <= -(mpfr(2) ** -53), f"{name}: t does not lead e")
        exact_t2 = t + e
        t2 = Interval(exact_t2.lo - half_ulp(exact_t2.magnitude()),
                      exact_t2.hi + half_ulp(exact_t2.magnitude()))
    h = half_ulp(t2.magnitude())
    err_t2 = Interval(-h, h)

    series = mul(horner(v, C), v)
    low = add(add(add(Fl(err_t2), Fl(err_t)), Fl(rows.tail)), series)
    require(
        t2.lo > 0 and t2.lo >= low.magnitude() or t2.hi < 0 and -t2.hi >= low.magnitude(),
        f"{name}: t2 does not lead the low part",
    )

    log_of_series = interval_log2(1 + v_exact / L)
    logarithm = Interval(*k) + rows.exact + log_of_series
    require(logarithm.lo > 0 or logarithm.hi < 0, f"{name}: log2 x may vanish")
    d = up(lambda: low.error + rows.table + epsilon * log_of_series.magnitude())
    return d, min(abs(logarithm.lo), abs(logarithm.hi))


def logarithm_cells():
    """(rows, k, use the series' own error near 1) for every cell of the domain of x.

    k > 0 and k < 0 take each 32 rows at once: there |log2 x| > 0.4. With k = 0 the rows go one
    by one where |T_j| < 2^-4, in 8 pieces, and by 4 elsewhere. In the rows 0 and 1024 with k = 0,
    x is within 2^-11 of 1 and log2 x is nearly v / (L ln2): there the cells follow v down to its
    least value, L 2^-52, each ending 1/256 above its start, 1/32 below 2^-13 and 1/2 below
    2^-14."""
    rows = log_rows()
    cells = []
    for first in range(0, 1025, 32):
        group = rows[first : first + 32]
        for k in ((1, 1024), (-1074, -1)):
            cells.append((Rows(group), k, False))
    j = 1
    while j < 1024:
        if rows[j][4].magnitude() < mpfr(2) ** -4:
            for m in pieces_of(*significand_range(j, j), 8):
                cells.append((Rows([rows[j]], m), (0, 0), False))
            j += 1
        else:
            last = min(j + 3, 1023, 511 if j < 512 else 1023)
            if rows[last][4].magnitude() < mpfr(2) ** -4:
                last = j
            cells.append((Rows(rows[j : last + 1]), (0, 0), False))
            j = last + 1
    # Near 1: x = 1 + f above it (row 0), f up to 2^-11, and x = (2 - f')/2 below it (row 1024).
    for j, lowest, highest in ((0, TWO**-52, TWO**-11), (1024, TWO**-53, TWO**-12)):
        ranges = geometric_ranges(lowest, TWO**-14, Fraction(3, 2))
        ranges += geometric_ranges(TWO**-14, TWO**-13, Fraction(33, 32))
        ranges += geometric_ranges(TWO**-13, highest, Fraction(257, 256))
        for a, b in ranges:
            m = (1 + a, 1 + b) if j == 0 else (2 - 2 * b, 2 - 2 * a)
            cells.append((Rows([rows[j]], m), (0, 0), True))
    return cells


def logarithm_bounds():
    """(the largest d / |log2 x|, and the largest min(Z d / |log2 x|, 2^19 d) with Z = 1076)."""
    cells = logarithm_cells()
    v_ranges = [cell[0].v for cell in cells]
    v_all = v_ranges[0]
    for v in v_ranges:
        v_all = v_all.hull(v)
    near = [i for i, cell in enumerate(cells) if cell[2]]
    found = sollya_relative_errors(
        [(float_down(v_all.lo), float_up(v_all.hi))]
        + [(float_down(v_ranges[i].lo), float_up(v_ranges[i].hi)) for i in near]
    )
    epsilons = [found[0]] * len(cells)
    for place, i in enumerate(near):
        epsilons[i] = found[1 + place]

    relative, outside, worst = mpfr(0), mpfr(0), None
    for (rows, k, _), epsilon in zip(cells, epsilons):
        d, smallest = log_cell(rows, k, mpfr(epsilon.numerator) / epsilon.denominator)
        ratio = up(lambda: d / smallest)
        if ratio > relative:
            relative, worst = ratio, (rows.first, float(rows.v.lo), k)
        outside = max(outside, min(up(lambda: Z_ALL * ratio), up(lambda: LARGE_Y * d)))
    require(relative < mpfr(2) ** -40, "the logarithm is less accurate than assumed")
    return relative, outside, worst


def float_down(x):
    return Fraction(*mpfr(x).as_integer_ratio()) - Fraction(1, 2**200)


def float_up(x):
    return Fraction(*mpfr(x).as_integer_ratio()) + Fraction(1, 2**200)


# The product with y ---------------------------------------------------------------------------


def product_bounds(z):
    """(R, the error of r, the bound of |r_tail|) where |y log2 x| <= z.

    r = ((((w_tl y_lo + w_tl y_hi) + y_lo w_hi) + w_lo y) + r_hi), where w_hi y_hi = D is exact
    (26 bits each) and r_hi = D - n/128 exactly, |r_hi| <= 2^-8 (the shifter 3 2^44 leaves D + K
    in the binade of K, so that n/128 is D rounded to a multiple of 2^-7). The tails are cut: |w_tl|
    <= 2^-25 |w|, |y_lo| <= 2^-25 |y|, and |w_lo| <= 2^-53 |w|, while |w y| <= z (1 + 2^-40) since
    w is within 2^-40 of log2 x. (A subnormal y has |y log2 x| < 2^-1011, and every term and
    rounding then lies far below these bounds.) D may be subnormal, and lose up to 2^-1075."""
    wy = Interval(z) * (1 + Interval(TWO**-40))
    term = lambda scale: rounded(wy * Interval(-scale, scale), 0)
    cut_off = TWO ** (1 - HEAD_BITS)  # what a cut to HEAD_BITS leaves, relative
    p1 = term(cut_off * cut_off)
    p2 = term(cut_off)
    s1 = add(p1, p2)
    s2 = add(s1, term(cut_off))
    r_tail = add(s2, term(TWO**-53))
    r = add(r_tail, Fl.within(STEP / 2, mpfr(2) ** -1075))
    # The errors of r against y (w + w_lo) - n/128.
    return r.magnitude(), r.error, r_tail.magnitude(), r_tail.error


# The exponential ------------------------------------------------------------------------------


def exp_series_errors(R):
    """Bounds over |r| <= R of |p(r) / 2^r - 1| (Sollya's supnorm), where p(r) = 1 + e1 r + ...,
    and of |S(r) - ln2 2^r|, where p(r) = 1 + r S(r)."""
    series = "0"
    for e in reversed(EXP_SERIES[1:]):
        series = f"({e.hex()} + x*{series})"
    epsilon = rigorous.supnorm(f"1 + x*{series}", "2^x", -R, R, relative=True)
    slope = mpfr(0)
    pieces = 64
    for s in range(pieces):
        r = Interval(-R + 2 * R * Fraction(s, pieces), -R + 2 * R * Fraction(s + 1, pieces))
        value = Interval(0)
        for e in reversed(E):
            value = value * r + Interval(e)
        ln2 = Interval(2).log()
        slope = max(slope, abs(value - ln2 * (r * ln2).exp()).magnitude())
    return mpfr(epsilon.numerator) / epsilon.denominator, slope


def exp2_rise(r, head, tail):
    """(head + tail) 2^r - head, from the smallest terms up, as the kernel sums it."""
    e1, e2, e3, e4, e5 = (const(e) for e in E)
    high = mul(mul(mul(mul(add(mul(e5, r), e4), r), r), r), r)
    middle = mul(mul(add(mul(e3, r), e2), r), r)
    return add(add(add(mul(high, head), tail), mul(middle, head)), mul(mul(r, e1), head))


def cut(x, kept):
    """x cut toward zero to `kept` significant bits, and the rest, both exact. The head is taken
    as its own ideal, so that the rest carries all of x's error."""
    m = x.magnitude()
    head = Fl(Interval(min(x.value.lo, 0), max(x.value.hi, 0)))
    rest = Fl.within(up(lambda: m * mpfr(2) ** (1 - kept)), x.error)
    return head, rest


def cut_number(x, kept):
    """A double cut toward zero to `kept` significant bits, and the rest."""
    unit = mpfr(2) ** (gmpy2.get_exp(x) - kept)
    head = gmpy2.trunc(x / unit) * unit
    return head, x - head


def exp_rows(R, shift, err_r_error):
    """For each i: 2^(i/128) as an interval, the error of head + tail, the leading 5 bits of
    the head, and bounds of |s - (head + tail) 2^r| for the three forms of the significand s
    before its last rounding, with |r| <= R.

    The form for normal results near underflow adds back the rounding of r itself, at most
    `shift`, as err_r = r_tail - (r - r_head), computed to within err_r_error; its target is
    (head + tail) 2^(r + that rounding)."""
    epsilon, slope_error = exp_series_errors(R)
    rows = []
    r = Fl.within(R)
    for i, (head, tail) in enumerate(EXP_TABLE):
        head, tail = mpfr(head, 53), mpfr(tail, 53)
        power = (Interval(i) / 128 * Interval(2).log()).exp()
        table = abs((Interval(head) + Interval(tail)) / power - 1).magnitude()
        h, t = const(head), const(tail)
        size = up(lambda: head + abs(tail))
        grow = up(lambda: 2**R)  # 2^|r|
        series = up(lambda: size * grow * epsilon)
        rise_of_one = up(lambda: grow * (1 + epsilon) - 1)  # |p(r) - 1|
        dropped = up(lambda: abs(tail) * rise_of_one)  # tail (p(r) - 1)

        # The fast form: head + rise.
        rise = exp2_rise(r, h, t)
        fast = up(lambda: rise.error + dropped + series)

        # Normal results near underflow: (head + tail)(1 + rise) + head slope err_r, in pieces.
        slope = horner(r, E)
        rise2 = mul(slope, r)
        bulk, rest_of_rise = cut(rise2, BULK_BITS)
        err_r = Fl.within(up(lambda: shift + err_r_error), err_r_error)
        rest = add(mul(slope, err_r), rest_of_rise)
        upper, lower = (const(v) for v in cut_number(head, UPPER_BITS))
        small = add(t, add(add(mul(rise2, t), mul(lower, rest)), mul(rest, upper)))
        # Its last sum is the rounding of the result.
        total = add(add(add(small, mul(lower, bulk)), mul(bulk, upper)), h, exact=True)
        require(i == 0 or total.value.lo >= 1, "a normal result near underflow may be subnormal")
        # (head + tail)(1 + rise*) + head S err = (head + tail) 2^(r + err) but for these:
        linear = up(
            lambda: shift * (head * slope_error + abs(tail) * grow)
            + size * grow * (shift * mpfr("0.7")) ** 2
        )
        normal_tiny = up(lambda: total.error + series + linear)

        # Subnormal results: ((rise.tail + trailing) + rise.head) 2^F + leading 2^F.
        leading, trailing = cut_number(head, LEADING_BITS)
        trailing = const(trailing)
        rise_head, rise_tail = cut(rise, UPPER_BITS)
        sum_ = add(add(rise_tail, trailing), rise_head)
        subnormal = up(lambda: sum_.error + dropped + series)

        rows.append((power, table, leading, fast, normal_tiny, subnormal))
    return rows


# The whole ---------------------------------------------------------------------------------


def in_ulps(rows, shift_of_r, shift_of_subnormal_r, R):
    """The bounds in ulps of the true result, for an error of the exponent up to shift_of_r, or
    shift_of_subnormal_r where the result is subnormal (|y log2 x| up to 1076 there):
    (normal results, subnormal results from 2^-1070 up, those below, and those below 2^-1074).

    With X = 2^(i/128) 2^(y log2 x - n/128) the true significand, s the computed one before its
    last rounding, and d = |s - X| / ulp(X) < 1, the result is off by at most d + 1/2 ulps: if s
    passes into the binade above X, it rounds to its start, between X and s. (That is the last
    rounding across a power of two: with X just below 2^e and s above it, s < 2^e + ulp(X), half
    the spacing of the binade above, so s rounds to 2^e and the error 2^e - X is at most
    s - X. `d < 1` is required below, and it is what makes the half ulp of X hold there too. The
    form for normal results near underflow rounds once, in its last sum, before an exact scale; the
    subnormal results lie on the one grid of 2^-1074, which has no binade above.) Since X / ulp(X) <
    2^53, d < 2^53 |s - X| / X. The same holds where X 2^F reaches 2^1024, an infinity being taken
    as 2^1024, and where it rounds to the largest number although the true result is above it,
    by a factor 1 + 2^-40 at most.

    Subnormal results are measured in units of 2^-1074: their last rounding, of (s - leading) 2^F,
    is half a unit; leading 2^F is exact from F = -1070 up and the sum too, and X 2^F is at most
    2^51 X units below F = -1022, which only i = 0 reaches, with at most 2^52 X. Below F = -1070,
    leading 2^F rounds as well; at F = -1075 the scale 2^F itself rounds to 0, so that only
    leading 2^F is left, rounded to 0 or 2^-1074."""
    wrong = [up(lambda: 2**s - 1) for s in (shift_of_r, shift_of_subnormal_r)]
    reach = R + max(shift_of_r, shift_of_subnormal_r)
    normal = subnormal = tiny = mpfr(0)
    zero_scale = mpfr(0)
    for i, (power, table, leading, fast, normal_tiny, sub) in enumerate(rows):
        least = (power * (Interval(-reach) * Interval(2).log()).exp()).lo
        most = (power * (Interval(reach) * Interval(2).log()).exp()).hi
        relative = lambda e, w=wrong[0]: up(lambda: table + (1 + table) * w + e / least)
        normal = max(normal, relative(fast), relative(normal_tiny))
        units = up(lambda: relative(sub, wrong[1]) * most)
        subnormal = max(subnormal, up(lambda: units * 2**51))
        if i == 0:
            subnormal = max(subnormal, up(lambda: units * 2**52))
        tiny = max(tiny, up(lambda: units * 2**3))
        zero_scale = max(zero_scale, up(lambda: most / 2) if leading == 1 else 1 - least / 2)
    d = up(lambda: normal * 2**53 * (1 + mpfr(2) ** -40))
    require(d < 1, "the significand is off by an ulp or more")
    half = mpfr("0.5")
    return (
        up(lambda: half + d),
        up(lambda: half + subnormal),
        up(lambda: 2 * half + tiny),
        zero_scale,
    )


def prove():
    check_model()
    require_paths()
    relative, outside_log, _ = logarithm_bounds()
    R, r_error, r_tail, r_tail_error = product_bounds(Z_ALL)
    # err_r = r_tail - (r - r_head): r - r_head and the difference round at most once each.
    shift = half_ulp(R)
    first = half_ulp(up(lambda: r_tail + shift))
    err_r_error = up(lambda: first + half_ulp(up(lambda: shift + first)))
    rows = exp_rows(R, shift, err_r_error)

    everywhere = in_ulps(
        rows,
        up(lambda: Z_NORMAL * relative + r_error),
        up(lambda: Z_ALL * relative + r_error),
        R,
    )
    outside_shift = up(lambda: outside_log + r_error)
    outside = in_ulps(rows, outside_shift, outside_shift, R)
    # Powx with c = 2 multiplies x by itself: half an ulp.
    figure = max(*everywhere, mpfr("0.5"))
    # Outside the region: no result below 2^-1069, so the last two do not arise.
    outside_figure = max(outside[:2])
    where = (
        f"|y| > 2^19, where the error of log2 x, up to {float(relative):.3g} of it, is "
        "magnified by |y log2 x|; and results below 2^-1069, rounded in two parts"
    )
    bound = rigorous.Bound(figure=fraction(figure), outside=fraction(outside_figure), where=where)
    return {name: bound for name in EXPORTS}

