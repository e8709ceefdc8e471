"""The extended-precision exponential, sine and cosine that the complex exponential's scalar routine
runs, as an executable model, and the relative error of what they compute on single-precision
arguments before the routine rounds to double.

The model runs each routine's steps in the same order in MPFR at 64 bits, rounding to nearest, as
the x87 registers do; its constants, thresholds and tables are read from the sources and headers
that the library compiles, and the analysis below takes every one of them from the model's names.

Every operation of those routines rounds to 64 bits, to nearest, so it moves its exact result v by
at most 2^-64 |v|, and no result here comes near the ends of the format. The count follows each
routine's own steps: a value is carried as a bound of its exact counterpart's magnitude and a bound
of the distance of the computed value from it (`Value`), and every operation that is not shown to
be exact adds 2^-64 of the magnitude that its computed result may have. The exact counterparts are
what the same formulas give in exact arithmetic, so the polynomials' own errors enter only through
Sollya's certified supremum norms, and the tables' errors only through their rows.

The reductions are where a relative error could grow: y - n pi/4 is tiny where y lies near a
multiple of pi/2, and a rounding of a large intermediate value would then be large against it. Every
step before the cancellation is shown exact on the grid of the values it adds, and the steps after
it round relatively to the remainder. How near a single-precision y can come to a multiple of pi/2
is bounded for each binade by the best approximations of the fractional part of 2^(e-23) 2/pi:
among the multipliers m below the denominator q' of the next convergent, the distance of m alpha to
the nearest integer is least at the convergent's denominator q (Lagrange), and every significand m
lies below 2^24 <= q'.
"""

import functools
import re
from fractions import Fraction
from pathlib import Path

import gmpy2
from gmpy2 import mpfr

from . import _library, rigorous
from .rigorous import ProofError, floor_log2, significant_bits

ROOT = Path(__file__).resolve().parents[2]
U = Fraction(1, 2**64)  # the relative rounding of a 64-bit significand, to nearest
WORK = 400  # bits of the mpfr enclosures of pi and of the functions


# ---------------------------------------------------------------------------------------------
# The routines' definitions, exactly as their sources and the headers they include write them.

EXP_SOURCE = "complex_elem/ext/exp.h"
SIN_COS_SOURCE = "complex_elem/ext/sin_cos.h"
SERIES_SOURCE = "complex_elem/ext/series.h"
PI4_SOURCE = "complex_elem/ext/pi4_reduction.h"
EXP_TABLE_HEADER = "complex_elem/ext/tables/tez_kro_core_expl_table_256.h"
FOUR_BY_PI_HEADER = "complex_elem/ext/tables/four_on_pi_31l.h"


def _exact(v):
    return [_exact(p) for p in v] if isinstance(v, list) else Fraction(v)


def _constant(path, name, after=None):
    return _exact(_library.constant(path, name, after))


def _field(path, name, field):
    """The literals of `.field` in the designated initializer of `name`."""
    text = re.sub(r"//[^\n]*", "", (ROOT / path).read_text())
    start = re.search(rf"\b{re.escape(name)}\s*=\s*\{{", text)
    if not start:
        raise ProofError(f"no initializer of {name} in {path}")
    match = re.compile(rf"\.{field}\s*=\s*(\{{[^}}]*\}}|[^,}}]+)").search(text, start.end())
    if not match:
        raise ProofError(f"{name} in {path} has no field {field}")
    return [Fraction(_library.value(t)) for t in re.findall(r"[-+]?0x[0-9a-fA-F.]+p[-+]?\d+L?|"
                                                            r"[-+]?\d+\.?\d*L?", match[1])]


_LITERAL = r"([-+]?(?:0x[0-9a-fA-F.]+(?:[pP][-+]?\d+)?|\d+(?:\.\d*)?)[fFlLuU]*)"


def written(path, code):
    """The literals that stand at the places marked @ in the one spot of the source at `path` that
    reads as `code` (spaces there match any spacing): the values the kernel computes with where
    it writes them inline, read exactly, so that the model runs them and the proof follows them."""
    text = re.sub(r"//[^\n]*|/\*.*?\*/", "", (ROOT / path).read_text(), flags=re.DOTALL)
    pattern = r"\s*".join(re.escape(word) for word in code.split()).replace("@", _LITERAL)
    found = re.findall(pattern, text)
    if len(found) != 1:
        raise ProofError(f"{path} reads {len(found)} times as {code!r}, which the model runs once")
    values = [_library.value(v) for v in (found[0] if isinstance(found[0], tuple) else [found[0]])]
    return values if len(values) > 1 else values[0]


# e^x: the step ln2/256 in two parts, its inverse, the series of e^r beyond 1 + r, the polynomials
# near zero and where they change, the ends of the range, and the head of r, a multiple of
# 2^HEAD_PLACE.
EXP_SERIES = _constant(EXP_SOURCE, "exp_series")
INVERSE_STEP = _constant(EXP_SOURCE, "inverse_step")
STEP_HEAD, STEP_TAIL = _constant(EXP_SOURCE, "step")
NEAR_POLYNOMIALS = {
    name: _constant(EXP_SOURCE, name, after="exp_near_zero")
    for name in ("quadratic", "cubic", "quintic", "nonic")
}
NEAR_ZERO_END = Fraction(written(EXP_SOURCE, "if (abs(x) < @) return exp_near_zero(x);"))
NEAR_RUNGS = tuple(Fraction(written(EXP_SOURCE, f"if (abs(x) >= @) return {steps}")) for steps in (
    "(1 + x) + x2 * in_two_chains(x, nonic);", "(1 + x) + x * in_two_chains_from_z(x, quintic);",
    "1 + (x + (horner(x, cubic) * x) * x);"))  # nonic, quintic, cubic from here
OVERFLOW_FROM = _constant(EXP_SOURCE, "overflow_from")
ZERO_FROM = _constant(EXP_SOURCE, "zero_from")
HEAD_PLACE = written(EXP_SOURCE, "return split_at<@>(rest).head;")
# The table holds 2^(j/TABLE_ROWS) for |j| <= TABLE_ROWS/2, row TABLE_ROWS/2 + j.
_HALF, _SHIFT = written(EXP_SOURCE, "const int m = (static_cast<int>(n) + @) >> @;")
TABLE_ROWS = 2**_SHIFT
if (written(EXP_SOURCE, "static_cast<int>(n) - @ * m") != TABLE_ROWS or _HALF != TABLE_ROWS // 2
        or written(EXP_SOURCE, "tez_kro_core_expl_table_256[@ + j]") != _HALF):
    raise ProofError("the exponential's rows and shift do not agree")
EXP_TABLE = [[Fraction(v) for v in row]
             for row in _library.table(EXP_TABLE_HEADER, "tez_kro_core_expl_table_256")]

# The sine and cosine: the ladders below SIN_COS_LADDERS_END, the split series, the reduction by
# pi/4 in three or five parts below PIECES_FROM, by the digits of 4/pi above, and the bits that each
# split keeps.
SIN_COS_LADDERS_END = _constant(SIN_COS_SOURCE, "sin_cos_ladders_end")
NEGLIGIBLE = _constant(SERIES_SOURCE, "negligible")
LADDERS = {
    name: {field: _field(SIN_COS_SOURCE, name, field) for field in ("one", "two", "four")}
    for name in ("sin_ladder", "cos_ladder")
}
RUNGS = _field(SIN_COS_SOURCE, "sin_ladder", "rungs")  # two_from, four_from; cos_ladder's too
SPLIT_SERIES = {
    name: (_field(SIN_COS_SOURCE, name, "heads"), _field(SIN_COS_SOURCE, name, "rest"))
    for name in ("sin_series", "cos_series")
}
PI_BY_4 = _constant(PI4_SOURCE, "pi_by_4")  # head, tail
FOUR_BY_PI = _constant(PI4_SOURCE, "four_by_pi")
THREE_PARTS = _constant(PI4_SOURCE, "three_parts")
FIVE_PARTS = _constant(PI4_SOURCE, "five_parts")
FIVE_FROM = Fraction(written(PI4_SOURCE, "y < @ ? less_multiple(y, n, three_parts)"))
PIECES_FROM = Fraction(written(PI4_SOURCE, "if (y >= @) [[unlikely]] return own_zels_reduce_pi04l"))
PIECES = _exact(_library.table(FOUR_BY_PI_HEADER, "four_on_pi_31l"))
PIECE_BITS = written(PI4_SOURCE, "four_on_pi_31l + excess / @;")
# The pieces are those of 2^PIECES_SCALE 4/pi; y is scaled by 2^-PIECES_SCALE and cut in halves.
HALF_DROPPED, PIECES_SCALE = written(PI4_SOURCE, "const Flt80 high = truncated<@>(y * @);")
if written(PI4_SOURCE, "const Flt80 low = y * @ - high;") != PIECES_SCALE:
    raise ProofError("the two halves of y are not scaled alike")
