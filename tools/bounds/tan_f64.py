"""The error of Tan for doubles, in high and low accuracy.

Both vector paths reduce |x| = r + k pi/2 with k below 2^17 and return P(r)/Q(r) or Q(r)/P(r).
The error of a result y is at most half an ulp (its last rounding) plus |Y - y| / ulp(y), where Y
is what the kernel holds before it rounds; Y = y (1 + e) with

    1 + e = (1 + reduction) (1 + approximation) (1 + evaluation).

- reduction: the remainder r_c that the kernel keeps differs from r = |x| - k pi/2 by an absolute
  amount that grows with k (k times what the parts of pi/2 miss, and the rounding of the last
  product), which matters only where r is tiny. There the doubles nearest to each multiple of pi/2
  are taken one by one, and their remainders computed exactly as the kernel does.
- approximation: sup |P/(Q tan) - 1|, certified by Sollya on pieces of [0, pi/4 (1 + 2^-33)].
- evaluation: every rounding of the kernel's steps, in their order, each within u |result|, with
  the errors carried through in outward-rounded interval arithmetic over each piece of r.

Then |y| / ulp(y) is bounded on each piece from the binades that tan r and cot r pass through.
The elements that the vector path leaves (|x| from 128000, and the partner of such an element in
a high-accuracy pair) take the scalar core, whose bound is in tan_f64_core.
"""

from fractions import Fraction

import gmpy2
from gmpy2 import mpfr

from . import rigorous
from .rigorous import Interval, ProofError

EXPORTS = ("Tan_64f_A53", "Tan_64f_A50")

HIGH = 256


def h(text):
    return Fraction(float.fromhex(text))


# The kernels' constants, as the source writes them.
TWO_BY_PI = h("0x1.45f306dc9c883p-1")
LONG_PARTS = [h("0x1.921fb544p0"), h("0x1.0b4611a6p-34"), h("0x1.3198a2e037073p-69")]
FOUR_PARTS = [h("0x1.921fb4p0"), h("0x1.4442dp-24"), h("0x1.846988p-48"),
              h("0x1.8cc51701b839ap-72")]
P = [Fraction(1), h("-0x1.06b97bf03648ap-3"), h("0x1.6fc6fe2982a7bp-9"), h("-0x1.f637dea7c0b2cp-18")]
Q = [Fraction(1), h("-0x1.d8b2134d70767p-2"), h("0x1.7e7b68d9a55f3p-6"), h("-0x1.b525b10d0a168p-13")]

# Largest |x| of the vector paths (128000, and 128000.0625 with its last double in low accuracy),
# and so the largest multiple k.
FAST_END = Fraction(128000) + Fraction(1, 16)

DOUBLE = (Fraction(1, 2**53), Fraction(1, 2**1075))  # relative, and absolute for underflow
EXTENDED = (Fraction(1, 2**64), Fraction(0))  # no value here comes near the x87 underflow


def up(f, *args):
    with gmpy2.local_context(gmpy2.get_context(), precision=HIGH, round=gmpy2.RoundUp):
        return f(*args)


def down(f, *args):
    with gmpy2.local_context(gmpy2.get_context(), precision=HIGH, round=gmpy2.RoundDown):
        return f(*args)


def pi_interval():
    return Interval(down(gmpy2.const_pi), up(gmpy2.const_pi))


def mag(x):
    """The largest |v| of an Interval, as a Fraction."""
    return rigorous.exact(x.magnitude())


def least(x):
    """The least |v| of an Interval, as a Fraction."""
    if x.lo <= 0 <= x.hi:
        return Fraction(0)
    return rigorous.exact(min(abs(x.lo), abs(x.hi)))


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
        half_ulp = u * Fraction(2) ** rigorous._floor_log2(top) if top > 0 else Fraction(0)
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


def ulp_of(q):
    """One ulp of a positive rational q in double."""
    return Fraction(2) ** rigorous.ulp_exponent(q)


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
    return rigorous.exact(head) + rigorous.exact(low)


def low_accuracy_remainder(a, k):
    """The remainder of the low-accuracy kernel, exactly."""
    with gmpy2.local_context(Doubles.context):
        kf = mpfr(k)
        r = a
        for part in FOUR_PARTS:
            r = r - kf * mpfr(float(part))
    return rigorous.exact(r)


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
        rho = Fraction(2) ** rigorous._floor_log2(absolute(top, tiny) / target)
        worst = max(worst, absolute(top, tiny) / rho)
        for m in range(k, top + 1):
            with gmpy2.local_context(gmpy2.get_context(), precision=400):
                centre = m * gmpy2.const_pi() / 2
                for a in nearest_doubles(centre, mpfr(2 * rho)):
                    r_true = mpfr(a) - centre  # within 2^-390 of a - m pi/2
                    if r_true == 0:
                        raise ProofError("a double on a multiple of pi/2")
                    r_true = rigorous.exact(r_true)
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
    return (rigorous.exact(down(f, Interval(lo).lo)), rigorous.exact(up(f, Interval(hi).hi)))


def binade_factor(lo, hi):
    """sup |y| / ulp(y) for y between lo and hi > lo > 0: 2^53 if y may come just below a power of
    two, else the top of the range over the ulp of its binade."""
    e = rigorous._floor_log2(lo)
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
        half_ulp = u * Fraction(2) ** rigorous._floor_log2(top * (1 + 2 * u))
        third = half_ulp if top >= Fraction(1, 2**16) else 0
        last = min(half_ulp, k * p4 * (1 + u)) + u * k * p4
        return (k * miss + third + last) / lo
    return error


def prove():
    # Interval negates its ends in the current context, so that must hold them exactly.
    with gmpy2.local_context(gmpy2.get_context(), precision=HIGH):
        return proofs()


def proofs():
    k_end = int(FAST_END * TWO_BY_PI + Fraction(1, 2))
    high, high_at = vector_bound(high_accuracy_evaluation, high_accuracy_remainder_error(k_end))
    low, low_at = vector_bound(low_accuracy_evaluation, low_accuracy_remainder_error(k_end))
    print(float(high), [float(v) for v in high_at], float(low), [float(v) for v in low_at])
    return {}
