"""The error of the low-accuracy single-precision complex exponential, in ulps of each part.

Each part of e^(x + iy) is the product F E, rounded once, of two single-precision factors: E for
e^x and F for cos y or sin y, which is sp ~ sin(rho) or cp ~ cos(rho) of the remainder
rho ~ y - k pi/2, with the sign and the exchange that the quadrant k asks for. With
F = f (1 + alpha) and E = e^x (1 + beta), the product is T (1 + gamma) for the true part T = f e^x
and gamma = (1 + alpha)(1 + beta) - 1. |T| stays below 2^24 of its own ulps, and rounding the
product costs half an ulp, or a whole one where T (1 + gamma) crosses into the binade above, where
the numbers lie two ulps of T apart: every part is within 1 + 2^24 |gamma| ulps. Subnormal parts
are counted in ulps of the least normal number, which changes nothing of this count.

|beta| is bounded over every single-precision x of the fast range, for each row j of the table of
2^(j/128) and eight pieces of the remainder r = x - m ln2/128: the multiples of the head of ln2/128
are exact, and so is x less such a multiple, on the grid of x; what the two parts miss of ln2/128
and the two roundings of r make a shift of r that enters e^r exactly; the quadratic's error is that
of (1 + r + r^2/2) e^-r, which falls with r, so its ends bound it.

|alpha| is bounded over every y, piece by piece of rho* = y - k pi/2 (each binade in `PIECES`
parts, so that half an ulp is measured against the least value of its piece): the multiples of
the first three parts of pi/2 and the first two differences are exact on the grid of y, the third
is exact below 2^-10, and the fourth part enters only the sine's leading term, whose last
subtraction rounds by no more than that part's multiple. The polynomials'
own errors are certified by Sollya over the binades of rho that each piece meets; the argument
z = rho3^2 differs from rho*^2 by the fourth part's multiple and by the rounding of rho3, which
moves the sine's leading term the other way. Every rounding is bounded by half an ulp of the
largest value it may take, or, where every value of its piece rounds to the same number, by the
distance to that number. The remainders within 2^-24 of a multiple of pi/2 (a few thousand y) are
computed one by one: there the relative error of rho is the part of k pi/2 that the four parts of
pi/2 miss, over rho itself. Negative y mirror positive y in every step.

Elements outside the fast range (and those with a zero, a NaN or an infinity) go through the
extended-precision scalar exponential: each part is the product M C, rounded to 64 bits, of the
routine's e^x and its cos y or sin y, then rounded to double and to single; where x or y is zero,
the routine rounds e^x, cos y or sin y to double by itself, with nothing to multiply. `_extended`
bounds the relative errors of M and C at every single argument from those routines' own steps. The
reduction of y by pi/4, which is where they could grow, stays within a few units of 2^-64 of
y - n pi/4: each step before the cancellation is exact, and a single y lies no nearer to a multiple
of pi/2 than about 2^-30. The double is then D = T (1 + gamma) with gamma of about 2^-53, and
rounding it to single costs half an ulp of T: where D crosses into the binade above T, it lies
within 2^24 gamma < 1/2 of T's ulps of that binade's first number, which is then the nearest
single, and no further from T than D is. Every part is within 1/2 + 2^24 gamma ulps. That also holds
for the parts that the double rounds below 2^-1022: there T lies far below half the least subnormal
single, and so does the double, which rounds to zero. A part is rounded to infinity only if
T (1 + gamma) reaches 2^128 (1 - 2^-25); gamma < 2^-25 then puts T above the largest single, where
the judge takes infinity for the first power of two beyond it. Where |x| >= 2^11 the routine gives
e^x as 0 or infinity, times the rounded cosine and sine of y, whose relative errors far below 1 keep
their signs and keep them from 0: every such part is a zero or an infinity, and the true one lies
below 2^-2900 or above 2^2900.
"""

import re
from fractions import Fraction
from pathlib import Path

