"""Atan2 and Arg of doubles, to low accuracy: a bound of the error over the whole domain.

The kernel folds the plane so that t = n/d lies in [-1, 1]: n = |y| and d = |x| where |y| <= |x|
(the flat branch), n = -|x| and d = |y| where |y| > |x| (the steep branch, which adds pi/2). Four
denominators share one division:

    P = d0 d1,  Q = d2 d3,  I = 4 / (P Q),  A = (Q I) / 4,  1/d0 = A d1,  1/d1 = d0 A

and so on for the other pair, then t = n (1/d). The series t P(t^2) follows, in two Horner chains
in w = z^2, z = t^2; pi/2 is added on the steep branch, and where x < 0 the result is pi - r.

The error of one element splits into
  - the reciprocal: five roundings (P, P Q, 4 / (P Q), Q I, A d1; Q's own rounding cancels, since
    Q is in both the dividend and the divisor), whatever the three partners are, then one more for
    t itself. Roundings tied to one significand cannot all be large (see reciprocal_error), so the
    five move t by at most some 4.02 units of 2^-53, relative; t is off by that plus half an ulp of
    t, and atan moves by that times 1 / (1 + t^2);
  - the series at the computed t: the roundings of both chains, of their sum, of the product with t,
    of the sum with pi/2, each in the binade that its value can reach, carried to the result through
    the exact partial derivatives, and the approximation error of the polynomial;
  - the constants pi/2 and pi, rounded to doubles, and the last rounding of pi - r.

Blocks that hold an operand outside the fast range go to the processor's arctangent instead, which
errs by little more than half an ulp.

Every value is bounded by outward-rounded intervals over a piece of the range of t: the binades of
|t| from 2^-512 (the least quotient of the fast range) up to 1, each cut into pieces, finer toward 1
where the errors are largest; then each branch (flat or steep, x > 0 or x < 0) at each piece. The
error is measured in ulps of the least true result of the piece. Rounding is to nearest; a rounding
below the least normal number is allowed an error of 2^-1022, which covers flushing to zero.
"""

import math
import re
from fractions import Fraction
from pathlib import Path

import gmpy2
from gmpy2 import mpfr

from . import rigorous

EXPORTS = ("Atan2_64f_A50", "Arg_64fc_A50")

SOURCE = Path(__file__).resolve().parents[2] / "trig/atan2_f64.cpp"

# Blocks with an operand outside the fast range take the processor's arctangent, whose result at
# 64 bits is within one of its units (2^-11 ulp of a double); its store rounds once more.
X87_PATH = Fraction(1, 2) + Fraction(1, 2**10)

# Working precision of the intervals; every operation rounds upward, and lower ends are found as
# minus the upper end of the negated value.
BITS = 160
LEAST_NORMAL = mpfr(2) ** -1022
U = Fraction(1, 2**53)


def coefficients():
    """The series of the low-accuracy kernel, read from its source: atan t / t in powers of t^2."""
    text = SOURCE.read_text()
    block = re.search(r"struct LowAccuracy.*?series\[\] = \{(.*?)\};", text, re.DOTALL)
    if not block:
        raise rigorous.ProofError("the series of the low-accuracy kernel is not in its source")
    values = [float.fromhex(v) if "x" in v else float(v) for v in re.findall(r"[-0-9.xa-fp]+",
                                                                             block[1])]
    if len(values) != 22 or values[0] != 1:
        raise rigorous.ProofError(f"the series has {len(values)} terms, not 1 and 21 more")
    return values


class Box:
    """A closed interval of reals; its ends are mpfr numbers, rounded outward."""

    __slots__ = ("lo", "hi")

    def __init__(self, lo, hi=None):
        self.lo = lo
        self.hi = lo if hi is None else hi

    @staticmethod
    def of(q):
        """A Fraction or an exact double, enclosed."""
        q = rigorous.exact(q)
        q = gmpy2.mpq(q.numerator, q.denominator)
        return Box(-mpfr(-q), mpfr(q))

    def __add__(self, other):
        return Box(-((-self.lo) - other.lo), self.hi + other.hi)

    def __neg__(self):
        return Box(-self.hi, -self.lo)

    def __sub__(self, other):
        return self + -other

    def __mul__(self, other):
        pairs = [(a, b) for a in (self.lo, self.hi) for b in (other.lo, other.hi)]
        return Box(-max((-a) * b for a, b in pairs), max(a * b for a, b in pairs))

    def reciprocal(self):
        if self.lo <= 0 <= self.hi:
            raise rigorous.ProofError("a divisor may be 0")
        return Box(-(-1 / self.hi), 1 / self.lo)

    def magnitude(self):
        return max(-self.lo, self.hi)

    def least_magnitude(self):
        if self.lo <= 0 <= self.hi:
            return mpfr(0)
        return self.lo if self.lo > 0 else -self.hi

    def hull(self, other):
        return Box(min(self.lo, other.lo), max(self.hi, other.hi))

    def meet(self, other):
        lo, hi = max(self.lo, other.lo), min(self.hi, other.hi)
        if lo > hi:
            raise rigorous.ProofError("two enclosures of one value are disjoint")
        return Box(lo, hi)

    def is_point(self):
        return self.lo == self.hi

    def atan(self):
        return Box(-gmpy2.atan(-self.lo), gmpy2.atan(self.hi))


