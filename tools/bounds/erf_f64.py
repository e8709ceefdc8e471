"""The error of erf in high-accuracy double precision, over every argument.

Each row of the table serves a quarter binade of a = |x| (the first all below 1/8, the last all from
6 on) with t = s a - c exact and p(t) = c0 + c1 t + t^2 H(t), c0 and c1 each a 26-bit head and a
tail. The kernel sums c0h + (c1 + t H) t with the rounding error of its leading part carried along:

    slope = c1h + fl(H t),  with a correction, cut to a 26-bit head and a tail;
    sum   = c0h + slope_head t_head (exact),  with a correction;
    small = slope_tail t_tail + t_tail slope_head + t_head slope_tail,
    y     = fl(((correction + small) + c0l) + sum).

The correction of a + b adds two estimates of the rounding error e: b - (s - a), which is e where
|a| >= |b|, and (b - s) + a. With a of 26 bits the second is 0 unless s = fl(a + b) passes above
a's binade; there it is 0 or one unit of a (half a unit of s), and only where |e| passes half a
unit of a, that is where a + b > 2^k + unit(a)/2. So the sum is off by up to half a unit of the
result only where the sum of the two leading terms passes a power of two upward, which happens in
the row of erf = 1/2; there c0l is large and positive beside everything else below the sum, so that
the true result has passed 1/2 as well and its unit is that of the sum.

Each row's t range is cut into pieces, and where the true result changes binade; in each piece the
roundings are bounded by the binades that the operands can reach, the fit by Sollya's supnorm, and
the last rounding by the lesser of half an ulp of the computed sum and half an ulp of the true
result plus twice the error before it (the nearest double to X is no further from X than the one
nearest to the true value). Where X passes the power of two above the true result, the first
takes half an ulp of the binade above, and the second holds without regard to binades.

The model of the kernel below runs its steps in its order on doubles (the tiny path in the x87
format); the proof first checks it against the build, bit for bit, and the analysis takes its rows,
thresholds and head lengths from it.
"""

import math
import re
from fractions import Fraction

import gmpy2
from gmpy2 import mpfr

from . import _library
from ._library import bits64, from_bits64
from .rigorous import Bound, ProofError, half_ulp_at_most, padded, supnorm

EXPORTS = ("Erf_64f_A53",)

# ---------------------------------------------------------------------------------------------
# The kernel, as the library is built from it. Everything below that bounds its error takes its
# rows, thresholds and head lengths from here.

KERNEL = "special/erf_f64.cpp"
SUMS = "special/pieces.h"
ROWS_HEADER = "special/tables/erf_pieces_ha.h"


def _written(path, pattern):
    """The integer that `pattern` captures in the source at `path`, where it stands once."""
    found = re.findall(pattern, _library._without_comments((_library.ROOT / path).read_text()))
    if len(found) != 1:
        raise ProofError(f"{path}: {len(found)} places match {pattern}")
    return int(found[0])


ONE_FROM = float(_library.constant(KERNEL, "one_from"))
# A binade has 2^PIECE_BITS rows; the first row serves all below the piece at FIRST, the last
# all from ONE_FROM on.
PIECE_BITS, FIRST = _library.constant(KERNEL, "pieces")
LAST = ONE_FROM
TINY_BOUND = _library.constant(KERNEL, "tiny_bound")
SLOPE_AT_ZERO = _library.constant(KERNEL, "slope_at_zero")  # an extended number, exactly
# The column where c0's head begins, and the significant bits of the short heads.
FIRST_COLUMN = _written(KERNEL, r"compensated<(\d+)>\(t, row\)")
HEAD_BITS = _written(SUMS, r"with_short_head<(\d+), F64x2>")
if _written(SUMS, r"split_by_cutting<(\d+)>\(t\)") != HEAD_BITS:
    raise ProofError("the heads of the slope and of t differ in length")
ROWS = _library.table(ROWS_HEADER, "erf_pieces_ha")
_SHIFT = 52 - PIECE_BITS
_BASE = bits64(FIRST) >> _SHIFT


