"""The error of Tan for doubles, in high and low accuracy.

Both vector paths reduce |x| = r + k pi/2 with k below 2^17 and return P(r)/Q(r) or Q(r)/P(r).
The error of a result y is at most half an ulp (its last rounding) plus |Y - y| / ulp(y), where Y
is what the kernel holds before it rounds; Y = y (1 + e) with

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
"""

from fractions import Fraction

import gmpy2
from gmpy2 import mpfr

from . import _large_reduction, rigorous
from .rigorous import Interval, ProofError
from .rigorous import pi as pi_interval
from .rigorous import downward as down
from .rigorous import exact as rational
from .rigorous import upward as up

EXPORTS = ("Tan_64f_A53", "Tan_64f_A50")

HIGH = 256


def h(text):
    return Fraction(float.fromhex(text))


# The kernels' constants, as the source writes them.
TWO_BY_PI = h("0x1.45f306dc9c883p-1")
LONG_PARTS = [h("0x1.921fb544p0"), h("0x1.0b4611a6p-34"), h("0x1.3198a2e037073p-69")]
FOUR_PARTS = [h("0x1.921fb4p0"), h("0x1.4442dp-24"), h("0x1.846988p-48"),
              h("0x1.8cc51701b839ap-72")]
P = [Fraction(1), h("-0x1.06b97bf03648ap-3"), h("0x1.6fc6fe2982a7bp-9"),
     h("-0x1.f637dea7c0b2cp-18")]
Q = [Fraction(1), h("-0x1.d8b2134d70767p-2"), h("0x1.7e7b68d9a55f3p-6"),
     h("-0x1.b525b10d0a168p-13")]

# Largest |x| of the vector paths (128000, and 128000.0625 with its last double in low accuracy),
# and so the largest multiple k.
FAST_END = Fraction(128000) + Fraction(1, 16)

DOUBLE = (Fraction(1, 2**53), Fraction(1, 2**1075))  # relative, and absolute for underflow
EXTENDED = (Fraction(1, 2**64), Fraction(0))  # no value here comes near the x87 underflow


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
        self.terms = terms or {}
        self.rest = Fraction(rest)

    def linear(self):
        return sum((mag(c) for c in self.terms.values()), Fraction(0))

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

def largest_remainder():
    """The largest |r| that the rounding to the nearest k leaves below FAST_END: |x 2/pi - k| is at
    most 1/2, plus half an ulp of the product x (2/pi) (below 2^17, so 2^-37), plus what the
    rounded 2/pi misses."""
    pi = pi_interval()
    miss = mag(Interval(TWO_BY_PI) - 2 / pi)
    return mag((Fraction(1, 2) + Fraction(1, 2**37) + FAST_END * miss) * pi / 2)


def parts_miss(parts):
    """pi/2 less the sum of its parts, as an Interval."""
    return pi_interval() / 2 - sum(parts)


class Doubles:
    """Round-to-nearest doubles as gmpy2 numbers, to run the kernel's steps exactly."""

    context = gmpy2.context(precision=53, round=gmpy2.RoundToNearest, emax=1024, emin=-1073,
                            subnormalize=True)


def high_accuracy_remainder(a, k):
    """The remainder rh + rl that the high-accuracy kernel makes of |x| = a, exactly."""
    c1, c2, c3 = (mpfr(float(c)) for c in LONG_PARTS)
    with gmpy2.local_context(Doubles.context):
        kf = mpfr(k)
        u1 = a - kf * c1
        minus = -(kf * c2)
        u2 = u1 + minus
        e = (u1 - u2) + minus
        tail = e - kf * c3
        head = u2 + tail
        low = (u2 - head) + tail
    return rational(head) + rational(low)


def low_accuracy_remainder(a, k):
    """The remainder of the low-accuracy kernel, exactly."""
    with gmpy2.local_context(Doubles.context):
        kf = mpfr(k)
        r = a
        for part in FOUR_PARTS:
            r = r - kf * mpfr(float(part))
    return rational(r)