PIECES_SCALE = -rigorous.floor_log2(PIECES_SCALE)
# The pieces before this exponent less PIECES_EXCESS, over 31, go.
PIECES_EXCESS = written(PI4_SOURCE, "fields_of(y).exponent() - @;")
# Where that exponent is LEAD_FROM past a multiple of 31, a leading product goes too.
_LEAD_BITS, LEAD_FROM = written(PI4_SOURCE, "if (excess % @ >= @) {")
LEAD_DROPPED = written(PI4_SOURCE, "lead = {sum - truncated<@>(sum + error), error};")
# The sums of the fraction: one product pair at a time up to the first end, then each pair summed.
_FIRST_SUMS = written(PI4_SOURCE, "for (int k = @; k <= @; ++k) fraction = (fraction")
_SECOND_SUMS = written(PI4_SOURCE, "for (int k = @; k <= @; ++k) fraction +=")
FRACTION_ENDS = (_FIRST_SUMS[1], _SECOND_SUMS[1])
LAST_PAIR = written(PI4_SOURCE, "ordered_sum(fraction, lower(@) + upper(@));")
if _LEAD_BITS != PIECE_BITS or _FIRST_SUMS[0] != 1 or _SECOND_SUMS[0] != _FIRST_SUMS[1] + 1:
    raise ProofError("the reduction by the pieces of 4/pi is not written as the model runs it")
LESS_MULTIPLE_KEPT = written(PI4_SOURCE, "split_keeping<@>(y - n * parts[0])")
PIECES_KEPT = written(PI4_SOURCE, "split_keeping<@>(r)}")
ANGLE_KEPT = written(SIN_COS_SOURCE, "r_ = split_keeping<@>(r.head);")
SERIES_KEPT = written(SIN_COS_SOURCE, "split_keeping<@>(exact + inexact).head;")


# ---------------------------------------------------------------------------------------------
# The routines, step by step. Every function here runs inside `_library.EXTENDED`, where each
# operation on mpfr values rounds to 64 bits as an x87 register does.

def _x(v):
    return [_x(p) for p in v] if isinstance(v, list) else _library.extended(v)


_M = {
    "exp_series": _x(EXP_SERIES), "inverse_step": _x(INVERSE_STEP),
    "step": (_x(STEP_HEAD), _x(STEP_TAIL)),
    "near": {k: _x(v) for k, v in NEAR_POLYNOMIALS.items()},
    "near_end": _x(NEAR_ZERO_END), "near_rungs": _x(list(NEAR_RUNGS)),
    "overflow_from": _x(OVERFLOW_FROM), "zero_from": _x(ZERO_FROM),
    "table": _x(EXP_TABLE),
    "ladders_end": _x(SIN_COS_LADDERS_END), "negligible": _x(NEGLIGIBLE),
    "ladders": {n: {f: _x(v) for f, v in c.items()} for n, c in LADDERS.items()},
    "rungs": _x(RUNGS),
    "series": {n: (_x(h), _x(r)) for n, (h, r) in SPLIT_SERIES.items()},
    "pi_by_4": _x(PI_BY_4), "four_by_pi": _x(FOUR_BY_PI),
    "three": _x(THREE_PARTS), "five": _x(FIVE_PARTS),
    "five_from": _x(FIVE_FROM), "pieces_from": _x(PIECES_FROM), "pieces": _x(PIECES),
}
_ONE = _library.extended(1)
_INFINITY = mpfr("inf")


def _shifted(v, shifter):
    return (v + shifter) - shifter


@functools.cache
def _power(n, factor=1):
    """factor 2^n, exactly."""
    return _library.extended(Fraction(factor) * Fraction(2) ** n)


def _split_at(x, place):
    """x rounded to a multiple of 2^place, and what is left."""
    head = _shifted(x, _power(63 + place, Fraction(3, 2)))
    return head, x - head


def _split_keeping(x, kept):
    """x rounded to about `kept` bits by a shifter that x makes itself, and what is left."""
    head = _shifted(x, _power(63 - kept, Fraction(3, 2)) * x)
    return head, x - head


@functools.cache
def _cutting(dropped):
    return gmpy2.context(precision=64 - dropped, emin=_library.EXTENDED.emin,
                         emax=_library.EXTENDED.emax, round=gmpy2.RoundToZero)


def _truncated(x, dropped):
    """x without the last `dropped` bits of its 64-bit significand (a normal x)."""
    with gmpy2.local_context(_cutting(dropped)):
        return +x


def _from_z(z, z2, c):  # c0 z + c1 z^2 + ..., in two chains
    return _library.horner(z2, c[0::2]) * z + _library.horner(z2, c[1::2]) * z2


def _c_quotient(a, b):  # C's division of ints, toward zero
    q = abs(a) // b
    return q if a >= 0 else -q


def _scaled(x, n):
    if -1023 < n <= 1023:
        return x * _power(n)
    half = _c_quotient(n, 2)
    return (x * _power(half)) * _power(n - half)


def _exp_near_zero(x):
    c = _M["near"]
    nonic_from, quintic_from, cubic_from = _M["near_rungs"]
    x2 = x * x
    if abs(x) >= nonic_from:
        even, odd = c["nonic"][0::2], c["nonic"][1::2]
        return (1 + x) + x2 * (_library.horner(x2, even) + _library.horner(x2, odd) * x)
    if abs(x) >= quintic_from:
        return (1 + x) + x * _from_z(x, x * x, c["quintic"])
    if abs(x) >= cubic_from:
        return 1 + (x + (_library.horner(x, c["cubic"]) * x) * x)
    return 1 + (x + (c["quadratic"] * x) * x)


def expl(x):
    """The routine's e^x for an mpfr x."""
    if abs(x) < _M["near_end"]:
        return _exp_near_zero(x)
    if not abs(x) < _M["overflow_from"]:
        if gmpy2.is_nan(x):
            return x
        if x > 0:
            return _INFINITY
        if x <= _M["zero_from"]:
            return mpfr(0)
    head, tail = _M["step"]
    n = _split_at(x * _M["inverse_step"], 0)[0]
    exact = x - n * head
    correction = n * tail
    r_head = _split_at(exact - correction, HEAD_PLACE)[0]
    whole = int(n)  # an integer already
    half = TABLE_ROWS // 2
    m = (whole + half) // TABLE_ROWS  # the kernel's shift, which rounds down
    j = whole - TABLE_ROWS * m
    r_tail = (exact - r_head) - correction
    c = _M["exp_series"]
    s = r_head + r_tail
    r2 = s * s
    higher = _library.horner(r2, c[1::2]) * s + _library.horner(r2, c[2::2]) * r2
    p = r_tail + r2 * (higher + c[0])
    h, t = _M["table"][half + j]
    return _scaled((h + h * r_head) + (t + (t * (r_head + p) + h * p)), m)


def _reduced(y):
    """(n, head, tail) with y = n pi/4 + head + tail, n even, for y >= 0 out of the first octant."""
    if y >= _M["pieces_from"]:
        return _by_pieces(y)
    n = (int(gmpy2.trunc(y * _M["four_by_pi"])) + 1) & ~1
    parts = _M["three"] if y < _M["five_from"] else _M["five"]
    nf = mpfr(n)
    head, tail = _split_keeping(y - nf * parts[0], LESS_MULTIPLE_KEPT)
    for p in parts[1:]:
        product = nf * p
        new = head - product
        head, tail = new, tail + ((head - new) - product)
    return n, head, tail


