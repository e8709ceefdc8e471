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
nearest to the true value).
"""

import math
from fractions import Fraction

import gmpy2
from gmpy2 import mpfr

from .rigorous import Bound, ProofError, supnorm

EXPORTS = ("Erf_64f_A53",)

REGION = (0.4769, 0.5)
TINY_BOUND = 2.0**-1015
SLOPE_AT_ZERO_80 = Fraction(0x906EBA8214DB688D, 2**63)  # 0x9.06EBA8214DB688Dp-3
PIECES = 16

U = 2.0**-53
INFLATE = 1 + 2.0**-44


def _up(x):
    return x * INFLATE


def _half_ulp(bound):
    """Half an ulp of any double whose exact value is at most `bound` in magnitude."""
    bound = _up(abs(bound))
    if bound < 2.0**-1022:
        return 2.0**-1075
    return math.ldexp(1.0, math.frexp(bound)[1] - 54)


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


def _is_short(x, bits=26):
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
        return _up(_ulp(abs(a)) + _half_ulp(2 * _ulp(abs(a)))), True
    # Otherwise one estimate is e and the other e less the rounding d of a - e or b - e, which
    # fl rounds once more; their sum rounds once.
    s = s_max.mag()
    d = _half_ulp(max(abs(a), b.mag()) + _half_ulp(s))
    other = (_half_ulp(s) + d) * (1 + 2 * U)
    return _up(other + _half_ulp(other + _half_ulp(s))), False


def _cut26(x):
    if x == 0:
        return 0.0
    m, e = math.frexp(x)
    return math.ldexp(math.trunc(m * 2**26), e - 26)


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
    c0h, c0l, c1h, c1l = row[2:6]
    coefficients = row[6:]
    t = Iv(t_lo, t_hi)
    big_t = t.mag()
    # H(t) by Horner, with the error of each step against the ideal value
    h, e_h = Iv(coefficients[-1]), 0.0
    for c in reversed(coefficients[:-1]):
        product = h * t
        e_p = e_h * big_t + _half_ulp((h.mag() + e_h) * big_t)
        h = product + c
        e_h = e_p + _half_ulp(h.mag() + e_p)
    prod = h * t
    e_prod = e_h * big_t + _half_ulp((h.mag() + e_h) * big_t)
    # slope = c1h + prod, corrected, then c1l, then cut to a head of 26 bits
    miss1, _ = _correction_miss(c1h, prod.widened(e_prod))
    s1 = (prod + c1h).widened(e_prod + _half_ulp((prod + c1h).mag() + e_prod))
    tail1 = _half_ulp(s1.mag()) + miss1
    e_st = _half_ulp(tail1 + abs(c1l))
    st = tail1 + abs(c1l) + e_st
    rest = _ulp(_up(s1.mag())) * 2.0**27  # below a unit of the 26-bit head of s1
    e_slope_tail = _half_ulp(rest + st)
    slope_tail = rest + st + e_slope_tail
    e_slope = e_prod + miss1 + e_st + e_slope_tail  # of slope_head + slope_tail against c1 + tH
    slope = (prod + c1h + c1l).widened(e_slope)
    # the split of t; b = slope_head t_head is exact
    t_tail = _ulp(big_t) * 2.0**27
    slope_head = slope.widened(slope_tail)
    b = slope_head * t
    b = b.widened(slope_head.mag() * t_tail)
    # small, exact in its products but for their roundings
    small_mag = slope_tail * t_tail + t_tail * slope_head.mag() + big_t * slope_tail
    r1 = _half_ulp(slope_tail * t_tail)
    r2 = _half_ulp(t_tail * slope_head.mag())
    r3 = _half_ulp(slope_tail * t_tail + t_tail * slope_head.mag() + r1 + r2)
    r4 = _half_ulp(big_t * slope_tail)
    r5 = _half_ulp(small_mag + r1 + r2 + r3 + r4)
    rho_small = r1 + r2 + r3 + r4 + r5
    # c0h + b = p(t) - c0l - small + E_slope t, and p(t) is erf(a) within the fit
    true_lo, true_hi = _erf_bounds(a_lo, a_hi)
    near = _up(fit + e_slope * big_t + small_mag)
    miss2, passes = _correction_miss(c0h, b, Iv(true_lo - c0l - near, true_hi - c0l + near))
    s2 = (b + c0h).widened(_half_ulp((b + c0h).mag()))
    t2 = _half_ulp(s2.mag()) + miss2
    r6 = _half_ulp(t2 + small_mag + rho_small)
    r7 = _half_ulp(t2 + small_mag + rho_small + r6 + abs(c0l))
    rho = rho_small + r6 + r7
    # X = true + miss2 + eps0
    eps0 = _up(fit + e_slope * big_t + rho)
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
        final = min(_half_ulp(x_max) + eps0 + miss, unit / 2 + 2 * (eps0 + miss))
        bound = _up(final) / unit
        if bound > worst:
            worst, missed = bound, miss > 0
    if worst > 1e3:
        raise ProofError(f"no useful bound for t in [{t_lo}, {t_hi}] of the row at {row[0]}")
    return worst, missed


def _fit(row, t_lo, t_hi, relative):
    """Sollya's bound of |p - erf| on the piece, or of |p/erf - 1| where `relative`."""
    c = [Fraction(row[2]) + Fraction(row[3]), Fraction(row[4]) + Fraction(row[5])]
    c += [Fraction(v) for v in row[6:]]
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