def high_accuracy_absolute(k, r):
    """A bound of |r_c - r| for multiples up to k and remainders up to r, high accuracy.
    u1 = a - k C1 is exact: k C1 has 48 bits on the grid 2^-30, a (at least 1/2 when k > 0) has a
    finer grid, and |u1| < 1. So is k C2 (49 bits on 2^-65). u2 + e = u1 - k C2 exactly: as a fast
    sum where |u1| >= |k C2|, and otherwise u1 - k C2 is below 2^-15 on the grid 2^-65, so u2 takes
    it whole and e = 0. What rounds: the product k C3, the tail e - k C3, and the final renormalised
    pair, whose fast sum may be inexact only where the tail outweighs u2."""
    u = Fraction(1, 2**53)
    miss = mag(parts_miss(LONG_PARTS))
    c3 = LONG_PARTS[2]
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
    miss = mag(parts_miss(FOUR_PARTS))
    return k * miss + u * k * FOUR_PARTS[3]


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
    numerator = polynomial_text(P, 1)
    denominator = polynomial_text(Q, 0)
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


def result_factor(lo, hi):
    """The largest |y| / ulp(y) of y = tan r or cot r with r in [lo, hi]."""
    if lo == 0:
        return Fraction(2) ** 53
    tlo, thi = trig_interval(gmpy2.tan, lo, hi)
    clo, chi = Fraction(1) / thi, Fraction(1) / tlo
    return max(binade_factor(tlo, thi), binade_factor(clo, chi))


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
    p_tail = mul(horner(z, P[2:], DOUBLE), z, DOUBLE)
    q_tail = mul(horner(z, Q[2:], DOUBLE), z, DOUBLE)
    wide = r.rounded(EXTENDED)
    square = mul(wide, wide, EXTENDED)
    factor = add(Tracked(1), mul(square, add(p_tail, Tracked(P[1]), EXTENDED), EXTENDED),
                 EXTENDED)
    rise = mul(wide, factor, EXTENDED)
    run = add(Tracked(1), mul(square, add(q_tail, Tracked(Q[1]), EXTENDED), EXTENDED), EXTENDED)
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
    factor = horner(z, P, DOUBLE)
    rise = mul(factor, r, DOUBLE)
    run = horner(z, Q, DOUBLE)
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


def vector_bound(evaluation, remainder_error):
    """max over the pieces of r of 1/2 + e |y| / ulp(y)."""
    top = largest_remainder()
    top = top * (1 + WIDEN)
    pieces = pieces_of_r(top)
    widened = [(lo * (1 - WIDEN), hi * (1 + WIDEN)) for lo, hi in pieces]
    approximations = approximation_errors(widened)
    worst, where = Fraction(0), None
    for (lo, hi), (wlo, whi), approximation in zip(pieces, widened, approximations):
        if approximation >= Fraction(1, 2**40):
            raise ProofError(f"the rational function misses by {float(approximation)}")
        inverse = approximation / (1 - approximation)  # for cot r = Q/P
        reduction = reduction_in_tangent(remainder_error(lo, hi), hi)
        evaluation_error = evaluation(wlo, whi)
        e = (1 + reduction) * (1 + inverse) * (1 + evaluation_error) - 1
        ulps = Fraction(1, 2) + e * result_factor(lo, hi)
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
    p4 = FOUR_PARTS[3]
    miss = mag(parts_miss(FOUR_PARTS))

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

STEP_PARTS = [h("0x1.921fb5444p-4"), h("0x1.68c234c4cp-43"), h("0x1.98a2e03707345p-81")]
POLE_PARTS = [h("0x1.921fb54444p-4"), h("-0x1.2e7b967674p-44"), h("0x1.8a2e03707344ap-85")]
POLE_SHORT = h("-0x1.2e7b9676733afp-44")
DIRECT_END = Fraction(12800)

# What the reduction of |x| >= 12800 by pi/2 hands over, relatively: below 2^30 proven by
# `subtraction_remainder`; beyond, by multiplication with the bits of 4/pi, proven by
# `multiplication_remainder`, and witnessed on the doubles of each binade closest to a multiple of
# pi/2, where its remainders are smallest: `hardest_by_multiplication`. The rest of the proof holds
# with room for a relative error up to LARGE_REMAINDER.
LARGE_REMAINDER = Fraction(1, 2**60)

QUARTER_FOUR = [h("0x1.921fb54p-1"), h("0x1.10b4612p-31"), h("-0x1.676733cp-61"),
                h("0x1.1701b839a252p-89")]
