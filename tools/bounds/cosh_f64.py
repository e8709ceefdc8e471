"""The error of cosh in low-accuracy double precision, over every argument.

With a = |x| = n ln2/128 + r, P = e^a0 / 2 and M = e^-a0 / 2 both come from the table of 2^(j/128)
as exact doubles, and

    cosh a ~ (P + M)(1 + c2 r^2 + c4 r^4) + (P - M)(r + c3 r^3),

where the polynomial 1 + r + c2 r^2 + c3 r^3 + c4 r^4 is a short fit of e^r. For a given n the
arithmetic is fixed but for r, so the domain splits by n: every n up to 30 * 128, where M still
moves the roundings of P + M and P - M, and beyond it one case per table row j, since there
P + M and P - M round to P and all else scales by 2^m (the path beyond the fast range works on
P / 8 and multiplies by 8, which is exact). Within a case the range of r splits where the true
result or the sum A below changes its binade, and into sixteenths besides.

The error of a case is D(r) + the roundings of the steps. D(r) = F(r) - cosh(a0 + r), with F the
formula in exact arithmetic on the doubles P, M, P + M and P - M as rounded, holds the fit, the
table and the rounding of P +- M with their signs; it is a polynomial in r up to a remainder
below 2^-90 of the result, and is bounded on a fine grid with its second derivative. The
roundings of the steps are bounded by the binades that their operands can reach in the piece.
The error of the reduction moves the true argument by at most rho, which costs rho sinh.
"""

import math
from fractions import Fraction

from .rigorous import Bound, Interval, ProofError, check_written, half_ulp_at_most, padded
from .rigorous import exact as exact_of

EXPORTS = ("Cosh_64f_A50",)

H = float.fromhex
INVERSE = H("0x1.71547652b82fep7")
STEP_HEAD, STEP_TAIL = H("0x1.62e42feep-8"), H("0x1.a39ef35793c76p-40")
C2, C3, C4 = H("0x1.ffffffffffeb0p-2"), H("0x1.55555b7bae976p-3"), H("0x1.55555c2a9c0fap-5")
FAST_BOUND, OVERFLOW_FROM = H("0x1.62331p9"), H("0x1.633ce8fb9f87ep9")
SHIFTER = 1.5 * 2**52
LARGEST = 1.7976931348623157e308

# Up to here P + M and P - M may differ from P; the cases beyond are one per row.
EACH_N_BELOW = 30 * 128
TERMS = 10  # of the series of cosh(a0 + r) that D keeps
GRID = 17  # points per piece
PIECES = 16

U = 2.0**-53


def _ulp_at_least(lower):
    """The ulp of a real number known to be at least `lower` (> 0) and below 2^1024."""
    lower = math.nextafter(lower, 0)
    return math.ldexp(1.0, math.frexp(lower)[1] - 53)


def _double_down(x):
    f = float(x)
    return f if f <= x else math.nextafter(f, -math.inf)


def _double_up(x):
    f = float(x)
    return f if f >= x else math.nextafter(f, math.inf)


def _table():
    from tables import real_explog

    fields = [int(f) for f in real_explog.exp2_fraction_128()]
    return [1 + math.ldexp(f, -52) for f in fields]


LN2 = Interval(2).log()


def _power(n):
    """2^(n/128) / 2, as an interval."""
    return (LN2 * Fraction(n, 128)).exp() * Fraction(1, 2)


def _factorials():
    out, f = [], 1
    for k in range(TERMS):
        out.append(Fraction(1, f))
        f *= k + 1
    return out


FACTORIALS = _factorials()