def half_ulp(magnitude):
    """The largest rounding error of a value of at most this magnitude."""
    if magnitude < LEAST_NORMAL:
        return LEAST_NORMAL
    return mpfr(2) ** (gmpy2.get_exp(magnitude) - 54)


def ulp_of_least(magnitude):
    """One ulp of a real number of at least this (positive) magnitude, as a double."""
    if magnitude <= 0:
        raise rigorous.ProofError("a result may be 0")
    return mpfr(2) ** max(gmpy2.get_exp(magnitude) - 53, -1074)


def nearest(x):
    with gmpy2.local_context(gmpy2.context(), precision=53, round=gmpy2.RoundToNearest,
                             emin=-1021, emax=1024):
        return mpfr(x)


class Error:
    """Computed less exact, to first order in named roundings: the sum of coefficient times eta
    over the named ones, each eta in [-1, 1], plus the rest. A rounding that reaches the result by
    several roads is named, so that its roads may cancel: the roundings of z and w feed both
    chains."""

    __slots__ = ("terms", "rest")

    def __init__(self, terms=None, rest=None):
        self.terms = terms or {}
        self.rest = rest or Box.of(0)

    def __add__(self, other):
        terms = dict(self.terms)
        for k, g in other.terms.items():
            terms[k] = terms[k] + g if k in terms else g
        return Error(terms, self.rest + other.rest)

    def __neg__(self):
        return Error({k: -g for k, g in self.terms.items()}, -self.rest)

    def scaled(self, box):
        return Error({k: box * g for k, g in self.terms.items()}, box * self.rest)

    def box(self):
        total = self.rest
        for g in self.terms.values():
            m = g.magnitude()
            total = total + Box(-m, m)
        return total

    def plus(self, box):
        return Error(self.terms, self.rest + box)


class Value:
    """An intermediate of the kernel over a piece: the range of its exact value (every operation
    carried out without rounding from the same t), the range of the computed double, and the
    computed less the exact."""

    __slots__ = ("exact", "computed", "error")

    def __init__(self, exact, computed, error):
        self.exact, self.computed, self.error = exact, computed, error

    @staticmethod
    def constant(c):
        box = Box.of(c)
        return Value(box, box, Error())

    def __neg__(self):
        return Value(-self.exact, -self.computed, -self.error)


def rounded(exact, computed, error, name=None):
    """The double nearest to a value whose operands were `computed` (the result before rounding
    lies in `computed`, and is `error` off the exact value)."""
    if computed.least_magnitude() >= LEAST_NORMAL and (computed.lo > 0) == (computed.hi > 0):
        d = nearest(computed.lo)
        if d == nearest(computed.hi):
            # Rounding is monotonic, so every value of the piece rounds to d.
            point = Box(d)
            whole = point - exact
            if whole.magnitude() < error.box().magnitude():
                return Value(exact, point, Error(rest=whole))
            return Value(exact, point, error.plus(point - computed))
    h = half_ulp(computed.magnitude())
    if computed.least_magnitude() < LEAST_NORMAL:
        h = max(h, LEAST_NORMAL)  # flushed to zero, or read as zero by the next operation
    spread = Box(-h, h)
    if name:
        error = error + Error({name: Box(h)})
    else:
        error = error.plus(spread)
    return Value(exact, computed + spread, error)


def is_power_of_two(box):
    if not box.is_point() or box.lo == 0:
        return False
    m = abs(box.lo)
    return m >= LEAST_NORMAL and m == mpfr(2) ** (gmpy2.get_exp(m) - 1)