def row_of(a):
    """The row of a = |x|: the exponent and leading fraction bits of a between FIRST and LAST."""
    return (bits64(min(max(a, FIRST), LAST)) >> _SHIFT) - _BASE


def row_start(i):
    """The least a of row i >= 1."""
    return from_bits64((_BASE + i) << _SHIFT)


def check_rows():
    """The rows of the header are those of the pieces: the last, the constant 1, from LAST on."""
    if row_of(LAST) != len(ROWS) - 1 or row_of(math.nextafter(LAST, 0)) != len(ROWS) - 2:
        count = row_of(LAST) + 1
        raise ProofError(f"{ROWS_HEADER} has {len(ROWS)} rows, the pieces from {FIRST} on {count}")


def cut(x, kept=HEAD_BITS):
    """x cut toward zero to its leading `kept` bits."""
    return from_bits64(bits64(x) & ~((1 << (53 - kept)) - 1))


def two_sided_sum(a, b):
    s = a + b
    return s, (b - (s - a)) + ((b - s) + a)


def compensated(t, row):
    """c0 + c1 t + t^2 H(t), the two leading terms summed with their rounding errors."""
    c0h, c0l, c1h, c1l = row[FIRST_COLUMN : FIRST_COLUMN + 4]
    h = row[-1]
    for c in reversed(row[FIRST_COLUMN + 4 : -1]):
        h = h * t + c
    slope, slope_error = two_sided_sum(c1h, h * t)
    slope_tail = slope_error + c1l
    slope_head = cut(slope)
    slope_tail = (slope - slope_head) + slope_tail
    t_head = cut(t)
    t_tail = t - t_head
    head, tail = two_sided_sum(c0h, slope_head * t_head)
    small = (slope_tail * t_tail + t_tail * slope_head) + t_head * slope_tail
    return head, (tail + small) + c0l


# The kernel's steps as `compensated` and `erf` above run them. The last sums gather terms far
# below an ulp, and a change of their order moves results too rarely for any sample to show: a
# change to these functions fails here until the model follows.
_library.require_modelled(SUMS, {
    "template <std::size_t first, std::size_t length> "
    "HeadTail<F64x2> compensated(F64x2 t, const std::array<F64x2, length>& row)":
        "const HeadTail<F64x2> c0 = {row[first], row[first + 1]}; "
        "const HeadTail<F64x2> c1 = {row[first + 2], row[first + 3]}; "
        "const auto slope = "
        "two_sided_sum(c1.head, horner_slice<first + 4, length - first - 4>(t, row) * t); "
        "const auto [slope_head, slope_tail] = "
        "with_short_head<26, F64x2>({slope.head, slope.tail + c1.tail}); "
        "const auto [t_head, t_tail] = split_by_cutting<26>(t); "
        "const auto sum = two_sided_sum(c0.head, slope_head * t_head); "
        "const F64x2 small = (slope_tail * t_tail + t_tail * slope_head) + t_head * slope_tail; "
        "return {sum.head, (sum.tail + small) + c0.tail};",
})
_library.require_modelled(KERNEL, {
    "F64x2 bounded_magnitude(F64x2 x)":
        "return min(abs(x), broadcast(one_from));",
    "F64x2 result_for(F64x2 x, F64x2 magnitude)":
        "return select(is_nan(x), x, copy_sign(magnitude, x));",
})
_library.require_modelled(KERNEL, {
    "static Mask in_fast_range(F64x2 x)":
        "return ~Mask(abs(x) < tiny_bound);",
    "static F64x2 fast(const Located<F64x2>& at)":
        "const auto [x, rows] = at; const auto row = gather(erf_pieces_ha, rows); const F64x2"
        " t = row[1] * bounded_magnitude(x) - row[0]; const auto y = compensated<2>(t, row); "
        "return result_for(x, y.tail + y.head);",
    "static Flt64 special(Flt64 x)":
        "return static_cast<Flt64>(x * slope_at_zero);",
}, after='struct HighAccuracy : Erf {')
_library.require_modelled(KERNEL, {
    "static Located<F64x2> prepare(F64x2 x)":
        "return locate(x, pieces);",
}, after='struct Erf {')
_library.require_modelled(SUMS, {
    "Located<V> locate(V x, const Pieces<RealOf<V>>& pieces)":
        "return {x, piece_of(abs(x), pieces)};",
})