class Case:
    """The fixed numbers of one case: the doubles P, M (M only as it enters v and s), v = P + M and
    s = P - M as rounded, the true halves Pt, Mt (intervals), and what bounds the reduction."""

    def __init__(self, v, s, pt, mt, r_lo, r_hi, rho_fixed, label):
        self.v, self.s, self.pt, self.mt = v, s, pt, mt
        self.r_lo, self.r_hi, self.rho_fixed, self.label = r_lo, r_hi, rho_fixed, label
        # D(r) = sum d_k r^k + remainder, d_k = v Ev_k + s Os_k - (Pt + (-1)^k Mt) / k!
        even = {0: 1, 2: C2, 4: C4}
        odd = {1: 1, 3: C3}
        coefficients, slack = [], 0.0
        r_max = max(abs(r_lo), abs(r_hi))
        for k in range(TERMS):
            exact = Fraction(v) * Fraction(even.get(k, 0)) + Fraction(s) * Fraction(odd.get(k, 0))
            d = exact - (pt + (mt if k % 2 == 0 else -mt)) * FACTORIALS[k]
            mid = float(d.lo)
            coefficients.append(mid)
            radius = max(abs(exact_of(d.hi) - Fraction(mid)), abs(exact_of(d.lo) - Fraction(mid)))
            slack += _double_up(radius) * r_max**k
        self.coefficients = coefficients[::-1]
        # The series' remainder beyond r^(TERMS-1), and Horner's own rounding in doubles.
        whole = _double_up((pt + mt).hi)
        remainder = whole * r_max**TERMS * float(FACTORIALS[TERMS - 1]) / TERMS * 2
        absolute = sum(abs(c) * r_max ** (TERMS - 1 - i) for i, c in enumerate(self.coefficients))
        self.d_slack = padded(slack + remainder + 2 * TERMS * 1.01 * U * absolute + U * absolute)
        self.d_second = padded(
            sum(k * (k - 1) * abs(coefficients[k]) * r_max ** (k - 2) for k in range(2, TERMS))
            + whole * 2 * r_max ** (TERMS - 2)
        )

    def d(self, r):
        acc = 0.0
        for c in self.coefficients:
            acc = acc * r + c
        return acc

    def true_value(self, r_lo, r_hi):
        """cosh(a0 + r) over [r_lo, r_hi], as (lower, upper) doubles."""
        lo = self.pt * Interval(r_lo).exp() + self.mt * Interval(-r_hi).exp()
        hi = self.pt * Interval(r_hi).exp() + self.mt * Interval(-r_lo).exp()
        return _double_down(lo.lo), _double_up(hi.hi)

    def splits(self, rho):
        """The ends of the pieces of [r_lo, r_hi]."""
        points = {self.r_lo, self.r_hi, 0.0}
        width = (self.r_hi - self.r_lo) / PIECES
        points |= {self.r_lo + i * width for i in range(1, PIECES)}
        pt, mt = float(self.pt.lo), float(self.mt.lo)
        low, high = self.true_value(self.r_lo, self.r_hi)
        for k in range(math.frexp(low)[1], math.frexp(high)[1] + 1):
            # cosh(a0 + r) = 2^(k-1): Pt e^r + Mt e^-r = y
            y = math.ldexp(1.0, k - 1)
            if not low < y < high:
                continue
            e = (y + math.sqrt(max(y * y - 4 * pt * mt, 0))) / (2 * pt)
            star = math.log(e)
            points |= {star - 2 * rho, star + 2 * rho, star}
            if mt > 0:
                e = (y - math.sqrt(max(y * y - 4 * pt * mt, 0))) / (2 * pt)
                if e > 0:
                    star = math.log(e)
                    points |= {star - 2 * rho, star + 2 * rho, star}
        # A = v (1 + c2 r^2 + c4 r^4) passes 2^k
        v = self.v
        top = v * (1 + C2 * self.r_hi**2 * 1.01)
        power = math.ldexp(1.0, math.frexp(v)[1])
        if v < power <= top:
            y = power / v - 1
            star = math.sqrt((-C2 + math.sqrt(C2 * C2 + 4 * C4 * y)) / (2 * C4))
            points |= {star, -star, star * (1 + 2**-30), -star * (1 + 2**-30)}
        return sorted(p for p in points if self.r_lo <= p <= self.r_hi)

    def piece(self, r_lo, r_hi, rho):
        """The bound in ulps of the true result over r in [r_lo, r_hi]."""
        v, s = self.v, abs(self.s)
        r_max = max(abs(r_lo), abs(r_hi))
        r2_max = r_max * r_max
        # the roundings of the steps, each against its ideal value
        e_r2 = half_ulp_at_most(r2_max)
        lin = r_max * s
        e_lin = half_ulp_at_most(lin)
        e_q = C4 * e_r2 + half_ulp_at_most(C4 * (r2_max + e_r2))
        ev = C2 + C4 * r2_max
        e_ev = e_q + half_ulp_at_most(ev + e_q)
        t1 = ev * r2_max
        e_t1 = ev * e_r2 + r2_max * e_ev + e_ev * e_r2 + half_ulp_at_most((ev + e_ev) * (r2_max + e_r2))
        e_t2 = v * e_t1 + half_ulp_at_most(v * (t1 + e_t1))
        a_max = v + v * t1
        e_a = e_t2 + half_ulp_at_most(a_max + e_t2)
        o1 = C3 * r2_max
        e_o1 = C3 * e_r2 + half_ulp_at_most(C3 * (r2_max + e_r2))
        e_o2 = o1 * e_lin + lin * e_o1 + e_o1 * e_lin + half_ulp_at_most((o1 + e_o1) * (lin + e_lin))
        b_max = s * (r_max + C3 * r_max**3)
        e_b = e_o2 + e_lin + half_ulp_at_most(b_max + e_o2 + e_lin)
        # F = v Ev(r) + s Os(r) is positive, and Os rises with r
        f_max = v * (1 + C2 * r2_max + C4 * r2_max * r2_max) + s * (r_hi + C3 * r_hi**3)
        e_res = e_a + e_b + half_ulp_at_most(f_max + e_a + e_b)
        # D over the piece
        h = (r_hi - r_lo) / (GRID - 1)
        grid = [r_lo + i * h for i in range(GRID - 1)] + [r_hi]
        d_max = max(abs(self.d(r)) for r in grid)
        d_max += padded(h * h) / 8 * self.d_second + self.d_slack
        # the reduction's error, and the true result's binade
        low, high = self.true_value(r_lo - rho, r_hi + rho)
        moved = rho * high
        total = padded(d_max + e_res + moved + self.mt_far * 1.01)
        return total / _ulp_at_least(low)

    mt_far = 0.0

    def bound(self):
        worst, at = 0.0, None
        pieces = self.splits(self.rho_of(max(abs(self.r_lo), abs(self.r_hi))))
        for r_lo, r_hi in zip(pieces, pieces[1:]):
            rho = self.rho_of(max(abs(r_lo), abs(r_hi)))
            b = self.piece(r_lo, r_hi, rho)
            if b > worst:
                worst, at = b, (r_lo, r_hi)
        return worst, at

    def rho_of(self, r_max):
        return 0.0 if self.rho_fixed is None else padded(self.rho_fixed + half_ulp_at_most(r_max))