import gmpy2
from gmpy2 import mpfr

from . import _extended, rigorous
from .rigorous import Interval, ProofError

EXPORTS = ("Exp_32fc_A21",)

ROOT = Path(__file__).resolve().parents[2]
PIECES = 128  # parts of each binade of the remainder
NEAR = Fraction(1, 2**24)  # remainders below this are taken one y at a time
U = Fraction(1, 2**24)

F32 = gmpy2.context(precision=24, emin=-148, emax=128, subnormalize=True)
HIGH = gmpy2.context(precision=320)


# The kernel's constants, read from its sources so that the proof follows them.


def _literals(path, name):
    text = (ROOT / path).read_text()
    match = re.search(name + r"\s*(?:\[\])?\s*=\s*\{?([^;]*?)\}?;", text, re.DOTALL)
    if not match:
        raise ProofError(f"{name} is not in {path}")
    values = []
    for item in re.findall(r"-?0x[0-9a-fA-F.]+p-?\d+|-?\d+\.?\d*(?=F|,|\s|$)", match[1]):
        values.append(Fraction(float.fromhex(item) if "0x" in item else float(item)))
    return values


def constants():
    c = {}
    c["real_bound"] = _literals("complex_elem/exp_f32.cpp", r"Flt32 real_bound")[0]
    c["imaginary_bound"] = _literals("complex_elem/exp_f32.cpp", r"Flt32 imaginary_bound")[0]
    step = _literals("numeric/exp_step.h", r"ExpStep<Flt32> ln2_by_128_f32")
    c["k"], c["inverse"], c["head"], c["tail"] = step
    c["pi_parts"] = _literals("numeric/pi.h", r"Flt32 half_pi_in_4_f32")
    c["sine"] = _literals("numeric/quadrant.h", r"Flt32 sine_series_f32")
    c["cosine"] = _literals("numeric/quadrant.h", r"Flt32 cosine_series_f32")
    # 2 / pi as the kernel forms it: the single-precision 1/pi, doubled.
    with gmpy2.local_context(HIGH):
        c["inverse_half_pi"] = 2 * _f32(1 / gmpy2.const_pi())
    if c["k"] != 7 or len(c["pi_parts"]) != 4 or len(c["sine"]) != 4 or len(c["cosine"]) != 5:
        raise ProofError("the kernel's constants are not those that this proof follows")
    return c


# Single precision, exactly.


def _q(x):
    q = rigorous.exact(x)
    return Fraction(int(q.numerator), int(q.denominator))


def _f32(x):
    """x (a Fraction or an mpfr) rounded to the nearest single, as a Fraction."""
    with gmpy2.local_context(F32):
        v = mpfr(x) if not isinstance(x, Fraction) else gmpy2.mpq(x.numerator, x.denominator)
        return _q(mpfr(v))


def _rn(x):
    """Round-to-nearest single of an exact rational x (one rounding)."""
    with gmpy2.local_context(F32):
        v = gmpy2.mpq(x.numerator, x.denominator)
        return _q(mpfr(v))


def ulp(x):
    """One ulp of a single at the magnitude x (an exact rational)."""
    x = abs(x)
    if x == 0:
        return Fraction(1, 2**149)
    return Fraction(2) ** max(rigorous.floor_log2(x) - 23, -149)


# Intervals of exact rationals for the roundings; mpfr Intervals where functions enter.