def multiply(a, b, name=None):
    exact = a.exact * b.exact
    second = a.error.box() * b.error.box()
    error = a.error.scaled(b.exact) + b.error.scaled(a.exact)
    error = error.plus(second)
    computed = a.computed * b.computed
    if (is_power_of_two(a.computed) or is_power_of_two(b.computed)) and \
            computed.least_magnitude() >= LEAST_NORMAL:
        return Value(exact, computed, error)  # a normal product by a power of two is exact
    return rounded(exact, computed, error, name)


def grid(box):
    """The exponent of a power of two of which every double in the box is a multiple, or None."""
    least = box.least_magnitude()
    if least < LEAST_NORMAL:
        return None
    return gmpy2.get_exp(least) - 53


def add(a, b):
    exact, computed, error = a.exact + b.exact, a.computed + b.computed, a.error + b.error
    # Both operands are multiples of 2^q, and so is their sum: where the doubles of its binade are
    # that fine, it is one of them. (So pi/2 less a product near pi/4, on the steep branch.)
    q = [grid(a.computed), grid(b.computed)]
    if None not in q and computed.least_magnitude() >= LEAST_NORMAL and \
            computed.magnitude() < mpfr(2) ** (min(q) + 53):
        return Value(exact, computed, error)
    return rounded(exact, computed, error)


def series_at(t, series):
    """t P(t^2) as the kernel computes it, for t in a piece of positive numbers."""
    z = multiply(t, t, "z")
    w = multiply(z, z, "w")
    even, odd = series[0::2], series[1::2]
    e = Value.constant(even[-1])
    for c in reversed(even[:-1]):
        e = add(multiply(e, w), Value.constant(c))
    o = Value.constant(odd[-1])
    for c in reversed(odd[:-1]):
        o = add(multiply(o, w), Value.constant(c))
    s = add(e, multiply(o, z))
    return multiply(s, t)


def fast_range():
    """The least and the largest magnitude of an operand on the fast path, from the source."""
    text = SOURCE.read_text()
    ends = [float.fromhex(re.search(rf"{name} = (0x[0-9a-fp.+-]+);", text)[1])
            for name in ("lower_bound", "upper_bound")]
    if "abs(v) > lower_bound) & (abs(v) < upper_bound)" not in text:
        raise rigorous.ProofError("the fast range is not the open interval between its bounds")
    # Both bounds are outside.
    return mpfr(math.nextafter(ends[0], math.inf)), mpfr(math.nextafter(ends[1], 0))


def check_normal_throughout():
    """Every step of the shared reciprocal stays among normal doubles, so that each rounds with a
    relative error of at most u / (1 + u), and the scalings by 4 and 1/4 are exact: rounding is
    monotonic, so the extremes come from the extreme operands."""
    least, largest = fast_range()
    most = mpfr("0x1.fffffffffffffp1023", base=16)

    def both(lo, hi):
        lo, hi = nearest(lo), nearest(hi)
        if not (LEAST_NORMAL <= lo <= hi <= most) or gmpy2.is_infinite(hi):
            raise rigorous.ProofError(f"a step of the reciprocal may leave the normal range: "
                                      f"[{lo}, {hi}]")
        return lo, hi

    with gmpy2.local_context(gmpy2.context(), precision=400, round=gmpy2.RoundToNearest):
        pair = both(least * least, largest * largest)                      # P and Q
        product = both(pair[0] * pair[0], pair[1] * pair[1])               # P Q
        both(4 / product[1], 4 / product[0])                               # 4 / (P Q)
        # Q I is 4/P to within three roundings, A is a quarter of it, and 1/d0 = A d1 is 1/d0 to
        # within five: a relative 2^-50 covers them all.
        slack = 1 + mpfr(2) ** -50
        both(4 / pair[1] / slack, 4 / pair[0] * slack)                     # Q I
        both(1 / pair[1] / slack, 1 / pair[0] * slack)                     # A
        both(1 / largest / slack, 1 / least * slack)                       # 1/d
        # The least quotient, less its roundings, is at least 2^-512, where the pieces begin.
        if least / largest * (1 - mpfr(2) ** -50) < mpfr(2) ** -512:
            raise rigorous.ProofError("a quotient may fall below 2^-512")


def nearest_fraction(x):
    """A positive normal x rounded to the nearest double, ties to even, exactly."""
    step = Fraction(2) ** rigorous.ulp_exponent(x)
    q = x / step
    n = q.numerator // q.denominator
    if q - n > Fraction(1, 2) or (q - n == Fraction(1, 2) and n % 2):
        n += 1
    return n * step