def erf(x):
    """One element. The kernel redoes only the lanes below TINY_BOUND, by x times the slope at 0
    in the x87 unit at 64 bits, and its formula works lane by lane: no element's result depends on
    its neighbours, its block or its place in the tail. A NaN comes back as it is."""
    if x != x:
        return x
    a = abs(x)
    if a < TINY_BOUND:
        with gmpy2.local_context(_library.EXTENDED):
            return _library.to_double(_library.extended(x) * _library.extended(SLOPE_AT_ZERO))
    row = ROWS[row_of(a)]
    t = row[1] * min(a, ONE_FROM) - row[0]
    head, tail = compensated(t, row)
    return math.copysign(tail + head, x)


def model(xs):
    return [erf(x) for x in xs]


def _near(x, rng, count, ulps=4):
    return [from_bits64(bits64(x) + rng.randrange(-ulps, ulps + 1)) for _ in range(count)]


def check_model():
    """The model against the build: every row at its ends and in each of its sixteenths, where
    erf passes a power of two, the region, row 0 binade by binade, the tiny path and its bound,
    the last row, and the specials; with random signs, among random neighbours, alone and as the
    tail of a call."""
    check_rows()
    rng = _library.random("Erf_64f_A53")
    xs = []
    last_row = row_of(LAST)
    for i in range(1, last_row):
        lo, hi = row_start(i), row_start(i + 1)
        xs += _near(lo, rng, 8) + _near(math.nextafter(hi, 0), rng, 8)
        width = (hi - lo) / PIECES
        xs += [lo + (k + rng.random()) * width for k in range(PIECES) for _ in range(60)]
    for k in range(1, 60):
        a = 0.0
        for bit in range(1, 60):  # erf(a) = 2^-k, to a few ulps
            b = a + 2.0 ** (3 - bit)
            a = b if math.erf(b) < 2.0**-k else a
        xs += _near(a, rng, 40, 64)
    xs += [rng.uniform(*REGION) for _ in range(10000)]
    xs += [rng.uniform(0.496, 0.5) for _ in range(6000)]
    first_end = row_start(1)
    for k in range(math.frexp(TINY_BOUND)[1] - 1, math.frexp(first_end)[1] - 1):
        xs += [math.ldexp(1 + rng.random(), k) for _ in range(30)]
        xs += [math.ldexp(1.0, k), math.nextafter(math.ldexp(1.0, k + 1), 0)]
    xs += [rng.uniform(FIRST, first_end) for _ in range(1000)]
    xs += _near(TINY_BOUND, rng, 64, 16)
    xs += [math.ldexp(1 + rng.random(), rng.randrange(-1074, -1015)) for _ in range(3000)]
    xs += [5e-324, 2.0**-1022, 0.0, math.nan, math.inf, 1e300, from_bits64(0x7FF0000000000001)]
    xs += _near(LAST, rng, 64, 16) + [rng.uniform(LAST, 30) for _ in range(1000)]
    xs += [rng.uniform(0, 7) for _ in range(25000)]
    xs = [x if rng.random() < 0.5 else -x for x in xs]
    calls = _library.in_calls(xs, rng)
    calls += [[x] for x in (TINY_BOUND, -0.0, math.nan, 0.5, LAST)]
    calls += [[0.5, 1e-310, 0.25], [1e-310, 0.5]]
    # blocks with a tiny lane, at each place, and tails that end in one
    tiny = [math.ldexp(1 + rng.random(), rng.randrange(-1074, -1015)) for _ in range(300)]
    for _ in range(1200):
        call = [rng.uniform(0, 7) for _ in range(rng.choice((2, 3, 4, 5, 8, 9)))]
        call[rng.randrange(len(call))] = rng.choice(tiny + [0.0, math.nan, TINY_BOUND])
        calls.append([x if rng.random() < 0.5 else -x for x in call])
    calls += [[e[0] for e in call] for call in _library.worst_found("Erf_64f_A53")]
    _library.check("Erf_64f_A53", model, [(c,) for c in calls])