class Q:
    """A closed interval of rationals."""

    __slots__ = ("lo", "hi")

    def __init__(self, lo, hi=None):
        self.lo, self.hi = lo, (lo if hi is None else hi)

    def __add__(self, o):
        o = o if isinstance(o, Q) else Q(o)
        return Q(self.lo + o.lo, self.hi + o.hi)

    __radd__ = __add__

    def __neg__(self):
        return Q(-self.hi, -self.lo)

    def __sub__(self, o):
        return self + -(o if isinstance(o, Q) else Q(o))

    def __rsub__(self, o):
        return Q(o) - self

    def __mul__(self, o):
        o = o if isinstance(o, Q) else Q(o)
        p = (self.lo * o.lo, self.lo * o.hi, self.hi * o.lo, self.hi * o.hi)
        return Q(min(p), max(p))

    __rmul__ = __mul__

    def square(self):
        m = max(abs(self.lo), abs(self.hi))
        n = 0 if self.lo <= 0 <= self.hi else min(abs(self.lo), abs(self.hi))
        return Q(n * n, m * m)

    def mag(self):
        return max(abs(self.lo), abs(self.hi))

    def mig(self):
        return 0 if self.lo <= 0 <= self.hi else min(abs(self.lo), abs(self.hi))

    def pm(e):
        return Q(-e, e)


def rounded(v):
    """The single-precision rounding of every value in v: (an interval holding the rounded values,
    a bound of the rounding error)."""
    a, b = _rn(v.lo), _rn(v.hi)
    if a == b:
        return Q(a), max(abs(v.lo - a), abs(v.hi - a))
    return Q(a, b), ulp(v.mag()) / 2


def relative_rounding(v):
    """A bound of |RN(p) / p - 1| over the p of v (an interval away from 0): half an ulp against
    the least value of each binade that v meets."""
    if v.lo <= 0 <= v.hi:
        raise ProofError("a relative rounding of an interval that holds 0")
    a, b = v.mig(), v.mag()
    _, e = rounded(v)
    if _rn(a) == _rn(b):
        return e / a
    worst, low = Fraction(0), a
    while low < b:
        edge = Fraction(2) ** (rigorous.floor_log2(low) + 1)
        worst = max(worst, ulp(low) / 2 / low)
        low = edge
    return worst


def horner(z, coefficients):
    """The kernel's Horner evaluation at every z of an interval of singles: (an interval holding
    the results, a bound of their distance to the exact polynomial at the same z)."""
    acc, err = Q(coefficients[-1]), Fraction(0)
    for c in reversed(coefficients[:-1]):
        acc, e1 = rounded(acc * z)
        err = err * z.mag() + e1
        acc, e2 = rounded(acc + c)
        err += e2
    return acc, err


def _down(f, x):
    with gmpy2.local_context(gmpy2.context(), precision=rigorous.PRECISION, round=gmpy2.RoundDown):
        return f(mpfr(x.numerator) / x.denominator) if isinstance(x, Fraction) else f(x)


def _up(f, x):
    with gmpy2.local_context(gmpy2.context(), precision=rigorous.PRECISION, round=gmpy2.RoundUp):
        return f(mpfr(x.numerator) / x.denominator) if isinstance(x, Fraction) else f(x)


def qi(iv):
    """An mpfr Interval as a Q."""
    return Q(_q(iv.lo), _q(iv.hi))


# The factor e^x.