def rounding_spread(lo, hi):
    """Bounds of RN(y) - y over the reals y in [lo, hi], 0 < lo <= hi."""
    down, up = Fraction(0), Fraction(0)
    a = lo
    while a <= hi:
        top = Fraction(2) ** (rigorous.ulp_exponent(a) + 53)  # the end of a's binade
        b = min(hi, top - Fraction(1, 2**1100))
        h = Fraction(2) ** (rigorous.ulp_exponent(a) - 1)
        # Rounding is monotonic: RN(y) - y lies between RN(a) - b and RN(b) - a.
        up = max(up, min(h, nearest_fraction(b) - a))
        down = min(down, max(-h, nearest_fraction(a) - b))
        a = top
    return down, up


def reciprocal_error(cells=64):
    """Bounds of theta = d0 (1/d0) - 1, the relative error of the shared reciprocal, whatever the
    other three denominators.

    With P = d0 d1 (1 + e1), S = P Q (1 + e3), I = (4/S)(1 + e4), QI = RN(Q I), A = QI/4 and
    1/d0 = A d1 (1 + e6):

        d0 (1/d0) = G (1 + e6) / (1 + e1),   G = QI P / 4 = RN(V (1 + eps)) / V,

    where V is 4/P scaled into [1, 2) and 1 + eps = (1 + e4) / (1 + e3). A rounding of x = 2^k m,
    m in [1, 2), errs by at most u/m relatively, so the roundings are tied to the significands: m1
    of d0 d1 bounds e1 by u/m1 and sets V = 2/m1 nearly; m3 of P Q bounds e3 by u/m3, and 4/S has
    the significand 2/m3, so e4 is at most u m3 / 2. Where P is a power of two, P Q is exact and
    V = 1. The two significands are cut into cells."""
    u = U
    low, high = Fraction(0), Fraction(0)
    edges = [1 + Fraction(i, cells) for i in range(cells + 1)]
    for a1, b1 in zip(edges, edges[1:]):
        e1 = u / a1
        # The significand of P: above 1 and below 2 it is at least 1 + 2u and at most 2 - 2u.
        m_lo, m_hi = max(a1 - u, 1 + 2 * u), min(b1 + u * b1 / a1, 2 - 2 * u)
        power = a1 - u <= 1 or b1 + u * b1 / a1 >= 2
        for a3, b3 in zip(edges, edges[1:]):
            spans = []
            if m_lo <= m_hi:
                e3, e4 = u / a3, u * (b3 + u) / 2
                spans.append((2 / m_hi, 2 / m_lo, e3, e4))
            if power:
                spans.append((Fraction(1), Fraction(1), Fraction(0), u * b3 / 2))
            for v_lo, v_hi, e3, e4 in spans:
                eps = ((1 - e4) / (1 + e3) - 1, (1 + e4) / (1 - e3) - 1)
                down, up = rounding_spread(v_lo * (1 + eps[0]), v_hi * (1 + eps[1]))
                g = (1 + eps[0] + down / v_lo, 1 + eps[1] + up / v_lo)
                low = min(low, g[0] * (1 - u) / (1 + e1) - 1)
                high = max(high, g[1] * (1 + u) / (1 - e1) - 1)
    return Box.of(low).hull(Box.of(high))


def approximation_bound(series):
    """A function of a piece [a, b] of |t|: a bound of |t P(t^2) - atan t| there."""
    # Near 0, atan t / t = sum (-1)^k z^k / (2k + 1), whose terms fall for z < 1: past the last
    # coefficient, the rest is at most z^22 / 45. Further out, where the fit departs from that
    # series, Sollya's certified supremum.
    gaps = [Fraction(c) - Fraction((-1) ** k, 2 * k + 1) for k, c in enumerate(series)]

    gaps = [Box.of(abs(g)).hi for g in gaps]  # rounded up, as every operation here

    def near_zero(b):
        b = Box.of(b).hi
        z = b * b
        return b * (sum(g * z**k for k, g in enumerate(gaps)) + z ** len(series) / 45)

    poly = " + ".join(f"({c.hex()})*x^{2 * k + 1}" for k, c in enumerate(series))
    top = 1 + Fraction(1, 2**50)
    cuts = [Fraction(1, 32), Fraction(1, 16), Fraction(1, 8), Fraction(1, 4), Fraction(1, 2),
            Fraction(3, 4), top]
    norms = [rigorous.supnorm(poly, "atan(x)", lo, hi, relative=False,
                              accuracy=Fraction(1, 2**6))
             for lo, hi in zip(cuts, cuts[1:])]

    def bound(a, b):
        if b <= cuts[0]:
            return near_zero(b)
        if b > top:
            raise rigorous.ProofError(f"t may reach {float(b)}, past the certified range")
        return max(n for lo, hi, n in zip(cuts, cuts[1:], norms) if b > lo and a < hi)

    return bound