QUARTER_FIVE = [h("0x1.921fap-1"), h("0x1.54443p-21"), h("-0x1.73dcap-44"), h("-0x1.3b39ap-64"),
                h("0x1.45c06e0e68948p-87")]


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
    for e in range(13, 30):
        parts, small = (QUARTER_FOUR, Fraction(1, 2**35)) if e < 23 else \
            (QUARTER_FIVE, Fraction(1, 2**31))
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
    from tables import trig
    pi = pi_interval()
    slices = [rational(v) for v in trig.kroReductionTab()]
    integers = [int(v * Fraction(2) ** (25 * m - 201)) for m, v in enumerate(slices)]
    if any(Fraction(n) * Fraction(2) ** (201 - 25 * m) != slices[m] or not 0 <= n < 2**25
           for m, n in enumerate(integers)):
        raise ProofError("a slice of 4/pi is not 25 bits at its place")
    four_by_pi = 4 / mag(pi)

    def least_octants(e):
        return least_distance_to_quarter_turns(e, e) * four_by_pi

    quarter_error = mag(pi / 4 - (_large_reduction.Q_HEAD + _large_reduction.Q_TAIL))
    relative, worst_e, top = _large_reduction.relative_bound(
        lambda b: integers[b:b + 9], least_octants, quarter_error, least(pi) / 4)
    if relative > LARGE_REMAINDER:
        raise ProofError(f"the reduction by multiplication may miss by {float(relative)}")
    return relative, worst_e, top


# pi/4 in two parts, by which the reduction by multiplication turns its fraction into radians.
MULTIPLICATION_PI_BY_4 = [h("0x1.921fb4p-1"), h("0x1.4442d18469899p-25")]


def clear_low_bits(v, bits):
    """v with the `bits` lowest bits of its double's pattern cleared."""
    import struct
    pattern = struct.unpack("<Q", struct.pack("<d", float(v)))[0] >> bits << bits
    return mpfr(struct.unpack("<d", struct.pack("<Q", pattern))[0])


def reduction_by_multiplication(a):
    """The remainder (as an exact rational) that the reduction of a >= 2^30 by the bits of 4/pi
    hands over, its steps run in doubles."""
    from tables import trig
    slices = [mpfr(float(v)) for v in trig.kroReductionTab()]
    with gmpy2.local_context(Doubles.context):
        exponent = gmpy2.get_exp(a) - 1
        excess = exponent - 30
        base = excess // 25
        scaled = a * mpfr(2) ** -200
        e, m = gmpy2.frexp(scaled)
        head = gmpy2.trunc(m * 2**26) / mpfr(2**26) * mpfr(2) ** e
        tail = scaled - head

        def high(n):
            return head * slices[base + n]

        def low(n):
            return tail * slices[base + n]

        def ordered(x, y):
            total = x + y
            return [total, (x - total) + y]

        def plus(pair, term):
            h, err = ordered(pair[0], term)
            return [h, err + pair[1]]

        total = ordered(low(0), high(1))
        total[0] = total[0] - clear_low_bits(total[0] + total[1], 37 - excess % 25)
        total = plus(plus(total, low(1)), high(2))
        whole = int(gmpy2.trunc(((total[0] + total[1]) + low(2)) + high(3)))
        total = ordered(total[0] - whole, total[1])
        if whole % 2:
            total[0] = total[0] - 1
        for n in range(2, 5):
            total = plus(plus(total, low(n)), high(n + 1))
        for n in range(5, 7):
            total = plus(total, low(n) + high(n + 1))
        last = low(7) + high(8)
        z = total[0] + last
        splitter = z * mpfr(float.fromhex("0x1.8p26"))
        z_head = (z + splitter) - splitter
        z_tail = ((total[0] - z_head) + last) + total[1]
        q_head, q_tail = (mpfr(float(v)) for v in MULTIPLICATION_PI_BY_4)
        product = z_head * q_head
        rest = z_tail * q_head + (z_tail + z_head) * q_tail
        r_head = product + rest
        r_tail = (product - r_head) + rest
    return rational(r_head) + rational(r_tail)


def hardest_by_multiplication():
    """The largest relative error of the remainder by multiplication over the doubles of each
    binade from 2^30 closest to a multiple of pi/2: the multiples m q of the last convergent q of
    2^(e-52)/(pi/2) that fall in the binade: a witness that the proven bound must not fall below."""
    worst = Fraction(0)
    with gmpy2.local_context(gmpy2.get_context(), precision=1500):
        half_pi = gmpy2.const_pi() / 2
        for e in range(30, 1024):
            beta = gmpy2.frac(mpfr(2) ** (e - 52) / half_pi)
            x, q0, q1, found = beta, 1, 0, []
            for _ in range(200):
                a_n = int(gmpy2.floor(x))
                q0, q1 = q1, a_n * q1 + q0
                if q1 >= 2**53:
                    break
                found.append(q1)
                x = 1 / (x - a_n)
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
    from tables import trig
    return [[rational(v) for v in row] for row in trig.dTanTab()]