# ---------------------------------------------------------------------------------------------
# The bound

REGION = (0.4769, 0.5)
PIECES = 16

U = 2.0**-53


def _ulp(x):
    """The ulp of a positive double x, or of any real in x's binade."""
    return math.ldexp(1.0, max(math.frexp(x)[1] - 53, -1074))


def _binade_top(x):
    return math.ldexp(1.0, math.frexp(x)[1])


class Iv:
    """A float interval whose ends move outward at each step by more than their rounding."""

    def __init__(self, lo, hi=None):
        self.lo, self.hi = lo, lo if hi is None else hi

    @staticmethod
    def _out(lo, hi):
        pad = (abs(lo) + abs(hi)) * 2.0**-50 + 2.0**-1070
        return Iv(lo - pad, hi + pad)

    def __add__(self, other):
        other = other if isinstance(other, Iv) else Iv(other)
        return Iv._out(self.lo + other.lo, self.hi + other.hi)

    def __mul__(self, other):
        other = other if isinstance(other, Iv) else Iv(other)
        ends = [a * b for a in (self.lo, self.hi) for b in (other.lo, other.hi)]
        return Iv._out(min(ends), max(ends))

    def widened(self, e):
        return Iv(self.lo - e, self.hi + e)

    def mag(self):
        return max(abs(self.lo), abs(self.hi))


def _is_short(x, bits=HEAD_BITS):
    if x == 0:
        return True
    m, _ = math.frexp(abs(x))
    return (m * 2**bits) == int(m * 2**bits)


def _is_power_of_two(x):
    return x != 0 and math.frexp(abs(x))[0] == 0.5


def _correction_miss(a, b, total=None):
    """A bound of |correction - e| for the two-sided sum a + b, with b in the interval `b` and the
    exact a + b in `total` where that is known more closely; and whether the correction can miss
    only where a + b passes upward the power above a. Returns (miss, passes_up)."""
    s_max = Iv(a) + b
    if total is not None:
        s_max = Iv(max(s_max.lo, total.lo), min(s_max.hi, total.hi))
    if a == 0:
        return 0.0, False  # s = b, and both estimates vanish
    if b.mag() <= abs(a) and _is_short(a) and not _is_power_of_two(a):
        top = _binade_top(abs(a))
        # the exact a + b can round up to the power only from above top - unit(a)/2
        if max(s_max.hi, -s_max.lo) < top - _ulp(abs(a)) / 2:
            return 0.0, False
        return padded(_ulp(abs(a)) + half_ulp_at_most(2 * _ulp(abs(a)))), True
    # Otherwise one estimate is e and the other e less the rounding d of a - e or b - e, which
    # fl rounds once more; their sum rounds once.
    s = s_max.mag()
    d = half_ulp_at_most(max(abs(a), b.mag()) + half_ulp_at_most(s))
    other = (half_ulp_at_most(s) + d) * (1 + 2 * U)
    return padded(other + half_ulp_at_most(other + half_ulp_at_most(s))), False


def _erf_bounds(a_lo, a_hi):
    with gmpy2.local_context(gmpy2.context(), precision=128, round=gmpy2.RoundDown):
        lo = gmpy2.erf(mpfr(a_lo))
    with gmpy2.local_context(gmpy2.context(), precision=128, round=gmpy2.RoundUp):
        hi = gmpy2.erf(mpfr(a_hi))
    low = float(lo)
    if low > lo:
        low = math.nextafter(low, 0)
    high = float(hi)
    if high < hi:
        high = math.nextafter(high, math.inf)
    return low, high