def _reduction():
    """The largest |r| and the fixed part of the reduction's error, over the whole range."""
    n_max = int((math.nextafter(OVERFLOW_FROM, 0) * INVERSE + SHIFTER) - SHIFTER)
    step = LN2 * Fraction(1, 128)
    inverse_error = abs(Interval(INVERSE) - 1 / step).magnitude()
    a_max = Interval(OVERFLOW_FROM)
    # |a 128/ln2 - n| <= 1/2 + a |inverse - 128/ln2| + half an ulp of a * inverse
    offset = Fraction(1, 2) + a_max * inverse_error + half_ulp_at_most(OVERFLOW_FROM * INVERSE)
    tail_rounding = half_ulp_at_most(n_max * STEP_TAIL)
    constant_error = abs(Interval(STEP_HEAD) + STEP_TAIL - step).magnitude() * n_max
    fixed = _double_up(Fraction(tail_rounding) + exact_of(constant_error))
    r_max = _double_up(exact_of((step * offset).hi) + Fraction(fixed) + Fraction(half_ulp_at_most(0.003)))
    return n_max, r_max, fixed


def _power_of_two(m, fraction):
    """The double whose exponent field is m + 1023 taken modulo 2^11 with the sign above it, and
    whose fraction field is `fraction`, as the kernel puts it together."""
    field = (m + 1023) & 0xFFF
    if field & 0x800 or field == 0x7FF:
        raise ProofError(f"2^{m} is put together as no finite number")
    if field == 0:
        return math.ldexp(fraction - 1, -1022)
    return math.ldexp(fraction, field - 1023)


def _overflow_margin(bound):
    """Beyond the largest argument the kernel answers inf; just below it, no result may overflow."""
    below = Interval(math.nextafter(OVERFLOW_FROM, 0))
    largest = (below.exp() + (-below).exp()) * Fraction(1, 2)
    ulp = 2.0**971
    if (Interval(LARGEST) - largest).lo < bound * ulp:
        raise ProofError("a result below the overflow bound may round to infinity")
    at = Interval(OVERFLOW_FROM)
    cosh_at = (at.exp() + (-at).exp()) * Fraction(1, 2)
    if cosh_at.lo < Fraction(LARGEST) + Fraction(ulp) / 2:
        raise ProofError("the overflow bound lies below the true overflow")


def cases():
    table = _table()
    n_max, r_max, fixed = _reduction()
    n_fast = int((math.nextafter(FAST_BOUND, 0) * INVERSE + SHIFTER) - SHIFTER)
    if n_fast >= 1022 * 128 + 1:
        raise ProofError("the fast range reaches where M has no exponent")
    for n in range(EACH_N_BELOW):
        m, j = n >> 7, n & 127
        p = _power_of_two(m - 1, table[j])
        m_ = (-n) >> 7
        q = _power_of_two(m_ - 1, table[(-n) & 127])
        r_lo = 0.0 if n == 0 else -r_max
        rho = None if n == 0 else fixed
        yield Case(p + q, p - q, _power(n), _power(-n), r_lo, r_max, rho, f"n = {n}")
    # Beyond, M is below a quarter of an ulp of P, so that v = s = P; scaled to m = 1.
    for n in range(EACH_N_BELOW, n_fast + 1):
        p = _power_of_two((n >> 7) - 1, table[n & 127])
        q = _power_of_two(((-n) >> 7) - 1, table[(-n) & 127])
        if p + q != p or p - q != p or q < 0:
            raise ProofError(f"M moves P + M or P - M at n = {n}")
    for j in range(128):
        p = table[j]
        case = Case(p, p, _power(j + 128), Interval(0), -r_max, r_max, fixed, f"j = {j}, m >= 30")
        case.mt_far = 2.0**-60 * 1.01  # Mt e^-r at the scale of P for m >= 30
        yield case


def prove():
    check_written(
        [INVERSE, STEP_HEAD, STEP_TAIL, C2, C3, C4, FAST_BOUND, OVERFLOW_FROM], "real_explog"
    )
    worst, where = 0.0, None
    for case in cases():
        b, at = case.bound()
        if b > worst:
            worst, where = b, (case.label, at)
    _overflow_margin(worst)
    figure = Fraction(_double_up(worst))
    return {
        "Cosh_64f_A50": Bound(
            figure=figure,
            where=f"worst at {where[0]}, r in [{where[1][0]:.6g}, {where[1][1]:.6g}]: "
            "fit of e^r, table, P + M and two sums",
        )
    }