def _by_pieces(y):
    pieces = _M["pieces"]
    excess = gmpy2.frexp(y)[0] - 1 - PIECES_EXCESS
    at = _c_quotient(excess, PIECE_BITS)
    scaled = y * _power(-PIECES_SCALE)
    high = _truncated(scaled, HALF_DROPPED)
    low = scaled - high
    lead_head, lead_tail = mpfr(0), mpfr(0)
    if excess - PIECE_BITS * at >= LEAD_FROM:
        a, b = pieces[at] * low, pieces[at + 1] * high
        s = a + b
        error = (a - s) + b
        lead_head, lead_tail = s - _truncated(s + error, LEAD_DROPPED), error
        at += 1

    def upper(k):
        return pieces[at + k] * high

    def lower(k):
        return pieces[at + k] * low

    first = lead_head + lower(0)
    total = first + upper(1)
    error = ((first + lead_tail) - total) + upper(1)
    whole = int(gmpy2.trunc(((total + error) + lower(1)) + upper(2)))
    odd = whole & 1
    fraction = (error + (total - mpfr(whole))) - odd
    for k in range(1, FRACTION_ENDS[0] + 1):
        fraction = (fraction + lower(k)) + upper(k + 1)
    for k in range(FRACTION_ENDS[0] + 1, FRACTION_ENDS[1] + 1):
        fraction = fraction + (lower(k) + upper(k + 1))
    last = lower(LAST_PAIR[0]) + upper(LAST_PAIR[1])
    head = fraction + last
    tail = (fraction - head) + last
    ph, pt = _M["pi_by_4"]
    r = head * ph + (tail * ph + (tail + head) * pt)
    return (whole + odd) % 2**32, *_split_keeping(r, PIECES_KEPT)


class _Angle:
    """|x| = n pi/4 + r, r as a head of ANGLE_KEPT bits and a tail; `both` for the pair routine."""

    def __init__(self, x, both):
        self.negative, self.both = x < 0, both
        y = abs(x)
        if y * _M["four_by_pi"] < 1:
            self.n, head, tail = 0, y, mpfr(0)
        else:
            self.n, head, tail = _reduced(y)
        self.head, t = _split_keeping(head, ANGLE_KEPT)
        self.tail = t + tail

    def _beyond_first_term(self, name):
        heads, rest = _M["series"][name]
        rh, rt = self.head, self.tail
        head2 = rh * rh
        head4 = head2 * head2
        d2 = rh * rt + rt * (rh + rt)
        r2 = d2 + head2
        d4 = d2 * head2 + d2 * r2
        exact = heads[1] * head4 + heads[0] * head2
        if self.both:
            rest_v = r2 * _library.horner(r2, rest)
        else:
            rest_v = _from_z(r2, d4 + head4, rest)
        inexact = (rest_v + d4 * heads[1]) + d2 * heads[0]
        head = _split_keeping(exact + inexact, SERIES_KEPT)[0]
        return head, (exact - head) + inexact

    def sin_r(self):
        fh, ft = self._beyond_first_term("sin_series")
        rh, rt = self.head, self.tail
        b = fh * rh
        s = rh + b
        error = (rh - s) + b
        return s + ((rt + (rt * fh + ft * (rh + rt))) + error)

    def cos_r(self):
        fh, ft = self._beyond_first_term("cos_series")
        s = _ONE + fh
        return s + (ft + ((_ONE - s) + fh))

    def as_sin(self, v):
        return -v if self.negative != bool(self.n & 4) else v

    def as_cos(self, v):
        return -v if (self.n + 2) & 4 else v


def _odd_ladder(x):
    c = _M["ladders"]["sin_ladder"]
    two_from, four_from = _M["rungs"]
    x2 = x * x
    if abs(x) >= four_from:
        return x + x * _from_z(x2, x2 * x2, c["four"])
    if abs(x) >= two_from:
        return x + x * (x2 * _library.horner(x2, c["two"]))
    if abs(x) >= _M["negligible"]:
        return x + ((c["one"][0] * x) * x) * x
    return x


def _even_ladder(x):
    c = _M["ladders"]["cos_ladder"]
    two_from, four_from = _M["rungs"]
    x2 = x * x
    if abs(x) >= four_from:
        return _from_z(x2, x2 * x2, c["four"]) + 1
    if abs(x) >= two_from:
        return 1 + x2 * _library.horner(x2, c["two"])
    return 1 + x * (c["one"][0] * x)


def sinl(x):
    if abs(x) < _M["ladders_end"]:
        return _odd_ladder(x)
    a = _Angle(x, False)
    return a.as_sin(a.cos_r() if a.n & 2 else a.sin_r())


def cosl(x):
    if abs(x) < _M["ladders_end"]:
        return _even_ladder(x)
    a = _Angle(x, False)
    return a.as_cos(a.sin_r() if a.n & 2 else a.cos_r())


def sincosl(x):
    """The pair routine: (sine, cosine) of a finite x."""
    if abs(x) < _M["ladders_end"]:
        return _odd_ladder(x), _even_ladder(x)
    a = _Angle(x, True)
    s, c = a.sin_r(), a.cos_r()
    return a.as_sin(c if a.n & 2 else s), a.as_cos(s if a.n & 2 else c)