def piece(row, t_lo, t_hi, a_lo, a_hi, fit):
    """The bound in ulps of erf over t in [t_lo, t_hi] (a in [a_lo, a_hi]), and whether the
    correction may miss there. `fit` bounds |p(t) - erf(a)| on the piece."""
    c0h, c0l, c1h, c1l = row[FIRST_COLUMN : FIRST_COLUMN + 4]
    coefficients = row[FIRST_COLUMN + 4 :]
    t = Iv(t_lo, t_hi)
    big_t = t.mag()
    # H(t) by Horner, with the error of each step against the ideal value
    h, e_h = Iv(coefficients[-1]), 0.0
    for c in reversed(coefficients[:-1]):
        product = h * t
        e_p = e_h * big_t + half_ulp_at_most((h.mag() + e_h) * big_t)
        h = product + c
        e_h = e_p + half_ulp_at_most(h.mag() + e_p)
    prod = h * t
    e_prod = e_h * big_t + half_ulp_at_most((h.mag() + e_h) * big_t)
    # slope = c1h + prod, corrected, then c1l, then cut to a head of 26 bits
    miss1, _ = _correction_miss(c1h, prod.widened(e_prod))
    s1 = (prod + c1h).widened(e_prod + half_ulp_at_most((prod + c1h).mag() + e_prod))
    tail1 = half_ulp_at_most(s1.mag()) + miss1
    e_st = half_ulp_at_most(tail1 + abs(c1l))
    st = tail1 + abs(c1l) + e_st
    rest = _ulp(padded(s1.mag())) * 2.0 ** (53 - HEAD_BITS)  # below a unit of s1's head
    e_slope_tail = half_ulp_at_most(rest + st)
    slope_tail = rest + st + e_slope_tail
    e_slope = e_prod + miss1 + e_st + e_slope_tail  # of slope_head + slope_tail against c1 + tH
    slope = (prod + c1h + c1l).widened(e_slope)
    # the split of t; b = slope_head t_head is exact
    t_tail = _ulp(big_t) * 2.0 ** (53 - HEAD_BITS)
    slope_head = slope.widened(slope_tail)
    b = slope_head * t
    b = b.widened(slope_head.mag() * t_tail)
    # small, exact in its products but for their roundings
    small_mag = slope_tail * t_tail + t_tail * slope_head.mag() + big_t * slope_tail
    r1 = half_ulp_at_most(slope_tail * t_tail)
    r2 = half_ulp_at_most(t_tail * slope_head.mag())
    r3 = half_ulp_at_most(slope_tail * t_tail + t_tail * slope_head.mag() + r1 + r2)
    r4 = half_ulp_at_most(big_t * slope_tail)
    r5 = half_ulp_at_most(small_mag + r1 + r2 + r3 + r4)
    rho_small = r1 + r2 + r3 + r4 + r5
    # c0h + b = p(t) - c0l - small + E_slope t, and p(t) is erf(a) within the fit
    true_lo, true_hi = _erf_bounds(a_lo, a_hi)
    near = padded(fit + e_slope * big_t + small_mag)
    miss2, passes = _correction_miss(c0h, b, Iv(true_lo - c0l - near, true_hi - c0l + near))
    s2 = (b + c0h).widened(half_ulp_at_most((b + c0h).mag()))
    t2 = half_ulp_at_most(s2.mag()) + miss2
    r6 = half_ulp_at_most(t2 + small_mag + rho_small)
    r7 = half_ulp_at_most(t2 + small_mag + rho_small + r6 + abs(c0l))
    rho = rho_small + r6 + r7
    # X = true + miss2 + eps0
    eps0 = padded(fit + e_slope * big_t + rho)
    # the true result changes binade at most once in a piece
    if 2 * _binade_top(true_lo) <= true_hi:
        raise ProofError(f"the piece at t = {t_lo} of the row at {row[0]} spans two binades")
    parts = [(true_lo, true_hi)]
    if _binade_top(true_lo) <= true_hi:
        power = _binade_top(true_lo)
        parts = [(true_lo, math.nextafter(power, 0)), (power, true_hi)]
    # where the true result lies below the power that the sum passes, the correction is exact:
    # true - (c0h + b) = c0l + small + rho - eps0
    floor = c0l - small_mag - rho - eps0
    worst, missed = 0.0, False
    for low, high in parts:
        miss = miss2
        if passes and high < _binade_top(abs(c0h)) and floor > -_ulp(abs(c0h)) / 2:
            miss = 0.0
        unit = _ulp(low)
        x_max = high + eps0 + miss
        # Both terms hold where the true result lies just below a power of two and X above it:
        # the first takes half an ulp at the largest X, so on the grid of the binade above where X
        # reaches it; the second needs no binade, since the double nearest to X is no further from
        # X than the one nearest to the true result, which lies within unit / 2 of it.
        final = min(half_ulp_at_most(x_max) + eps0 + miss, unit / 2 + 2 * (eps0 + miss))
        bound = padded(final) / unit
        if bound > worst:
            worst, missed = bound, miss > 0
    if worst > 1e3:
        raise ProofError(f"no useful bound for t in [{t_lo}, {t_hi}] of the row at {row[0]}")
    return worst, missed