def pieces(theta):
    """Pieces [a, b] covering every computed |t| from 2^-512 to just past 1, as Fractions. A piece
    holds doubles of one binade, so that its largest rounding error is that of its binade."""
    # |t| is at most 1 (t = n/d with |n| <= d), so the computed one at most 1 + theta rounded.
    top = nearest(1 + theta.hi)
    if top > 1 + mpfr(3) * 2**-52:
        raise rigorous.ProofError("the quotient may pass 1 by more than three units")
    for k in range(4):
        yield 1 + Fraction(k, 2**52), 1 + Fraction(k, 2**52)  # each double at or above 1
    for k in range(1, 513):
        count = 1024 if k == 1 else 256 if k <= 3 else 32 if k <= 10 else 8 if k <= 60 else 2
        low = Fraction(1, 2**k)
        for i in range(count):
            high = low * (1 + Fraction(i + 1, count))
            yield low * (1 + Fraction(i, count)), high - (i + 1 == count) * low * U


def prove():
    with gmpy2.local_context(gmpy2.context(), precision=BITS, round=gmpy2.RoundUp):
        return _prove()


def _prove():
    series = coefficients()
    with gmpy2.local_context(gmpy2.context(), precision=BITS, round=gmpy2.RoundDown):
        pi_low = gmpy2.const_pi()
    pi = Box(pi_low, gmpy2.const_pi())
    pi_double = nearest(gmpy2.const_pi())
    if float(pi_double).hex() != "0x1.921fb54442d18p+1":
        raise rigorous.ProofError("pi does not round to the double of the kernel")
    half_pi = Box(pi.lo / 2, pi.hi / 2)
    half_pi_double = Value.constant(pi_double / 2)
    check_normal_throughout()
    theta = reciprocal_error()
    approximation = approximation_bound(series)
    one = Box.of(1)

    worst = {}
    for a, b in pieces(theta):
        piece = Box.of(a).hull(Box.of(b))
        t_hat = Value(piece, piece, Error())
        m = series_at(t_hat, series)
        off = Box.of(approximation(a, b))
        approximated = Box(-off.hi, off.hi)  # t P(t^2) - atan t, t the computed

        # Where the exact quotient can be, and what the computed one is off it in atan.
        h = half_ulp(piece.magnitude())
        rounding = Box(-h, h)
        quotient = (piece - rounding) * (one + theta).reciprocal()
        shift = (piece * theta + rounding) * (one + theta).reciprocal()  # computed less exact
        both = piece.hull(quotient)
        size = Box(both.least_magnitude(), both.magnitude())
        slope = (one + size * size).reciprocal()  # atan' between the two
        moved = shift * slope  # atan(computed t) - atan(exact t)
        angle = quotient.atan()  # atan of the exact quotient, for the flat branch

        for steep in (False, True):
            if steep:
                r = add(-m, half_pi_double)
                err = r.error.box() + (half_pi_double.exact - half_pi) + (-approximated) + (-moved)
                true = half_pi + (-angle)
            else:
                r = m
                err = m.error.box() + approximated + moved
                true = angle
            for negative_x in (False, True):
                if negative_x:
                    before = Box(pi_double) - r.computed
                    h_last = half_ulp(before.magnitude())
                    total = (Box(pi_double) - pi) + (-err) + Box(-h_last, h_last)
                    result = pi + (-true)
                else:
                    total, result = err, true
                ulps = total.magnitude() / ulp_of_least(result.least_magnitude())
                branch = ("steep" if steep else "flat", "x < 0" if negative_x else "x > 0")
                if branch not in worst or ulps > worst[branch][0]:
                    worst[branch] = (ulps, a, b)

    # As a Fraction of Python integers, which every consumer of the figure takes.
    n, d = max([X87_PATH] + [rigorous.exact(w[0]) for w in worst.values()]).as_integer_ratio()
    figure = Fraction(int(n), int(d))
    (steep, sign), (ulps, a, b) = max(worst.items(), key=lambda item: item[1][0])
    units = float(theta.magnitude() / U)
    where = (f"{steep} branch, {sign}, |t| in [{float(a):.4f}, {float(b):.4f}]: the shared "
             f"reciprocal ({units:.2f} units of 2^-53), the series' roundings, pi/2; by branch: "
             + ", ".join(f"{s} {x} {float(w[0]):.2f}" for (s, x), w in sorted(worst.items())))
    return {name: rigorous.Bound(figure=figure, outside=None, where=where) for name in EXPORTS}