# The routines' steps as the model above runs them. Their results are rounded from 64 bits to 53
# or 24, so that a change of order among terms far below an ulp of 64 bits moves a result only
# once in thousands of millions: a change to these functions fails here until the model follows.
_library.require_modelled(EXP_SOURCE, {
    "inline ReducedExponent reduce_by_ln2(Flt80 x, auto head_of)":
        "constexpr Flt80 inverse_step = 0x1.71547652b82fep8L; constexpr Split step = "
        "{0x1.62e42ffp-9L, -0x1.718432a1b0e26p-43L}; const Flt80 n = nearest_integer(x * "
        "inverse_step); const Flt80 exact = x - n * step.head; const Flt80 correction = n * "
        "step.tail; const Flt80 head = head_of(exact - correction); const int m = "
        "(static_cast<int>(n) + 128) >> 8; return {m, static_cast<int>(n) - 256 * m, {head, "
        "(exact - head) - correction}};",
    "inline Split exp2_fraction(int j)":
        "const auto& row = tez_kro_core_expl_table_256[128 + j]; return {row[0], row[1]};",
    "inline Flt80 exp_near_zero(Flt80 x)":
        "constexpr Flt80 quadratic = 0x1.0000000000000002p-1L; static constexpr Flt80 cubic[]"
        " = {0x1.0000000000aaaaaap-1L, 0x1.5555555556666666p-3L}; static constexpr Flt80 "
        "quintic[] = {0x1.fffffffffffffd28p-2L, 0x1.5555555555555216p-3L, "
        "0x1.55555582d82d85dcp-5L, 0x1.111111381381385p-7L}; static constexpr Flt80 nonic[] ="
        " {0.5L, 0x1.5555555555555556p-3L, 0x1.555555555555e948p-5L, "
        "0x1.111111111111a504p-7L, 0x1.6c16c16aa4e1e462p-10L, 0x1.a01a019e50b4aa42p-13L, "
        "0x1.a01c516ba2868cd6p-16L, 0x1.71e05454b977a8f4p-19L}; const Flt80 x2 = x * x; if "
        "(abs(x) >= 0x1p-11L) return (1 + x) + x2 * in_two_chains(x, nonic); if (abs(x) >= "
        "0x1p-18L) return (1 + x) + x * in_two_chains_from_z(x, quintic); if (abs(x) >= "
        "0x1p-26L) return 1 + (x + (horner(x, cubic) * x) * x); return 1 + (x + (quadratic * "
        "x) * x);",
    "inline Flt80 own_zels_expl_scalar(Flt80 x)":
        "constexpr Flt80 overflow_from = 0x1.62e42fefa39ef358p13L; constexpr Flt80 zero_from "
        "= -0x1.6441888ed38403dp13L; if (abs(x) < 0x1p-5L) return exp_near_zero(x); if "
        "(!(abs(x) < overflow_from)) [[unlikely]] { if (is_nan(x)) return x; if (x > 0) "
        "return infinity80; if (x <= zero_from) return 0; } const auto [m, j, r] = "
        "reduce_by_ln2(x, [](Flt80 rest) { return split_at<-31>(rest).head; }); const Flt80 "
        "sum = r.head + r.tail; const Flt80 r2 = sum * sum; const Flt80 higher = "
        "odd_terms(r2, exp_series) * sum + horner_slice<2, 2, 2>(r2, exp_series) * r2; const "
        "Flt80 p = r.tail + r2 * (higher + exp_series[0]); const auto [head, tail] = "
        "exp2_fraction(j); return scaled((head + head * r.head) + (tail + (tail * (r.head + "
        "p) + head * p)), m);",
})
_library.require_modelled(SIN_COS_SOURCE, {
    "explicit ReducedAngle(Flt80 x) : negative_(x < 0)":
        "const Flt80 y = abs(x); const auto [n, r] = in_first_octant(y) ? Octants{0, {y, 0}} "
        ": reduce_by_pi4(y); n_ = n; r_ = split_keeping<11>(r.head); r_.tail += r.tail;",
    "Flt80 sin_r() const":
        "const Split f = beyond_first_term(sin_series); const auto [sum, error] = "
        "ordered_sum(r_.head, f.head * r_.head); return sum + ((r_.tail + (r_.tail * f.head +"
        " f.tail * r())) + error);",
    "Flt80 cos_r() const":
        "const Split f = beyond_first_term(cos_series); const auto [sum, error] = "
        "ordered_sum(1.0L, f.head); return sum + (f.tail + error);",
    "Split beyond_first_term(const SplitSeries<9>& c) const":
        "const Flt80 head2 = r_.head * r_.head; const Flt80 head4 = head2 * head2; const "
        "Flt80 d2 = r_.head * r_.tail + r_.tail * r(); const Flt80 r2 = d2 + head2; const "
        "Flt80 d4 = d2 * head2 + d2 * r2; const Flt80 exact = c.heads[1] * head4 + c.heads[0]"
        " * head2; const Flt80 rest = wanted == Wanted::Both ? r2 * horner(r2, c.rest) : "
        "in_two_chains_from_z(r2, d4 + head4, c.rest); const Flt80 inexact = (rest + d4 * "
        "c.heads[1]) + d2 * c.heads[0]; const Flt80 head = split_keeping<10>(exact + "
        "inexact).head; return {head, (exact - head) + inexact};",
    "inline Flt80 own_zels_sinl_scalar(Flt80 x)":
        "if (!is_finite(x)) return no_angle(x); if (abs(x) < sin_cos_ladders_end) return "
        "odd_ladder(x, sin_ladder); const ReducedAngle<Wanted::One> angle(x); return "
        "angle.signed_as_sin(angle.swaps() ? angle.cos_r() : angle.sin_r());",
    "inline Flt80 own_zels_cosl_scalar(Flt80 x)":
        "if (!is_finite(x)) return no_angle(x); if (abs(x) < sin_cos_ladders_end) return "
        "even_ladder(x, cos_ladder, AddOne::Last); const ReducedAngle<Wanted::One> angle(x); "
        "return angle.signed_as_cos(angle.swaps() ? angle.sin_r() : angle.cos_r());",
    "inline Pair<Flt80> own_zels_sincosl_scalar(Flt80 x)":
        "if (!is_finite(x)) return {no_angle(x), no_angle(x)}; if (abs(x) < "
        "sin_cos_ladders_end) return {odd_ladder(x, sin_ladder), even_ladder(x, cos_ladder, "
        "AddOne::Last)}; const ReducedAngle<Wanted::Both> angle(x); const Flt80 s = "
        "angle.sin_r(); const Flt80 c = angle.cos_r(); return "
        "{angle.signed_as_sin(angle.swaps() ? c : s), angle.signed_as_cos(angle.swaps() ? s :"
        " c)};",
})
_library.require_modelled(SERIES_SOURCE, {
    "inline Flt80 odd_ladder(Flt80 x, const Ladder& c, const Rungs& rungs)":
        "const Flt80 x2 = x * x; if (abs(x) >= rungs.four_from) return x + x * "
        "in_two_chains_from_z(x2, c.four); if (abs(x) >= rungs.two_from) return x + x * (x2 *"
        " horner(x2, c.two)); if (abs(x) >= negligible) return x + ((c.one * x) * x) * x; "
        "return x;",
    "inline Flt80 even_ladder(Flt80 x, const Ladder& c, AddOne add_one)":
        "const Flt80 x2 = x * x; if (abs(x) >= c.rungs.four_from) { if (add_one == "
        "AddOne::Last) return in_two_chains_from_z(x2, c.four) + 1; const Flt80 x4 = x2 * x2;"
        " return (1 + x4 * odd_terms(x4, c.four)) + x2 * even_terms(x4, c.four); } if (abs(x)"
        " >= c.rungs.two_from) return 1 + x2 * horner(x2, c.two); return 1 + x * (c.one * x);",
    "inline EvenPowers even_powers(Flt80 x, Flt80 head)":
        "const Flt80 head2 = head * head; const Flt80 d = (x + head) * (x - head); return "
        "{{head2, d}, {head2 * head2, d * ((d + head2) + head2)}};",
    "Split split_series(const EvenPowers& p, const SplitSeries<terms>& c)":
        "const Flt80 rest = in_two_chains_from_z(p.x2(), p.x4(), c.rest); const Flt80 tail = "
        "p.square.tail * c.heads[0] + (p.fourth.tail * c.heads[1] + rest); const Flt80 head ="
        " p.square.head * c.heads[0] + p.fourth.head * c.heads[1]; return {head, (tail + "
        "head) - head};",
})
_library.require_modelled(PI4_SOURCE, {
    "Flt80 truncated(Flt80 x)":
        "Flt80Fields fields = fields_of(x); fields.significand &= ~uint64_t{0} << dropped; "
        "return from_fields(fields);",
    "inline Octants own_zels_reduce_pi04l(Flt80 y)":
        "const int excess = fields_of(y).exponent() - 34; const Flt80* piece = four_on_pi_31l"
        " + excess / 31; const Flt80 high = truncated<32>(y * 0x1p-217L); const Flt80 low = y"
        " * 0x1p-217L - high; Split lead = {0, 0}; if (excess % 31 >= 17) { const auto [sum, "
        "error] = ordered_sum(piece[0] * low, piece[1] * high); lead = {sum - "
        "truncated<24>(sum + error), error}; ++piece; } const auto upper = [&](int k) { "
        "return piece[k] * high; }; const auto lower = [&](int k) { return piece[k] * low; };"
        " const Flt80 first = lead.head + lower(0); const Flt80 sum = first + upper(1); const"
        " Flt80 error = ((first + lead.tail) - sum) + upper(1); const auto whole = "
        "static_cast<int64_t>(((sum + error) + lower(1)) + upper(2)); const int odd = "
        "static_cast<int>(whole & 1); Flt80 fraction = (error + (sum - whole)) - odd; for "
        "(int k = 1; k <= 3; ++k) fraction = (fraction + lower(k)) + upper(k + 1); for (int k"
        " = 4; k <= 5; ++k) fraction += lower(k) + upper(k + 1); const auto [head, tail] = "
        "ordered_sum(fraction, lower(6) + upper(7)); const Flt80 r = head * pi_by_4.head + "
        "(tail * pi_by_4.head + (tail + head) * pi_by_4.tail); return "
        "{static_cast<uint32_t>(whole + odd), split_keeping<51>(r)};",
    "Split less_multiple(Flt80 y, Flt80 n, const Flt64 (&parts)[count])":
        "Split r = split_keeping<31>(y - n * parts[0]); repeat<count - 1>([&](int k) { const "
        "Flt80 product = n * parts[k + 1]; const Flt80 head = r.head - product; r = {head, "
        "r.tail + ((r.head - head) - product)}; }); return r;",
    "inline Octants reduce_by_pi4(Flt80 y)":
        "static constexpr Flt64 three_parts[] = {0x1.921fb54442dp-1, 0x1.8469898cc518p-49, "
        "-0x1.fc8f8cbb5bf6cp-98}; static constexpr Flt64 five_parts[] = {0x1.921fb544p-1, "
        "0x1.0b4611a6p-35, 0x1.3198a2ep-70, 0x1.b839a252p-105, 0x1.27044533e63ap-143}; if (y "
        ">= 0x1p30L) [[unlikely]] return own_zels_reduce_pi04l(y); const int n = "
        "(static_cast<int>(y * four_by_pi) + 1) & ~1; return {static_cast<uint32_t>(n), y < "
        "0x1p17L ? less_multiple(y, n, three_parts) : less_multiple(y, n, five_parts)};",
})
_library.require_modelled(SIN_COS_SOURCE, {
    "Flt80 signed_as_sin(Flt80 value) const":
        "return negated_if(negative_ != ((n_ & 4) != 0), value);",
    "Flt80 signed_as_cos(Flt80 value) const":
        "return negated_if(((n_ + 2) & 4) != 0, value);",
    "Flt80 r() const":
        "return r_.head + r_.tail;",
})
_library.require_modelled(PI4_SOURCE, {
    "inline bool in_first_octant(Flt80 y)":
        "return y * four_by_pi < 1;",
})
_library.require_modelled("complex_elem/ext/arithmetic.h", {
    "inline Flt80 negated_if(bool negate, Flt80 x)":
        "static constexpr Flt64 unit[] = {1, -1}; return x * unit[negate];",
    "Split split_at(Flt80 x)":
        "constexpr Flt80 shifter = 1.5 * power_of_two<Flt64>(63 + place); const Flt80 head = "
        "(x + shifter) - shifter; return {head, x - head};",
    "Split split_keeping(Flt80 x)":
        "constexpr Flt80 factor = 1.5 * power_of_two<Flt64>(63 - kept); const Flt80 shifter ="
        " factor * x; const Flt80 head = (x + shifter) - shifter; return {head, x - head};",
    "inline Flt80 nearest_integer(Flt80 x)":
        "return split_at<0>(x).head;",
    "inline Flt80 scaled(Flt80 x, int n)":
        "if (-Format<Flt64>::bias < n && n <= Format<Flt64>::bias) [[likely]] return x * "
        "power_of_two<Flt64>(n); const auto factor = [](int m) { return "
        "from_fields({uint64_t{1} << 63, static_cast<std::uint16_t>(m + Flt80Fields::bias)});"
        " }; return (x * factor(n / 2)) * factor(n - n / 2);",
})