def _fit(row, t_lo, t_hi, relative):
    """Sollya's bound of |p - erf| on the piece, or of |p/erf - 1| where `relative`."""
    c0h, c0l, c1h, c1l = (Fraction(v) for v in row[FIRST_COLUMN : FIRST_COLUMN + 4])
    c = [c0h + c0l, c1h + c1l] + [Fraction(v) for v in row[FIRST_COLUMN + 4 :]]
    p = " + ".join(f"({q.numerator}/{q.denominator})*x^{k}" for k, q in enumerate(c) if q)
    origin, scale = Fraction(row[0]), Fraction(row[1])
    at, by = f"{origin.numerator}/{origin.denominator}", f"{scale.numerator}/{scale.denominator}"
    f = f"erf(({at} + x) / ({by}))"
    return supnorm(p, f, Fraction(t_lo), Fraction(t_hi), relative=relative)


def _splits(lo, hi, extra):
    width = (hi - lo) / PIECES
    points = {lo, hi} | {lo + i * width for i in range(1, PIECES)}
    points |= {p for p in extra if lo < p < hi}
    return sorted(points)


def _crossings(a_lo, a_hi):
    """The a in [a_lo, a_hi] where erf(a) passes a power of two, near enough."""
    low, high = _erf_bounds(a_lo, a_hi)
    out = []
    power = _binade_top(low)
    while power <= high:
        lo, hi = mpfr(a_lo), mpfr(a_hi)
        for _ in range(80):
            mid = (lo + hi) / 2
            lo, hi = (mid, hi) if gmpy2.erf(mid) < power else (lo, mid)
        out.append(float(lo))
        power *= 2
    return out