def exp_factor(c):
    """An upper bound of |E / e^x - 1| over every x of the fast range, and the worst row."""
    from tables import real_explog

    table = [(_q(h), _q(r)) for h, r in real_explog.exp2_head_ratio_128_f32()]
    if len(table) != 128:
        raise ProofError("the table of 2^(j/128) has not 128 rows")
    inv, head, tail, bound = c["inverse"], c["head"], c["tail"], c["real_bound"]
    shifter = Fraction(3, 2) * 2**23

    def m_of(x):
        return int(_rn(_rn(x * inv) + shifter) - shifter)

    m_top = max(abs(m_of(bound)), abs(m_of(-bound)))
    ln2 = Interval(2).log()
    ln2_128 = qi(ln2 * Fraction(1, 128))
    step_inv = qi(Interval(128) / ln2)
    # |x 128/ln2 - m| <= 1/2 + half an ulp of the product + x |inverse - 128/ln2|
    t_top = bound * inv
    nu = Fraction(1, 2) + ulp(t_top) / 2 + bound * (step_inv - inv).mag()
    r_top = nu * ln2_128.hi
    # n times the head is exact: n has at most 15 bits, the head few enough.
    if rigorous.significant_bits(head) + (m_top + 1).bit_length() > 24:
        raise ProofError("the multiples of the head of ln2/128 are not exact")
    d = ln2_128 - head - tail  # what the two parts miss of ln2/128
    e1 = ulp(m_top * abs(tail)) / 2
    r_mag = r_top + m_top * d.mag() + e1
    e2 = ulp(r_mag) / 2
    delta = m_top * d.mag() + e1 + e2  # |r - r*|, r* = x - m ln2/128 exactly
    # x - n head is exact: a multiple of the ulp of x, and below 2^(e+1) where 2^e <= |x| < 2^(e+1).
    head_grid = Fraction(1, head.denominator)
    for e in range(-149, 7):
        top = min(Fraction(2) ** (e + 1), bound)
        n = max(abs(m_of(top)), abs(m_of(-top)))
        if n == 0:
            continue
        if ulp(Fraction(2) ** e) > head_grid:
            raise ProofError("the multiples of the head of ln2/128 fall off the grid of x")
        if r_top + n * (ln2_128 - head).mag() >= Fraction(2) ** (e + 1):
            raise ProofError(f"x - n ln2/128 may be inexact for 2^{e} <= |x|")

    worst, worst_row, least_v = Fraction(0), None, None
    for j, (hi, lo) in enumerate(table):
        power = Interval(j) / 128 * ln2
        power = power.exp()
        tau = qi(power / Interval(hi * (1 + lo)) - 1)  # 2^(j/128) = hi (1 + lo)(1 + tau)
        cuts = [-r_top + (2 * r_top) * i / 8 for i in range(9)]
        if j == 0:
            cuts = sorted(set(cuts + [Fraction(0)]))
        for lo_r, hi_r in zip(cuts, cuts[1:]):
            rs = Q(lo_r, hi_r)
            r = rs + Q.pm(delta)
            rr, e_rr = rounded(r.square())
            b, e_b2 = rounded(rr * Fraction(1, 2))
            e_b = e_rr / 2 + e_b2
            a, e_a = rounded(r + lo)
            cc, e_c = rounded(b + a)
            ch, e_ch = rounded(cc * hi)
            v, e_v = rounded(ch + hi)
            err = hi * (e_a + e_b + e_c) + e_ch + e_v
            # v / (2^(j/128) e^r*) = [h(r*) + e^-r* (d (1 + r*) + d^2/2 + lo + err/hi)]
            #                          / ((1 + lo)(1 + tau)),  h(r) = (1 + r + r^2/2) e^-r falling.
            h_ends = [
                Interval(1 + t + t * t / 2) * (-Interval(t)).exp() for t in (lo_r, hi_r)
            ]
            h = qi(h_ends[0].hull(h_ends[1]))
            em = qi((-Interval(lo_r)).exp().hull((-Interval(hi_r)).exp()))
            dd = Q.pm(delta)
            num = (h - 1) + lo * (em - 1) + em * (dd * (1 + rs) + dd.square() * Fraction(1, 2)
                                                  + Q.pm(err / hi)) - tau * (1 + lo)
            den = (1 + lo) * (1 + tau)
            if den.lo <= 0:
                raise ProofError("the table row is not near 2^(j/128)")
            rel = max(abs(num.lo), abs(num.hi)) / den.lo
            if rel > worst:
                worst, worst_row = rel, j
            least_v = v.lo if least_v is None else min(least_v, v.lo)
    return worst, worst_row, least_v


# The factor cos y or sin y.