def step_remainder_top():
    """|rho| at most: |x 32/pi - n| <= 1/2 + 2^-37 + what the rounded 32/pi misses, for
    |x| < 12800 (x 32/pi < 2^17), and so also for the large path's |y|, below 1. There |n| <= 8,
    and in the rows 9 to 23 |n| <= 7, so that the pole's multiple of 16 is 0."""
    pi = pi_interval()
    miss = mag(Interval(h("0x1.45f306dc9c883p3")) - 32 / pi)
    return mag((Fraction(1, 2) + Fraction(1, 2**37) + DIRECT_END * miss) * pi / 32)


def core_series_errors(rows, top):
    """sup |series - f| on [-top, top] for each row, f = tan(j pi/32 + x), plus 1/(j pi/32 + x -
    pi/2) in rows 9 to 23: absolute, but relative in row 0 and handled apart in row 16."""
    lines = ["prec = 300!;", "display = dyadic!;"]
    for j, row in enumerate(rows):
        c = [row[0] + row[1], row[2] + row[3]] + row[4:]
        poly = " + ".join(f"{sollya_number(v)}*x^{n}" for n, v in enumerate(c) if v != 0)
        theta = f"({j}*pi/32 + x)"
        if j == 16:
            continue
        f = f"tan{theta}" + (f" + 1/({theta} - pi/2)" if 9 <= j <= 23 else "")
        mode = "relative" if j == 0 else "absolute"
        lines.append(f"print(sup(supnorm({poly}, {f}, [-{sollya_number(top)}; "
                     f"{sollya_number(top)}], {mode}, 2^-20)));")
    out = rigorous.sollya("\n".join(lines) + "\n").split()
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
        cut = Interval(mag(w) * Fraction(1, 2**17) * (1 + Fraction(1, 2**10)))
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


def least_distance_to_quarter_turns(e_lo, e_hi):
    """A lower bound of |a - k pi/2| over the doubles a of the binades 2^e_lo to 2^e_hi, k > 0:
    with beta = 2^(e-52) / (pi/2) it is pi/2 times min ||m beta|| over m < 2^53, which the last
    convergent of beta's continued fraction with a denominator below 2^53 attains."""
    least = None
    with gmpy2.local_context(gmpy2.get_context(), precision=1500, round=gmpy2.RoundToNearest):
        half_pi = gmpy2.const_pi() / 2
        for e in range(e_lo, e_hi + 1):
            beta = gmpy2.frac(mpfr(2) ** (e - 52) / half_pi)
            x, q0, q1 = beta, 1, 0
            best = None
            for _ in range(200):  # the denominators at least double every two steps
                a = int(gmpy2.floor(x))
                q0, q1 = q1, a * q1 + q0
                if q1 >= 2**53:
                    break
                distance = abs(q1 * beta - gmpy2.rint(q1 * beta))
                best = distance if best is None else min(best, distance)
                x = 1 / (x - a)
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
    cut = Fraction(1, 2**34)
    # Each as a part that is absolute, over o_lo, and a part relative to o.
    if large:
        three = large_relative
        apart = large_relative + u
    else:
        b3 = abs(POLE_PARTS[2])
        three = (L * mag(pi / 32 - sum(POLE_PARTS)) + u * L * b3 * (2 + u)) / o_lo + 2 * u * u
        product = L * abs(POLE_SHORT)
        apart = (L * mag(pi / 32 - (POLE_PARTS[0] + POLE_SHORT))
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
    tau = Fraction(1, 2**17)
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
    miss = mag(pi_interval() / 32 - sum(STEP_PARTS))
    return n * miss + u * n * STEP_PARTS[2] * (2 + u)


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
    """The relative error of ih + pole tail against 1/(a - L pi/32), the core's steps run in
    doubles: the distance in three parts and in two, its 35-bit head, the reciprocal, its 18-bit
    head and the Newton step."""
    def cut(v, bits):
        e, m = gmpy2.frexp(v)  # v = m 2^e, 1/2 <= |m| < 1
        scale = mpfr(2) ** bits
        return gmpy2.trunc(m * scale) / scale * mpfr(2) ** e

    b = [mpfr(float(v)) for v in POLE_PARTS]
    short = mpfr(float(POLE_SHORT))
    with gmpy2.local_context(Doubles.context):
        n = mpfr(L)
        m = a - n * b[0]
        minus = n * -b[1]
        d_head = m + minus
        d_error = (m - d_head) + minus
        d_tail = d_error - n * b[2]
        head = cut(m - n * short, 35)
        tail = (d_head - head) + (d_tail + 0)
        inverse = 1 / head
        inverse_head = cut(inverse, 18)
        pole_tail = inverse * ((1 - inverse_head * head) - inverse * tail)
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
    n_end = int(DIRECT_END * 32 / 3) if not large else 8  # 32/pi < 32/3
    least_r = least_distance_to_quarter_turns(-1, 1023)
    if not large:
        k_end = int(DIRECT_END * 2 / 3) + 1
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
            cuts = [Fraction(2) ** e for e in range(-252, -30, 8)] if wide else []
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
                        + u * n_end * STEP_PARTS[2] * (1 + 2 * u))
            if large:
                tail_top = tail_top * 2 + u * (Fraction(1, 2) if not odd else big)
            if reduced_exactly:
                tail_top = Fraction(0)  # n = 0: x - 0 A1 - 0 A2 is x, and the tail 0
            pole = None
            if 9 <= j <= 23:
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
                ulps = Fraction(1, 2) + (rest + pole_part) * binade_factor(y_lo, y_hi)
            elif odd:
                ulps = Fraction(1, 2) + error / y_lo * binade_factor(y_lo, y_hi)
            else:
                ulps = Fraction(1, 2) + error / ulp_at(y_lo)
            if ulps > worst:
                worst, worst_at = ulps, (j, lo, hi)
    if not large:
        # The doubles nearest to a few odd multiples of pi/2, in the place of their own result.
        for a, pole_error in singled:
            with gmpy2.local_context(gmpy2.get_context(), precision=400):
                y = abs(gmpy2.tan(mpfr(a, 400)))
            y = rational(y)
            place = y / ulp_at(y) * (1 + Fraction(1, 2**100))
            ulps = Fraction(1, 2) + (pole_error * (1 + Fraction(1, 2**40)) + rest_near_pole) * place
            if ulps > worst:
                worst, worst_at = ulps, (16, a, a)
    return worst, worst_at