def prove():
    check_model()
    rows = ROWS
    last_row = row_of(LAST)
    ends = [(row_start(i), row_start(i + 1)) for i in range(1, last_row)]
    worst_in, worst_out, where_missed = 0.0, 0.0, []

    def account(bound, a_lo, a_hi, missed):
        """a_lo and a_hi enclose the piece; it counts as inside only if it lies wholly within."""
        nonlocal worst_in, worst_out
        inside = a_lo > REGION[0] and a_hi < REGION[1]
        if inside:
            worst_in = max(worst_in, bound)
        else:
            worst_out = max(worst_out, bound)
        if missed:
            where_missed.append((a_lo, a_hi))

    # The rows from the first whole piece up to LAST.
    for index, (low, high) in enumerate(ends, start=1):
        row = rows[index]
        origin, scale = row[0], row[1]
        last = math.nextafter(high, 0)
        t_lo, t_hi = scale * low - origin, scale * last - origin
        cuts = [scale * a - origin for a in _crossings(low, last) + list(REGION)]
        cuts += [math.nextafter(c, -math.inf) for c in cuts]
        fit = _fit(row, t_lo, t_hi, relative=False)
        points = _splits(t_lo, t_hi, cuts)
        for lo, hi in zip(points, points[1:]):
            # the a of the piece, (t + c) / s, rounded outward
            exact_lo = (Fraction(lo) + Fraction(origin)) / Fraction(scale)
            exact_hi = (Fraction(hi) + Fraction(origin)) / Fraction(scale)
            a_lo, a_hi = float(exact_lo), float(exact_hi)
            a_lo = a_lo if a_lo <= exact_lo else math.nextafter(a_lo, 0)
            a_hi = a_hi if a_hi >= exact_hi else math.nextafter(a_hi, math.inf)
            bound, missed = piece(row, lo, hi, max(a_lo, low), min(a_hi, last), fit)
            account(bound, a_lo, a_hi, missed)

    # Row 0: a from TINY_BOUND up to the first whole piece, by binades; p is the Taylor series.
    row = rows[0]
    first_end = row_start(1)
    if math.frexp(TINY_BOUND)[0] != 0.5 or first_end > 0.125:
        raise ProofError("row 0 is bounded from a power of two up to at most 1/8")
    # Sollya bounds the relative error from 2^-40 on; below, p(t) / erf(t) - 1 is the relative
    # error of the slope c1 but for terms in t^2 < 2^-80.
    with gmpy2.local_context(gmpy2.context(), precision=256):
        kappa = 2 / gmpy2.sqrt(gmpy2.const_pi())
        c1 = mpfr(row[4]) + mpfr(row[5])
        slope_error = float(abs(c1 / kappa - 1)) * 1.01 + 2.0**-76
    fit_relative = max(_fit(row, 2.0**-40, 0.125, relative=True), Fraction(slope_error))
    for k in range(math.frexp(TINY_BOUND)[1] - 1, math.frexp(first_end)[1] - 1):
        lo, hi = math.ldexp(1.0, k), min(math.ldexp(1.0, k + 1), first_end)
        hi = math.nextafter(hi, 0)
        cuts = _crossings(lo, hi) if k > -60 else [math.sqrt(math.pi) / 2 * 2.0 ** (k + 1)]
        cuts += [math.nextafter(c, 0) for c in cuts]
        points = sorted({lo, hi, *[c for c in cuts if lo < c < hi]})
        for p_lo, p_hi in zip(points, points[1:]):
            fit = padded(fit_relative * _erf_bounds(p_hi, p_hi)[1])
            bound, missed = piece(row, p_lo, p_hi, p_lo, p_hi, fit)
            account(bound, p_lo, p_hi, missed)

    # From LAST on the result is 1, and erf(a) lies within erfc(LAST) below it.
    with gmpy2.local_context(gmpy2.context(), precision=128, round=gmpy2.RoundUp):
        gap = gmpy2.erfc(mpfr(LAST))
    if rows[last_row][FIRST_COLUMN] != 1 or any(rows[last_row][FIRST_COLUMN + 1 :]):
        raise ProofError("the last row is not the constant 1")
    account(float(gap) * 2**53 * 1.01, LAST, math.inf, False)

    # Below TINY_BOUND: x times the slope at 0 in 64 bits, then rounded to double. The terms beyond
    # the slope are below 2^-2000 of it.
    with gmpy2.local_context(gmpy2.context(), precision=256):
        slope = 2 / gmpy2.sqrt(gmpy2.const_pi())
        relative = abs(mpfr(SLOPE_AT_ZERO.numerator) / SLOPE_AT_ZERO.denominator / slope - 1)
    tiny = 0.5 + (float(relative) + 2.0**-64) * 2**53 * 1.01
    account(tiny, 0.0, TINY_BOUND, False)

    figure = Fraction(max(worst_in, worst_out))
    return {
        "Erf_64f_A53": Bound(
            figure=figure,
            outside=Fraction(worst_out),
            where=f"|x| in ({REGION[0]}, {REGION[1]}), where the sum passes 1/2: its correction "
            "may count the rounding error twice, half an ulp beside the last rounding",
        )
    }