def _rows():
    from tables import special

    return [[float(v) for v in row] for row in special.erf_pieces_ha()]


def prove():
    rows = _rows()
    from tables import special

    ends = [(float(lo), float(hi)) for lo, hi in special.pieces(0.125, 6, 4)]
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

    # Rows 1 to 22: the quarter binades from 1/8 to 6.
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

    # Row 0: a from 2^-1015 to 1/8, by binades, where p is the Taylor series.
    row = rows[0]
    # Sollya bounds the relative error from 2^-40 on; below, p(t) / erf(t) - 1 is the relative
    # error of the slope c1 but for terms in t^2 < 2^-80.
    with gmpy2.local_context(gmpy2.context(), precision=256):
        kappa = 2 / gmpy2.sqrt(gmpy2.const_pi())
        c1 = mpfr(row[4]) + mpfr(row[5])
        slope_error = float(abs(c1 / kappa - 1)) * 1.01 + 2.0**-76
    fit_relative = max(_fit(row, 2.0**-40, 0.125, relative=True), Fraction(slope_error))
    for k in range(-1015, -3):
        lo, hi = math.ldexp(1.0, k), min(math.ldexp(1.0, k + 1), 0.125)
        hi = math.nextafter(hi, 0)
        cuts = _crossings(lo, hi) if k > -60 else [math.sqrt(math.pi) / 2 * 2.0 ** (k + 1)]
        cuts += [math.nextafter(c, 0) for c in cuts]
        points = sorted({lo, hi, *[c for c in cuts if lo < c < hi]})
        for p_lo, p_hi in zip(points, points[1:]):
            fit = _up(fit_relative * _erf_bounds(p_hi, p_hi)[1])
            bound, missed = piece(row, p_lo, p_hi, p_lo, p_hi, fit)
            account(bound, p_lo, p_hi, missed)

    # From 6 on the result is 1, and erf(a) lies within erfc(6) below it.
    with gmpy2.local_context(gmpy2.context(), precision=128, round=gmpy2.RoundUp):
        gap = gmpy2.erfc(mpfr(6))
    if rows[23][2] != 1 or any(rows[23][3:]):
        raise ProofError("the last row is not the constant 1")
    account(float(gap) * 2**53 * 1.01, 6.0, math.inf, False)

    # Below 2^-1015: x times the slope at 0 in 64 bits, then rounded to double. The terms beyond
    # the slope are below 2^-2000 of it.
    with gmpy2.local_context(gmpy2.context(), precision=256):
        slope = 2 / gmpy2.sqrt(gmpy2.const_pi())
        relative = abs(mpfr(SLOPE_AT_ZERO_80.numerator) / SLOPE_AT_ZERO_80.denominator / slope - 1)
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