def trig_factor(c):
    """Upper bounds of |F / f - 1| for the sine's and the cosine's polynomial over every y of the
    fast range, with what decides them."""
    p1, p2, p3, p4 = c["pi_parts"]
    sine, cosine = c["sine"], c["cosine"]
    inv, bound = c["inverse_half_pi"], c["imaginary_bound"]
    shifter = Fraction(3, 2) * 2**23
    pi = rigorous.pi()
    half_pi = pi * Fraction(1, 2)
    hp = qi(half_pi)

    def k_of(y):
        return int(_rn(_rn(y * inv) + shifter) - shifter)

    k_top = k_of(bound)
    # |y 2/pi - k| <= 1/2 + half an ulp of the product + y |inverse - 2/pi|
    two_by_pi = qi(Interval(2) / pi)
    nu = Fraction(1, 2) + ulp(bound * inv) / 2 + bound * (two_by_pi - inv).mag()
    rho_top = nu * hp.hi

    # k p1, k p2, k p3 are exact, and so are y - k p1 and its difference with k p2.
    for p in (p1, p2, p3):
        if rigorous.significant_bits(p) + k_top.bit_length() > 24:
            raise ProofError("a multiple of the first three parts of pi/2 is not exact")
    grid2 = Fraction(1, max(p1.denominator, p2.denominator))
    grid3 = Fraction(1, max(grid2.denominator, p3.denominator))
    for e in range(-1, 14):
        lo_y, hi_y = Fraction(2) ** e, min(Fraction(2) ** (e + 1), bound)
        if lo_y > bound:
            break
        kk = k_of(hi_y)
        if kk == 0:
            continue
        gy = ulp(lo_y)
        g1 = min(gy, Fraction(1, p1.denominator))
        if rho_top + kk * abs(hp.hi - p1) >= 2**24 * g1 or gy > Fraction(1, p1.denominator):
            raise ProofError(f"y - k p1 may be inexact for 2^{e} <= y")
        g2 = min(gy, grid2)
        if rho_top + kk * max(abs(hp.hi - p1 - p2), abs(hp.lo - p1 - p2)) >= 2**24 * g2:
            raise ProofError(f"y - k p1 - k p2 may be inexact for 2^{e} <= y")
        if min(gy, grid3) != grid3:
            raise ProofError("the remainder after three parts falls off its grid")
    if k_of(Fraction(1, 2)) != 0:
        raise ProofError("some y below 1/2 leaves quadrant 0")
    exact_three = 2**24 * grid3  # below this, y - k (p1 + p2 + p3) is a single

    # For k >= 1: rho3 = rho* + kappa_k + e3, rho = rho* + c_k + e3 + e5.
    miss3 = hp - p1 - p2 - p3
    miss4 = hp - p1 - p2 - p3 - p4
    if miss3.lo <= 0:
        raise ProofError("the first three parts of pi/2 do not fall short of it")
    kappa = Q(miss3.lo, k_top * miss3.hi)
    kp4 = Q(_rn(p4), _rn(k_top * p4))
    c_top = k_top * miss4.mag() + ulp(k_top * p4) / 2
    c_all = Q.pm(c_top)

    cases = []
    top_binade = rigorous.floor_log2(rho_top)
    for e in range(-24, top_binade + 1):
        for i in range(PIECES):
            lo_p = Fraction(2) ** e * (1 + Fraction(i, PIECES))
            hi_p = Fraction(2) ** e * (1 + Fraction(i + 1, PIECES))
            if lo_p >= rho_top:
                break
            cases.append((lo_p, min(hi_p, rho_top)))
    if cases[0][0] != NEAR:
        raise ProofError("the pieces do not start where the remainders taken one by one end")

    sine_worst, cosine_worst = (Fraction(0), None), (Fraction(0), None)
    polynomials = {
        "sin": " + ".join(f"({v.numerator}/{v.denominator}) * x^{2 * n + 1}"
                          for n, v in enumerate(sine)),
        "cos": " + ".join(f"({v.numerator}/{v.denominator}) * x^{2 * n}"
                          for n, v in enumerate(cosine)),
    }
    certified = {}
    r_cap = rho_top + Fraction(1, 2**20)

    def approximation(kind, z):
        """The relative error of x S(x^2) against sin x, or of C(x^2) against cos x, for the x
        whose squares z holds: certified by Sollya over the binades of x that hold them."""
        e = -26 if z.lo < Fraction(1, 2**52) else rigorous.floor_log2(z.lo) // 2
        lo = 0 if e == -26 else Fraction(2) ** e
        hi = Fraction(2) ** (e + 1)
        while z.hi > hi * hi:
            hi *= 2
        hi = min(hi, r_cap)
        if z.hi > hi * hi or (lo * lo > z.lo):
            raise ProofError("the polynomials' argument leaves the interval they are certified on")
        key = (kind, lo, hi)
        if key not in certified:
            certified[key] = rigorous.supnorm(polynomials[kind], f"{kind}(x)", lo, hi)
        return certified[key]

    def sin_over(x):  # sin(x)/x at x > 0, downward; it falls on (0, pi)
        with gmpy2.local_context(gmpy2.context(), precision=200, round=gmpy2.RoundDown):
            s = gmpy2.sin(mpfr(x.numerator) / x.denominator)
        return _q(s) / x - Fraction(1, 2**190)

    def cos_at(x):  # cos(x), downward; it falls on (0, pi)
        with gmpy2.local_context(gmpy2.context(), precision=200, round=gmpy2.RoundUp):
            t = mpfr(x.numerator) / x.denominator
        with gmpy2.local_context(gmpy2.context(), precision=200, round=gmpy2.RoundDown):
            s = gmpy2.cos(t)
        return _q(s) - Fraction(1, 2**190)

    def sin_bound(x, mode):  # sin(x) for 0 <= x < pi/2, rounded the given way
        with gmpy2.local_context(gmpy2.context(), precision=200, round=mode):
            s = gmpy2.sin(mpfr(x.numerator) / x.denominator)
        return _q(s)

    def reciprocal(v):
        if v.lo <= 0 <= v.hi:
            raise ProofError("a reciprocal of an interval that holds 0")
        return Q(Fraction(1) / v.hi, Fraction(1) / v.lo)

    for quadrant_zero in (False, True):
        for sign in (1, -1):
            for lo_p, hi_p in cases + [(Fraction(0), NEAR)]:
                near = lo_p == 0
                rs = Q(lo_p, hi_p) if sign > 0 else Q(-hi_p, -lo_p)
                if quadrant_zero:
                    if sign < 0:
                        continue  # y -> -y mirrors every step where k = 0
                    # y - 0 pi/2 is y itself, and so is every step of the reduction
                    rho3, e3, rho, e5, kap, cc = rs, Fraction(0), rs, Fraction(0), Q(0), Q(0)
                else:
                    f3 = rs + kappa
                    if f3.mag() < exact_three:
                        rho3, e3 = f3, Fraction(0)
                    else:
                        rho3, e3 = rounded(f3)
                    rho, e5 = rounded(rho3 - kp4)
                    # rho3 itself is a single at the distance RN(k p4) from rho3 - RN(k p4)
                    e5 = min(e5, kp4.hi)
                    kap, cc = kappa, c_all
                shift = kap + Q.pm(e3)  # rho3 - rho*
                z, e_z = rounded(rho3.square())
                # z - rho*^2 = ez + (kappa + e3)(2 rho* + kappa + e3)
                dz = e_z + shift.mag() * (rs * 2 + shift).mag()
                u_top = rs.mag()
                # cosine: cp = C(z) (1 + eval)(1 + app); |C(z) - cos rho*| <= |z - rho*^2| / 2,
                # since C(w) = cos(sqrt w) has the alternating series of falling terms
                # -1/2 + w/12 - ... for its derivative.
                cp, e_c = horner(z, cosine)
                poly_c = cp.lo - e_c
                alpha_c = (
                    (1 + e_c / poly_c) * (1 + approximation("cos", z))
                    * (1 + dz / 2 / cos_at(u_top)) - 1
                )
                if alpha_c > cosine_worst[0]:
                    cosine_worst = (alpha_c, (quadrant_zero, sign, lo_p, hi_p))
                if near and not quadrant_zero:
                    continue  # these remainders are taken one y at a time
                # sine: sp = rho S(z) (1 + eval)(1 + app)(1 + mul), and against sin rho* =
                # rho* S(rho*^2): (rho / rho*)(S(z) / S(rho*^2)) = (1 + B)(1 + A) with
                # B = (c + e3 + e5) / rho* and A = S'(w)(z - rho*^2) / S(rho*^2), where
                # S'(w) = -1/6 + w/60 - ... lies in [-1/6, -1/6 + w/60]. The e3 of rho3 enters both,
                # with opposite signs: its coefficient is 1/rho* + S'(w)(2 rho* + kappa + e3)/S.
                s_c, e_s = horner(z, sine)
                poly_s = s_c.lo - e_s
                s_ratio = Q(-Fraction(1, 6), -Fraction(1, 6) + max(z.hi, u_top**2) / 60)
                s_ratio = s_ratio * reciprocal(Q(sin_over(u_top), 1) if u_top else Q(1))
                if near:
                    # k = 0, |y| < 2^-24: rho = y exactly, and so is the product where S rounds to 1
                    if s_c.lo != 1 or s_c.hi != 1:
                        raise ProofError("the sine's polynomial does not round to 1 for tiny y")
                    b_part, third, b_mag = Q(0), Q(0), Fraction(0)
                    a_part = s_ratio * Q.pm(e_z)
                else:
                    inv_r = reciprocal(rs)
                    b_part = (cc + Q.pm(e5)) * inv_r
                    a_part = s_ratio * (Q.pm(e_z) + kap * (rs * 2 + shift))
                    third = Q.pm(e3) * (inv_r + s_ratio * (rs * 2 + shift))
                    b_mag = (b_part + Q.pm(e3) * inv_r).mag()
                a_mag = (a_part + Q.pm(e3) * (s_ratio * (rs * 2 + shift))).mag()
                joint = (a_part + b_part + third).mag() + a_mag * b_mag
                before = (1 + e_s / poly_s) * (1 + approximation("sin", z)) * (1 + joint) - 1
                if near:
                    e_mul_rel = Fraction(0)
                else:
                    # The exact product S rho is sin rho* (1 + before), and sin is monotone here.
                    e_mul_rel = relative_rounding(
                        Q(sin_bound(lo_p, gmpy2.RoundDown) * (1 - before),
                          sin_bound(hi_p, gmpy2.RoundUp) * (1 + before)))
                alpha_s = (1 + before) * (1 + e_mul_rel) - 1
                if alpha_s > sine_worst[0]:
                    sine_worst = (alpha_s, (quadrant_zero, sign, lo_p, hi_p))

    # The remainders within 2^-24 of k pi/2, k >= 1, one y at a time.
    near_worst = (Fraction(0), None)
    with gmpy2.local_context(HIGH):
        hpi = gmpy2.const_pi() / 2
        for k in range(1, k_top + 1):
            centre = k * hpi
            y = _rn(_q(centre) - 2 * NEAR)
            while y <= _q(centre) + 2 * NEAR and y <= bound:
                if k_of(y) == k:
                    rho = mpfr(gmpy2.mpq(y.numerator, y.denominator)) - centre
                    alpha = abs(_sine_part(y, k, c) / gmpy2.sin(rho) - 1)
                    alpha = _q(alpha) + Fraction(1, 2**250)
                    if alpha > near_worst[0]:
                        near_worst = (alpha, y)
                y = _next_up(y)
    return sine_worst, cosine_worst, near_worst