def grid(x):
    """The largest power of two of which the dyadic x is a multiple."""
    x = abs(Fraction(x))
    g = Fraction(1, x.denominator)
    n = x.numerator
    while n % 2 == 0:
        n //= 2
        g *= 2
    return g


# Enclosures of the constants and functions.


def _mp(x):
    return mpfr(x.numerator) / x.denominator if isinstance(x, Fraction) else mpfr(x)


def _rounded(mode, f, *args):
    with gmpy2.local_context(gmpy2.context(), precision=WORK, round=mode):
        n, d = mpfr(f(*[_mp(a) for a in args])).as_integer_ratio()
        return Fraction(int(n), int(d))


def down(f, *args):
    return _rounded(gmpy2.RoundDown, f, *args) - Fraction(1, 2**380)


def up(f, *args):
    return _rounded(gmpy2.RoundUp, f, *args) + Fraction(1, 2**380)


PI_LO, PI_HI = down(lambda: gmpy2.const_pi()), up(lambda: gmpy2.const_pi())


def pi_gap(c, factor):
    """An upper bound of |c - factor pi| for a rational c."""
    return max(abs(c - factor * PI_LO), abs(c - factor * PI_HI))


# The count of the roundings.


def ceiling(q, kept=80):
    """q >= 0 rounded up to `kept` significant bits, so that the bounds stay short."""
    q = Fraction(q)
    if q <= 0:
        if q < 0:
            raise ProofError("a negative bound")
        return q
    n, d = q.numerator, q.denominator
    shift = kept - (n.bit_length() - d.bit_length())
    if shift >= 0:
        return Fraction(-((-n << shift) // d), 1 << shift)
    return Fraction(-(-n // (d << -shift)) << -shift)


class Value:
    """A computed value: its exact counterpart is at most `mag` in magnitude, and the computed value
    lies within `err` of it."""

    __slots__ = ("mag", "err")

    def __init__(self, mag, err=Fraction(0)):
        self.mag, self.err = ceiling(mag), ceiling(err)

    @staticmethod
    def exact(c):
        return Value(abs(Fraction(c)))

    def rounded(self):
        return Value(self.mag, self.err + U * (self.mag + self.err))

    def plus(self, other):  # exact sum of the computed values
        return Value(self.mag + other.mag, self.err + other.err)

    def times(self, other):  # exact product of the computed values
        return Value(
            self.mag * other.mag,
            self.mag * other.err + other.mag * self.err + self.err * other.err,
        )

    def __add__(self, other):
        return self.plus(_value(other)).rounded()

    __radd__ = __add__
    __sub__ = __add__  # the bounds of a - b are those of a + b
    __rsub__ = __add__

    def __mul__(self, other):
        return self.times(_value(other)).rounded()

    __rmul__ = __mul__

    @property
    def top(self):  # a bound of the computed value's magnitude
        return self.mag + self.err


def _value(x):
    return x if isinstance(x, Value) else Value.exact(x)


def horner(z, coefficients):
    """c0 + z (c1 + z (c2 + ...)), each product and sum rounded."""
    acc = Value.exact(coefficients[-1])
    for c in reversed(coefficients[:-1]):
        acc = acc * z + c
    return acc


def even_terms(z2, c):
    return horner(z2, c[0::2])


def odd_terms(z2, c):
    return horner(z2, c[1::2])


def in_two_chains(z, c):
    z2 = z * z
    return even_terms(z2, c) + odd_terms(z2, c) * z


def in_two_chains_from_z(z, z2, c):
    return even_terms(z2, c) * z + odd_terms(z2, c) * z2


def series(terms, power):
    """A Sollya polynomial: sum of c_i x^(power(i))."""
    return " + ".join(
        f"({c.numerator}/{c.denominator}) * x^{power(i)}" for i, c in enumerate(terms)
    )


# The exponential.


def expl_error(x_top):
    """An upper bound of |E / e^x - 1| for the routine's E at every single x with |x| < x_top
    (beyond, the complex routine takes other steps), and what decides it."""
    c = EXP_SERIES
    inverse, head, tail = INVERSE_STEP, STEP_HEAD, STEP_TAIL
    near = NEAR_POLYNOMIALS
    if len(c) != 5 or len(near["cubic"]) != 2 or len(near["quintic"]) != 4:
        raise ProofError("the exponential is not the one this proof follows")
    table = [tuple(row) for row in EXP_TABLE]
    if len(table) != TABLE_ROWS + 1 or TABLE_ROWS != 256:
        raise ProofError("the table of 2^(j/256) has not 257 rows")
    results = {}

    # The table: row 128 + j is (1 + tau_j) 2^(j/256).
    tau = Fraction(0)
    for j, (h, t) in enumerate(table, start=-(TABLE_ROWS // 2)):
        if significant_bits(h) > 32:
            raise ProofError("a head of the table of 2^(j/256) has more than 32 bits")
        lo = down(lambda v: gmpy2.exp2(v / TABLE_ROWS), Fraction(j))
        hi = up(lambda v: gmpy2.exp2(v / TABLE_ROWS), Fraction(j))
        tau = max(tau, abs((h + t) / lo - 1), abs((h + t) / hi - 1))
    results["table"] = tau

    # The reduction, for 2^-5 <= |x| < 2^11: n = round(x 256/ln2) is at most n_top.
    if NEAR_ZERO_END != Fraction(1, 2**5) or x_top > 2**11:
        raise ProofError("the exponential's reduction is not the one this proof follows")
    place = Fraction(2) ** HEAD_PLACE  # the head of r is a multiple of this
    ln2_256_lo = down(lambda: gmpy2.log(2) / TABLE_ROWS)
    ln2_256_hi = up(lambda: gmpy2.log(2) / TABLE_ROWS)
    inv_gap = max(abs(inverse - 1 / ln2_256_lo), abs(inverse - 1 / ln2_256_hi))
    # |x 256/ln2 - n| <= 1/2 + the product's rounding + x |inverse - 256/ln2|
    nu = Fraction(1, 2) + U * x_top * inverse * 2 + x_top * inv_gap * 2
    n_top = int(x_top * inverse * (1 + U)) + 1
    r_star = nu * ln2_256_hi  # |x - n ln2/256|
    if significant_bits(head) + n_top.bit_length() > 64:
        raise ProofError("n times the head of ln2/256 is not exact")
    step_gap = max(abs(head + tail - ln2_256_lo), abs(head + tail - ln2_256_hi))
    # x - n head: x lies on a grid of at least 2^-28, n head on that of the head; the difference is
    # below 2^-8 and so holds in 64 bits.
    exact_part = r_star + n_top * abs(tail) + n_top * step_gap
    if exact_part >= 2**64 * min(Fraction(1, 2**28), grid(head)) or exact_part >= Fraction(1, 2**8):
        raise ProofError("x less n times the head of ln2/256 is not exact")
    correction = Value(n_top * abs(tail)).rounded()  # n times the tail
    # The head of r is a multiple of 2^-31 within 2^-32 of the rounded difference, and of 23 bits.
    head_r = exact_part + correction.top
    head_top = head_r * (1 + U) + place / 2
    if floor_log2(head_top) - HEAD_PLACE + 1 > 23:
        raise ProofError("the head of r has more than 23 bits")
    # exact - head is exact (a multiple of 2^-37 below 2^-22); less the correction, it rounds.
    diff = correction.top + head_r * U + place / 2
    if diff >= 2**64 * grid(head) or diff >= Fraction(1, 2**22):
        raise ProofError("the difference of x less n head and the head of r is not exact")
    r_tail = Value(place / 2 + head_r * U + correction.err).rounded()
    # r_head + r_tail = x - n (head + tail) + delta
    delta = correction.err + (r_tail.err) + n_top * step_gap
    r_top = r_star + delta
    results["delta"] = delta

    # The polynomial: 1 + r + r^2 (c0 + c1 r + ...) against e^r, for |r| <= r_top.
    results["series"] = rigorous.supnorm(
        "1 + x + " + series(c, lambda i: i + 2), "exp(x)", -r_top, r_top
    )

    # The steps after the reduction, with the exact counterpart (h + t)(1 + r_h + p), where
    # p = r_t + r^2 Q(r) and r = r_h + r_t.
    rh = Value(head_top)
    rt = Value(r_tail.top)
    total = rh.plus(rt)
    s = total.rounded()
    r2 = s * s
    higher = odd_terms(r2, c) * s + horner(r2, c[2::2]) * r2
    p = rt + r2 * (higher + c[0])
    h_top = max(h for h, _ in table)
    t_top = max(abs(t) for _, t in table)
    hv, tv = Value(h_top), Value(t_top)
    v = (hv + hv * rh) + (tv + (tv * (rh + p) + hv * p))
    # Against (h + t)(1 + r + r^2 Q(r)) >= (h + t) e^-r_top (1 - series): relative.
    h_least = min(h + t for h, t in table)
    floor = h_least * down(lambda v: gmpy2.exp(-v), r_top) * (1 - results["series"])
    evaluation = v.err / floor
    results["evaluation"] = evaluation
    e_delta = up(gmpy2.expm1, delta)
    main = (1 + results["series"]) * (1 + e_delta) * (1 + evaluation) / (1 - tau) - 1
    main = max(main, 1 - (1 - results["series"]) * (1 - e_delta) * (1 - evaluation) / (1 + tau))

    # Below 2^-5, four polynomials by the size of x.
    nonic_from, quintic_from, cubic_from = NEAR_RUNGS
    branches = [
        (nonic_from, NEAR_ZERO_END, "1 + x + " + series(near["nonic"], lambda i: i + 2),
         lambda x: (1 + x) + (x * x) * in_two_chains(x, near["nonic"])),
        (quintic_from, nonic_from,
         "1 + x + " + series(near["quintic"], lambda i: i + 2),
         lambda x: (1 + x) + x * in_two_chains_from_z(x, x * x, near["quintic"])),
        (cubic_from, quintic_from,
         "1 + x + " + series(near["cubic"], lambda i: i + 2),
         lambda x: 1 + (x + (horner(x, near["cubic"]) * x) * x)),
        (Fraction(0), cubic_from, "1 + x + " + series([near["quadratic"]], lambda i: i + 2),
         lambda x: 1 + (x + (near["quadratic"] * x) * x)),
    ]
    worst_near = Fraction(0)
    for lo, hi, poly, steps in branches:
        app = rigorous.supnorm(poly, "exp(x)", -hi, hi)
        computed = steps(Value(hi))
        floor = down(lambda v: gmpy2.exp(-v), hi) * (1 - app)
        worst_near = max(worst_near, (1 + app) * (1 + computed.err / floor) - 1)
    results["near zero"] = worst_near
    return max(main, worst_near), results


# How near a single y comes to a multiple of pi/2.


def closeness(e):
    """A lower bound of the distance of y 2/pi to the nearest integer, over the singles y of
    [2^e, 2^(e+1))."""
    scale = Fraction(2) ** (e - 23)
    lo, hi = 2 * scale / PI_HI, 2 * scale / PI_LO  # y 2/pi = m scale 2/pi
    whole = int(lo)
    if int(hi) != whole:
        raise ProofError("the enclosure of 2^(e-23) 2/pi is too wide")
    alpha_lo, alpha_hi = lo - whole, hi - whole
    alpha = (alpha_lo + alpha_hi) / 2
    eta = (alpha_hi - alpha_lo) / 2
    # The convergents of alpha, up to the first denominator of at least 2^24.
    p_prev, q_prev, p, q = 0, 1, 1, 0  # (p_-2, q_-2) and (p_-1, q_-1)
    x = alpha
    last = (0, 1)
    while True:
        a = x.numerator // x.denominator
        p_prev, q_prev, p, q = p, q, a * p + p_prev, a * q + q_prev
        if q >= 2**24:
            break
        last = (p, q)
        frac = x - a
        if frac == 0:
            raise ProofError("the expansion of alpha ended")
        x = 1 / frac
    pk, qk = last
    if qk == 0:
        raise ProofError("no convergent below 2^24")
    distance = abs(qk * alpha - pk)
    nearest = round(qk * alpha)
    distance = min(distance, abs(qk * alpha - nearest))
    bound = distance - 2**24 * eta
    if bound <= 0:
        raise ProofError("the closeness of 2^(e-23) 2/pi is not bounded")
    return bound


# The sine and cosine of the reduced angle.


def _series_of(name):
    heads, rest = SPLIT_SERIES[name]
    if len(heads) != 2 or len(rest) != 9:
        raise ProofError(f"{name} is not the series this proof follows")
    return heads, rest


def _beyond_first_term(rh, rt, rr, heads, rest, both):
    """What the routine makes of c0 r^2 + c1 r^4 + ... as a head and a tail: the head's magnitude,
    and the tail as a Value whose exact counterpart is the series at r = rh + rt less that head."""
    head2 = rh * rh
    head4 = head2 * head2
    d2 = rh * rt + rt * rr
    r2 = d2 + head2
    d4 = d2 * head2 + d2 * r2
    exact = heads[1] * head4 + heads[0] * head2
    if both:
        rest_v = r2 * horner(r2, rest)
    else:
        rest_v = in_two_chains_from_z(r2, d4 + head4, rest)
    inexact = (rest_v + d4 * heads[1]) + d2 * heads[0]
    whole = exact + inexact
    # The head is the sum cut to about ten bits: within 2^-9 of it.
    head = whole.top * (1 + Fraction(1, 2 ** (SERIES_KEPT - 1)))
    difference = Value(exact.mag + head, exact.err).rounded()  # exact - head
    tail = difference.plus(inexact).rounded()
    return head, tail


def angle_evaluation(lo, hi, tau, sin_s, cos_s, both):
    """Bounds of |computed - P(r)|, for the sine's r (1 + F(r)) over |r| in [lo, hi] and for the
    cosine's 1 + G(r), where r is carried as rh + rt with |rt| <= tau |r|."""
    rh = Value(hi * (1 + tau))
    rt = Value(hi * tau)
    rr = rh + rt
    out = []
    for kind, (heads, rest) in (("sin", sin_s), ("cos", cos_s)):
        h, tail = _beyond_first_term(rh, rt, rr, heads, rest, both)
        hv = Value(h)
        if kind == "sin":
            product = hv * rh
            s1 = (rh.top + product.top) * (1 + U)  # the rounded sum rh + h rh
            m1 = product.top + U * s1
            e1 = U * m1 * (1 + U)
            error = Value(U * s1, e1 + product.err + U * (U * s1 + e1 + product.err))
            inner = (rt + (rt * hv + tail * rr)) + error
            result = Value(s1).plus(inner).rounded()
        else:
            s1 = (1 + h) * (1 + U)
            m1 = h + U * s1
            e1 = U * m1 * (1 + U)
            error = Value(U * s1, e1 + U * (U * s1 + e1))
            result = Value(s1).plus(tail + error).rounded()
        out.append(result.err)
    return out


# The reductions by pi/4.


def _first_octant_and_steps():
    three, five, four_by_pi, pi_by_4 = THREE_PARTS, FIVE_PARTS, FOUR_BY_PI, PI_BY_4
    if len(three) != 3 or len(five) != 5 or len(pi_by_4) != 2:
        raise ProofError("the parts of pi/4 are not those this proof follows")
    return three, five, four_by_pi, pi_by_4


def less_multiple(e, parts, four_by_pi, r_min):
    """For the y of [2^e, 2^(e+1)) below 2^30 that leave the first octant: a bound of |r| (over
    every such y), of the error of rh + rt against y - n pi/4 for |r| >= r_min, relative to r, and
    of |rt| / |r|."""
    y_top = Fraction(2) ** (e + 1)
    gap4 = max(abs(four_by_pi - 4 / PI_LO), abs(four_by_pi - 4 / PI_HI))
    # n is the even one of floor(t), floor(t) + 1 for t = RN(y four_by_pi): |y 4/pi - n| <= nu.
    nu = 1 + y_top * gap4 + U * y_top * four_by_pi
    r_top = nu * PI_HI / 4
    n_top = int(y_top * four_by_pi * (1 + U)) + 1
    if n_top >= 2**31:
        raise ProofError("n leaves the range of int")
    p0 = parts[0]
    if significant_bits(p0) + n_top.bit_length() > 64:
        raise ProofError("n times the first part of pi/4 is not exact")
    # y - n p0 = r + n (pi/4 - p0): on the grid of y and of the even multiples of p0.
    a0_top = r_top + n_top * pi_gap(p0, Fraction(1, 4))
    on_grid = min(Fraction(2) ** (e - 23), 2 * grid(p0))
    if a0_top >= 2**64 * on_grid:
        raise ProofError(f"y - n p0 is not exact for 2^{e} <= y")
    # |y - n p0| <= |r| + n (pi/4 - p0), and the tail of its split to 31 bits is below 2^-31 of it.
    # Each further part is taken off as head' = RN(head - product), with head - head' - product,
    # the rounding error of head', kept in the tail. While the products are exact, the heads stay
    # on the grid of the split and of the products, and so do head - head' and the error itself,
    # which are exact where they hold in 64 bits there; otherwise each of them rounds.
    shift = n_top * pi_gap(p0, Fraction(1, 4))
    head_top = a0_top + sum(n_top * abs(p) for p in parts[1:])
    absolute = n_top * pi_gap(sum(parts), Fraction(1, 4))
    tail_const = Fraction(0)
    # The split's head is a multiple of its shifter's last place, at least 2^-31 of |y - n p0|,
    # which is a nonzero multiple of the grid (n p0 has more bits than any single).
    head_grid = on_grid * Fraction(1, 2**LESS_MULTIPLE_KEPT)
    for p in parts[1:]:
        exact_product = significant_bits(p) + n_top.bit_length() <= 64
        product = Value(n_top * abs(p))
        if exact_product and head_grid is not None:
            head_grid = min(head_grid, 2 * grid(p))
        else:
            product = product.rounded()
            head_grid = None
        m1 = (product.top + U * head_top) * (1 + U)
        on_heads = head_grid is not None and m1 < 2**64 * head_grid
        e1 = 0 if on_heads else U * m1
        c2 = U * head_top + e1
        e2 = 0 if on_heads and c2 < 2**64 * head_grid else U * c2
        tail_const += c2 + e2
        e3 = U * (2 * tail_const + Fraction(1, 2**LESS_MULTIPLE_KEPT) * (r_top + shift))
        absolute += product.err + e1 + e2 + e3
    # |rt| of the routine's pair: the tail of 11 bits of the head, and the reduction's tail.
    reduction_tail = Fraction(1, 2**LESS_MULTIPLE_KEPT) * (r_min + shift) + tail_const
    tau = Fraction(1, 2**ANGLE_KEPT) * (1 + reduction_tail / r_min) + reduction_tail / r_min
    # rt = RN(t11 + r.tail): one rounding of at most tau |r|.
    relative = U * tau * (1 + tau)
    return r_top, absolute / r_min + relative, tau


def pi4_by_pieces(E, pieces, pi_by_4, r_min):
    """The same for the y of [2^E, 2^(E+1)), E >= 30, which take the digits of 4/pi. The products
    U_k of y with the pieces are exact (24 and 31 bits); the sum F = U_1 + U_2 + ... - whole - odd
    is y 4/pi less the even n, modulo 8, and cancels where y lies near n pi/4."""
    excess = E - PIECES_EXCESS
    q = abs(excess) // PIECE_BITS * (1 if excess >= 0 else -1)
    s = excess - PIECE_BITS * q
    y_lo, y_hi = Fraction(2) ** E, Fraction(2) ** (E + 1)
    scale = Fraction(1, 2**PIECES_SCALE)
    if (PIECE_BITS, HALF_DROPPED, LEAD_DROPPED) != (31, 32, 24) or (
            FRACTION_ENDS, LAST_PAIR) != ((3, 5), [6, 7]):
        raise ProofError("the products with the pieces of 4/pi are not those this proof follows")
    y_grid = Fraction(2) ** (E - 23)
    # A single y has 24 bits, so the upper 32 bits of y 2^-217 are all of it and its low half is 0.

    def upper_top(j):
        return y_hi * scale * pieces[j]

    def upper_grid(j):
        return y_grid * scale * grid(pieces[j]) if pieces[j] else None

    for j in range(0, q + 1):
        if pieces[j] and upper_grid(j) < 8:
            raise ProofError(f"y times a dropped piece of 4/pi is not a multiple of 8 at 2^{E}")
    first_top, first_grid = Fraction(0), None
    base = q
    if s >= LEAD_FROM:
        # The leading product: y times the next piece less its leading 40 bits, which are a
        # multiple of 8.
        v_lo = y_lo * scale * pieces[q + 1]
        if floor_log2(v_lo) - 39 < 3:
            raise ProofError(f"the leading product's leading bits are not a multiple of 8 at 2^{E}")
        first_top = Fraction(2) ** (floor_log2(upper_top(q + 1)) - 39)
        first_grid = upper_grid(q + 1)
        base = q + 1
    u = [None] + [upper_top(base + k) for k in range(1, 8)]
    g1 = upper_grid(base + 1)
    sum_grid = min(g1, first_grid) if first_grid else g1
    if first_top + u[1] >= 2**64 * sum_grid:
        raise ProofError(f"the first sum of products is not exact at 2^{E}")
    s_w = (first_top + u[1] + u[2]) * (1 + U)
    if s_w >= 2**63:
        raise ProofError("the whole part leaves int64")
    # sum - whole, and that less odd: on the grid of the sum, and small.
    d_top = u[2] + 1 + U * s_w + 1
    if d_top >= 2**64 * min(sum_grid, Fraction(1)):
        raise ProofError(f"the sum less its whole part is not exact at 2^{E}")
    rest = (Fraction(2) ** (E + 1) * scale
            * Fraction(2) ** (PIECES_SCALE + 1 - PIECE_BITS * (base + 8) + PIECE_BITS) * 2)
    f_top = 1 + U * s_w + sum(u[3:]) + rest
    # F2 ... F6: each sum is exact while it holds in 64 bits on the grid of its terms, and otherwise
    # rounds by 2^-64 of |F| + the products still to come + what went before: err_rel |F| + err_abs.
    err_rel, err_abs = Fraction(0), Fraction(0)
    on_grid = min(sum_grid, Fraction(1))
    for k in range(2, 7):
        on_grid = min(on_grid, upper_grid(base + k)) if on_grid else None
        partial = f_top + sum(u[k + 1:]) + rest
        if on_grid and err_rel == err_abs == 0 and partial < 2**64 * on_grid:
            continue
        on_grid = None
        err_rel += U * (1 + err_rel)
        err_abs += U * (sum(u[k + 1:]) + rest + err_abs)
    # |F| >= 2 ||y 2/pi||, so F6 stays above the last product and the last sum is exact.
    f_least = 4 * r_min / PI_HI
    if f_least * (1 - err_rel) - sum(u[7:]) - rest - err_abs <= u[7]:
        raise ProofError(f"the last product may exceed the fraction at 2^{E}")
    eps_f = err_abs + rest  # with err_rel |F| besides
    # r = head pi4_h + (tail pi4_h + (tail + head) pi4_t), with |tail| <= 2^-64 |head|; per unit of
    # the pair's value.
    ph, pt = pi_by_4
    hv, tv = Value(1 + U), Value(U)
    r = hv * ph + (tv * ph + (tv + hv) * pt)
    per_unit = r.err + pi_gap(ph + pt, Fraction(1, 4))
    # The pair is F (1 + err_rel) + eps_f, and r = pi/4 F against it; relative to r, per_unit grows
    # by 4/pi.
    scaled_unit = per_unit * 4 / PI_LO
    relative = (1 + err_rel) * (1 + scaled_unit) - 1
    absolute = eps_f * PI_HI / 4 * (1 + scaled_unit)
    r_top = PI_HI / 4 * (f_top * (1 + err_rel) + eps_f) * (1 + scaled_unit)
    tau = Fraction(1, 2**ANGLE_KEPT) + Fraction(1, 2 ** (PIECES_KEPT - 1))
    relative += U * tau * (1 + tau)
    return r_top, absolute / r_min + relative, tau


def _ladder(name):
    c, rungs = LADDERS[name], RUNGS
    if len(c["one"]) != 1 or len(c["two"]) != 2 or len(c["four"]) != 4:
        raise ProofError(f"{name} is not the ladder this proof follows")
    return c, rungs


def ladders():
    """Bounds of the relative error of the sine and the cosine below 2^-5, where no reduction is
    needed: one polynomial for each rung."""
    sin_c, rungs = _ladder("sin_ladder")
    cos_c, _ = _ladder("cos_ladder")
    end, negligible = SIN_COS_LADDERS_END, NEGLIGIBLE
    two_from, four_from = rungs
    odd = lambda c: "x + " + series(c, lambda i: 2 * i + 3)  # noqa: E731
    even = lambda c: "1 + " + series(c, lambda i: 2 * i + 2)  # noqa: E731
    rungs_sin = [
        (four_from, end, odd(sin_c["four"]),
         lambda x: x + x * in_two_chains_from_z(x * x, (x * x) * (x * x), sin_c["four"])),
        (two_from, four_from, odd(sin_c["two"]),
         lambda x: x + x * ((x * x) * horner(x * x, sin_c["two"]))),
        (negligible, two_from, odd(sin_c["one"]),
         lambda x: x + ((sin_c["one"][0] * x) * x) * x),
    ]
    rungs_cos = [
        (four_from, end, even(cos_c["four"]),
         lambda x: in_two_chains_from_z(x * x, (x * x) * (x * x), cos_c["four"]) + 1),
        (two_from, four_from, even(cos_c["two"]),
         lambda x: 1 + (x * x) * horner(x * x, cos_c["two"])),
        (Fraction(0), two_from, even(cos_c["one"]), lambda x: 1 + x * (cos_c["one"][0] * x)),
    ]
    worst_sin = negligible**2 / 6 * 2  # below 2^-75 the sine is x itself
    for lo, hi, poly, steps in rungs_sin:
        app = rigorous.supnorm(poly, "sin(x)", lo, hi)
        e = floor_log2(lo)
        while Fraction(2) ** e < hi:
            a, b = Fraction(2) ** e, Fraction(2) ** (e + 1)
            floor = down(gmpy2.sin, a) * (1 - app)
            worst_sin = max(worst_sin, (1 + app) * (1 + steps(Value(b)).err / floor) - 1)
            e += 1
    worst_cos = Fraction(0)
    for lo, hi, poly, steps in rungs_cos:
        app = rigorous.supnorm(poly, "cos(x)", lo, hi)
        floor = down(gmpy2.cos, hi) * (1 - app)
        worst_cos = max(worst_cos, (1 + app) * (1 + steps(Value(hi)).err / floor) - 1)
    return worst_sin, worst_cos


def sincosl_error():
    """Upper bounds of the relative error of each of the routine's sine and cosine at every finite
    single y, as the pair routine gives them and as the routines of one function give them, and
    what decides them."""
    sin_s, cos_s = _series_of("sin_series"), _series_of("cos_series")
    three, five, four_by_pi, pi_by_4 = _first_octant_and_steps()
    pieces = PIECES
    if pieces[0] != 0 or any(significant_bits(p) > PIECE_BITS for p in pieces[1:12]):
        raise ProofError("the pieces of 4/pi are not those this proof follows")
    # The digits are those of 4/pi: the pieces sum to 2^217 4/pi less what lies beyond the last.
    beyond = Fraction(2) ** (PIECES_SCALE + 1 - PIECE_BITS * (len(pieces) - 1))
    if not 2**PIECES_SCALE * 4 / PI_HI - beyond <= sum(pieces) <= 2**PIECES_SCALE * 4 / PI_LO:
        raise ProofError("the pieces are not the digits of 4/pi")

    reduced = []  # (e, r_top, rho, tau, r_min)
    for e in range(-1, 128):
        r_min = PI_LO / 2 * closeness(e)
        if e < floor_log2(PIECES_FROM):
            parts = three if e < floor_log2(FIVE_FROM) else five
            r_top, rho, tau = less_multiple(e, parts, four_by_pi, r_min)
        else:
            r_top, rho, tau = pi4_by_pieces(e, pieces, pi_by_4, r_min)
        reduced.append((e, r_top, rho, tau, r_min))
    first_octant_top = (1 / four_by_pi) * (1 + 2 * U)
    r_cap = max(max(r_top * (1 + rho) for _, r_top, rho, _, _ in reduced), first_octant_top)
    r_cap = ceiling(r_cap, 24)  # the interval on which the series are certified
    tau = max(max(t for *_, t, _ in reduced), Fraction(1, 2**ANGLE_KEPT))
    rho = max(rho for _, _, rho, _, _ in reduced)
    r_floor = min(min(r_min * (1 - rho) for *_, r_min in reduced), SIN_COS_LADDERS_END)
    worst_y = min(reduced, key=lambda item: item[4])

    def poly(heads, rest):
        c = list(rest)
        c[0] += heads[0]
        c[1] += heads[1]
        return c

    sin_p = "x + " + series(poly(*sin_s), lambda i: 2 * i + 3)
    cos_p = "1 + " + series(poly(*cos_s), lambda i: 2 * i + 2)
    app_sin = rigorous.supnorm(sin_p, "sin(x)", 0, r_cap)
    app_cos = rigorous.supnorm(cos_p, "cos(x)", 0, r_cap)
    sinc = down(gmpy2.sin, r_cap) / r_cap  # sin r >= r sinc on [0, r_cap]
    cos_least = down(gmpy2.cos, r_cap)
    results = {"sine's series": app_sin, "cosine's series": app_cos, "reduction": rho,
               "nearest": (worst_y[0], worst_y[4])}
    # An argument off by a relative rho moves sin by at most rho r / sin r, and cos by
    # rho r sin r / cos r, relatively.
    k_sin = 1 / sinc
    k_cos = r_cap * up(gmpy2.sin, r_cap) / cos_least
    out = {}
    for both in (True, False):
        eta_s = eta_c = Fraction(0)
        e = floor_log2(r_floor)
        while Fraction(2) ** e < r_cap:
            lo, hi = Fraction(2) ** e, min(Fraction(2) ** (e + 1), r_cap)
            for i in range(4):
                a = lo + (hi - lo) * i / 4
                b = lo + (hi - lo) * (i + 1) / 4
                err_s, err_c = angle_evaluation(a, b, tau, sin_s, cos_s, both)
                eta_s = max(eta_s, err_s / (a * sinc * (1 - app_sin)))
                eta_c = max(eta_c, err_c / (cos_least * (1 - app_cos)))
            e += 1
        alpha_s = (1 + app_sin) * (1 + eta_s) * (1 + k_sin * rho) - 1
        alpha_c = (1 + app_cos) * (1 + eta_c) * (1 + k_cos * rho) - 1
        out[both] = max(alpha_s, alpha_c)
        if both:
            results["evaluation"] = max(eta_s, eta_c)
    near_sin, near_cos = ladders()
    results["below 2^-5"] = max(near_sin, near_cos)
    return max(out[True], near_sin, near_cos), max(out[False], near_sin, near_cos), results