def check_pole_difference(c0h, w):
    """c0h - ih is exact: c0h has 40 significant bits, ih 18, and their difference fits in 53."""
    ih_lo = least(w) * (1 - Fraction(1, 2**16))
    ih_hi = mag(w) * (1 + Fraction(1, 2**16))
    if c0h == 0:
        return
    grid = min(rigorous.floor_log2(abs(c0h)) - 39, rigorous.floor_log2(ih_lo) - 17)
    if rigorous.floor_log2(abs(c0h) + ih_hi) - grid > 52:
        raise ProofError("c0h - ih may round")


def prove():
    rigorous.check_written(
        [TWO_BY_PI, *LONG_PARTS, *FOUR_PARTS, *P[1:], *Q[1:], *STEP_PARTS, *POLE_PARTS, POLE_SHORT,
         *QUARTER_FOUR, *QUARTER_FIVE, *MULTIPLICATION_PI_BY_4], "trig", "numeric")
    # The module's own arithmetic on the ends of intervals runs in the current context: at the
    # intervals' precision, it keeps their digits.
    with gmpy2.local_context(gmpy2.get_context(), precision=HIGH):
        return proofs()


def proofs():
    k_end = int(FAST_END * TWO_BY_PI + Fraction(1, 2))
    high, _ = vector_bound(high_accuracy_evaluation, high_accuracy_remainder_error(k_end))
    low, _ = vector_bound(low_accuracy_evaluation, low_accuracy_remainder_error(k_end))
    rows = core_rows()
    top = step_remainder_top() * (1 + WIDEN)
    series = core_series_errors(rows, top)
    cot_error = cot_series_error(rows[16], top)
    direct, _ = core_bound(False, rows, series, cot_error)
    by_multiplication = multiplication_remainder()
    hardest = hardest_by_multiplication()
    if hardest > by_multiplication[0]:
        raise ProofError(f"the reduction by multiplication misses by {float(hardest)}, beyond "
                         "its proven bound")
    large, _ = core_bound(True, rows, series, cot_error, by_multiplication)
    core = max(direct, large)
    return {
        "Tan_64f_A53": rigorous.Bound(
            figure=max(high, core),
            where="results just below 1, r near pi/4: the rational function's own error, the "
                  "higher terms in double and the shared division in extended precision"),
        "Tan_64f_A50": rigorous.Bound(
            figure=max(low, core),
            where="results just below 1, r near pi/4, k near 81000: the approximation, the "
                  "roundings of r, of P and Q in double, and k P4 left uncorrected"),
    }