def _next_up(y):
    with gmpy2.local_context(F32):
        return _q(gmpy2.next_above(mpfr(gmpy2.mpq(y.numerator, y.denominator))))


def _sine_part(y, k, c):
    """The kernel's sp for the single y of quadrant k, exactly."""
    p1, p2, p3, p4 = c["pi_parts"]
    r3 = y
    for p in (p1, p2, p3):
        r3 = _rn(r3 - _rn(k * p))
    z = _rn(r3 * r3)
    acc = c["sine"][-1]
    for co in reversed(c["sine"][:-1]):
        acc = _rn(_rn(acc * z) + co)
    rho = _rn(r3 - _rn(k * p4))
    v = _rn(acc * rho)
    return mpfr(v.numerator) / v.denominator


def fallback():
    """The parts of the scalar routine, RN64(M C) = T (1 + e), rounded to double, D = T (1 + gamma)
    with gamma = (1 + e)(1 + 2^-53) - 1, and then to single: within 1/2 + 2^24 gamma ulps."""
    from tables import complex_ext

    beta, beta_detail = _extended.expl(complex_ext)
    alpha, alpha_one, alpha_detail = _extended.sincosl(complex_ext)
    # A zero x or y takes the routines of one function, and |x| >= 2^11 their signs.
    alpha = max(alpha, alpha_one)
    if alpha >= 1:
        raise ProofError("the sine or the cosine may lose its sign")
    product = (1 + beta) * (1 + alpha) * (1 + _extended.U) - 1
    gamma = (1 + product) * (1 + Fraction(1, 2**53)) - 1
    if gamma >= Fraction(1, 2**25):  # which also keeps 2^24 gamma below 1/2
        raise ProofError("a part below the largest single may round to infinity")
    e, r_min = alpha_detail["nearest"]
    FALLBACK_DETAIL[:] = [
        f"fallback: e^x {float(beta):.3g}, cos y and sin y {float(alpha):.3g} relative (reduction "
        f"{float(alpha_detail['reduction']):.3g}; y - k pi/2 >= {float(r_min):.3g} for 2^{e} <= y)"
    ]
    return _extended.ceiling(Fraction(1, 2) + gamma / U, 64)


def prove():
    c = constants()
    beta, beta_row, least_v = exp_factor(c)
    sine_w, cosine_w, near_w = trig_factor(c)
    alpha = max(sine_w[0], cosine_w[0], near_w[0])
    gamma = (1 + alpha) * (1 + beta) - 1
    figure = 1 + gamma / U
    # Where the scale of e^x is 2^-126 and the significand falls below 1, E is subnormal and
    # rounds once more, by half of 2^-149; there every part lies below 2^-126 (2^23 units at most).
    if least_v < 1:
        figure = max(figure, Fraction(1, 2) + Fraction(1, 2) * (1 + alpha) + gamma / U / 2)
    figure_fallback = fallback()
    figure = max(figure, figure_fallback)
    detail = (
        f"sine {float(sine_w[0] / U):.3f} u at {sine_w[1]}, cosine {float(cosine_w[0] / U):.3f} u, "
        f"near k pi/2 {float(near_w[0] / U):.3f} u at y = {float(near_w[1]) if near_w[1] else 0}, "
        f"e^x {float(beta / U):.3f} u (row {beta_row}); "
        f"outside the fast range {float(figure_fallback):.10f} ulp: {FALLBACK_DETAIL[0]}"
    )
    DETAIL[:] = [detail]
    return {
        "Exp_32fc_A21": rigorous.Bound(
            figure=figure,
            outside=None,
            where="everywhere; y - k pi/2 just above a power of two, where the sine's leading term "
            "takes the last two roundings of the reduction and its own, and e^x's significand near 1",
        )
    }


DETAIL = []  # what decides the figure, for a reader who runs this module itself
FALLBACK_DETAIL = []

if __name__ == "__main__":
    print(float(prove()["Exp_32fc_A21"].figure), *DETAIL)
