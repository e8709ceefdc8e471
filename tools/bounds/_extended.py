"""The relative error of the extended-precision exponential, sine and cosine on single-precision
arguments: what the complex exponential's scalar routine computes before it rounds to double.

Every operation of those routines rounds to 64 bits, to nearest, so it moves its exact result v by
at most 2^-64 |v|, and no result here comes near the ends of the format. The count follows each
routine's own steps: a value is carried as a bound of its exact counterpart's magnitude and a bound
of the distance of the computed value from it (`Value`), and every operation that is not shown to
be exact adds 2^-64 of the magnitude that its computed result may have. The exact counterparts are
what the same formulas give in exact arithmetic, so the polynomials' own errors enter only through
Sollya's certified supremum norms, and the tables' errors only through their rows, read from the
generator.

The reductions are where a relative error could grow: y - n pi/4 is tiny where y lies near a
multiple of pi/2, and a rounding of a large intermediate value would then be large against it. Every
step before the cancellation is shown exact on the grid of the values it adds, and the steps after
it round relatively to the remainder. How near a single-precision y can come to a multiple of pi/2
is bounded for each binade by the best approximations of the fractional part of 2^(e-23) 2/pi:
among the multipliers m below the denominator q' of the next convergent, the distance of m alpha to
the nearest integer is least at the convergent's denominator q (Lagrange), and every significand m
lies below 2^24 <= q'.
"""

import re
from fractions import Fraction
from pathlib import Path

import gmpy2
from gmpy2 import mpfr

from . import rigorous
from .rigorous import ProofError, floor_log2, significant_bits

ROOT = Path(__file__).resolve().parents[2]
U = Fraction(1, 2**64)  # the relative rounding of a 64-bit significand, to nearest
WORK = 400  # bits of the mpfr enclosures of pi and of the functions


# The routines' constants, exactly as their sources write them.


def literal(text):
    """A C hex-float or decimal literal (any length of significand) as an exact Fraction."""
    text = text.strip().rstrip("LlFf")
    negative = text.startswith("-")
    text = text.lstrip("-+")
    if text.lower().startswith("0x"):
        significand, exponent = text[2:].lower().split("p")
        whole, _, fraction = significand.partition(".")
        value = Fraction(int(whole + fraction or "0", 16), 16 ** len(fraction))
        value *= Fraction(2) ** int(exponent)
    else:
        value = Fraction(text)
    return -value if negative else value


NUMBER = r"-?(?:0x[0-9a-fA-F.]+p[-+]?\d+|\d+\.\d*|\d+)L?"


def _block(text, name):
    """The text of the initializer of `name` (up to its semicolon)."""
    match = re.search(re.escape(name) + r"(?:\[\])?\s*=\s*(.*?);", text, re.DOTALL)
    if not match:
        raise ProofError(f"{name} is not where this proof reads it")
    return match[1]


def numbers(path, name, field=None):
    """The literals of the initializer of `name` in the source `path` (of one `.field` of it)."""
    block = _block((ROOT / path).read_text(), name)
    if field is not None:
        match = re.search(r"\." + field + r"\s*=\s*(\{[^}]*\}|[^,}]+)", block)
        if not match:
            raise ProofError(f"{name} has no field {field}")
        block = match[1]
    return [literal(v) for v in re.findall(NUMBER, block)]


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


def _fraction(x):
    n, d = mpfr(x).as_integer_ratio()
    return Fraction(int(n), int(d))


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


def expl(tables):
    """An upper bound of |E / e^x - 1| for the routine's E at every single x with |x| < 2^11
    (beyond, the complex routine takes other steps), and what decides it."""
    path = "complex_elem/ext/exp.h"
    text = (ROOT / path).read_text()
    c = numbers(path, "Flt80 exp_series")
    inverse = numbers(path, "Flt80 inverse_step")[0]
    head, tail = numbers(path, "Split step")
    near = {
        name: numbers(path, "Flt80 " + name)
        for name in ("quadratic", "cubic", "quintic", "nonic")
    }
    if len(c) != 5 or "split_at<-31>" not in text or "1.5 * power_of_two" not in (
        ROOT / "complex_elem/ext/arithmetic.h"
    ).read_text():
        raise ProofError("the exponential is not the one this proof follows")
    table = [tuple(_fraction(v) for v in row) for row in tables.tez_kro_core_expl_table_256()]
    if len(table) != 257:
        raise ProofError("the table of 2^(j/256) has not 257 rows")
    results = {}

    # The table: row 128 + j is (1 + tau_j) 2^(j/256).
    tau = Fraction(0)
    for j, (h, t) in enumerate(table, start=-128):
        if significant_bits(h) > 32:
            raise ProofError("a head of the table of 2^(j/256) has more than 32 bits")
        lo = down(lambda v: gmpy2.exp2(v / 256), Fraction(j))
        hi = up(lambda v: gmpy2.exp2(v / 256), Fraction(j))
        tau = max(tau, abs((h + t) / lo - 1), abs((h + t) / hi - 1))
    results["table"] = tau

    # The reduction, for 2^-5 <= |x| < 2^11: n = round(x 256/ln2) is at most n_top.
    x_top = Fraction(2**11)
    ln2_256_lo = down(lambda: gmpy2.log(2) / 256)
    ln2_256_hi = up(lambda: gmpy2.log(2) / 256)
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
    head_top = head_r * (1 + U) + Fraction(1, 2**32)
    if floor_log2(head_top) + 31 + 1 > 23:
        raise ProofError("the head of r has more than 23 bits")
    # exact - head is exact (a multiple of 2^-37 below 2^-22); less the correction, it rounds.
    diff = correction.top + head_r * U + Fraction(1, 2**32)
    if diff >= 2**64 * grid(head) or diff >= Fraction(1, 2**22):
        raise ProofError("the difference of x less n head and the head of r is not exact")
    r_tail = Value(Fraction(1, 2**32) + head_r * U + correction.err).rounded()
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
    branches = [
        (Fraction(1, 2**11), Fraction(1, 2**5), "1 + x + " + series(near["nonic"], lambda i: i + 2),
         lambda x: (1 + x) + (x * x) * in_two_chains(x, near["nonic"])),
        (Fraction(1, 2**18), Fraction(1, 2**11),
         "1 + x + " + series(near["quintic"], lambda i: i + 2),
         lambda x: (1 + x) + x * in_two_chains_from_z(x, x * x, near["quintic"])),
        (Fraction(1, 2**26), Fraction(1, 2**18),
         "1 + x + " + series(near["cubic"], lambda i: i + 2),
         lambda x: 1 + (x + (horner(x, near["cubic"]) * x) * x)),
        (Fraction(0), Fraction(1, 2**26), "1 + x + " + series(near["quadratic"], lambda i: i + 2),
         lambda x: 1 + (x + (near["quadratic"][0] * x) * x)),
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


def _series_of(path, name):
    heads = numbers(path, "SplitSeries<9> " + name, "heads")
    rest = numbers(path, "SplitSeries<9> " + name, "rest")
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
    head = whole.top * (1 + Fraction(1, 2**9))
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
    path = "complex_elem/ext/pi4_reduction.h"
    text = (ROOT / path).read_text()
    three = numbers(path, "Flt64 three_parts")
    five = numbers(path, "Flt64 five_parts")
    four_by_pi = numbers(path, "Flt64 four_by_pi")[0]
    pi_by_4 = numbers(path, "HeadTail<Flt64> pi_by_4")
    for needle in ("y < 0x1p17L ? less_multiple(y, n, three_parts)", "y >= 0x1p30L",
                   "split_keeping<31>", "split_keeping<51>(r)", "truncated<32>(y * 0x1p-217L)",
                   "excess % 31 >= 17", "truncated<24>(sum + error)", "lower(6) + upper(7)",
                   "fields_of(y).exponent() - 34"):
        if needle not in text:
            raise ProofError("the reduction by pi/4 is not the one this proof follows")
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
    head_grid = on_grid * Fraction(1, 2**31)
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
        e3 = U * (2 * tail_const + Fraction(1, 2**31) * (r_top + shift))
        absolute += product.err + e1 + e2 + e3
    # |rt| of the routine's pair: the tail of 11 bits of the head, and the reduction's tail.
    reduction_tail = Fraction(1, 2**31) * (r_min + shift) + tail_const
    tau = Fraction(1, 2**11) * (1 + reduction_tail / r_min) + reduction_tail / r_min
    # rt = RN(t11 + r.tail): one rounding of at most tau |r|.
    relative = U * tau * (1 + tau)
    return r_top, absolute / r_min + relative, tau


def pi4_by_pieces(E, pieces, pi_by_4, r_min):
    """The same for the y of [2^E, 2^(E+1)), E >= 30, which take the digits of 4/pi. The products
    U_k of y with the pieces are exact (24 and 31 bits); the sum F = U_1 + U_2 + ... - whole - odd
    is y 4/pi less the even n, modulo 8, and cancels where y lies near n pi/4."""
    excess = E - 34
    q = abs(excess) // 31 * (1 if excess >= 0 else -1)
    s = excess - 31 * q
    y_lo, y_hi = Fraction(2) ** E, Fraction(2) ** (E + 1)
    scale = Fraction(1, 2**217)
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
    if s >= 17:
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
    rest = Fraction(2) ** (E + 1) * scale * Fraction(2) ** (218 - 31 * (base + 8) + 31) * 2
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
    tau = Fraction(1, 2**11) + Fraction(1, 2**50)
    relative += U * tau * (1 + tau)
    return r_top, absolute / r_min + relative, tau


def _ladder(path, name):
    c = {field: numbers(path, "Ladder " + name, field) for field in ("one", "two", "four")}
    rungs = numbers(path, "Ladder sin_ladder", "rungs")
    if len(c["one"]) != 1 or len(c["two"]) != 2 or len(c["four"]) != 4:
        raise ProofError(f"{name} is not the ladder this proof follows")
    return c, rungs


def ladders(path):
    """Bounds of the relative error of the sine and the cosine below 2^-5, where no reduction is
    needed: one polynomial for each rung."""
    sin_c, rungs = _ladder(path, "sin_ladder")
    cos_c, _ = _ladder(path, "cos_ladder")
    end = numbers(path, "Flt80 sin_cos_ladders_end")[0]
    negligible = numbers("complex_elem/ext/series.h", "Flt80 negligible")[0]
    two_from, four_from = rungs
    if (two_from, four_from, end) != (Fraction(1, 2**19), Fraction(1, 2**11), Fraction(1, 2**5)):
        raise ProofError("the rungs of the ladders are not those this proof follows")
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


def sincosl(tables):
    """Upper bounds of the relative error of each of the routine's sine and cosine at every finite
    single y, as the pair routine gives them and as the routines of one function give them, and
    what decides them."""
    path = "complex_elem/ext/sin_cos.h"
    sin_s, cos_s = _series_of(path, "sin_series"), _series_of(path, "cos_series")
    three, five, four_by_pi, pi_by_4 = _first_octant_and_steps()
    pieces = [_fraction(v) for v in tables.four_on_pi_31l()]
    if pieces[0] != 0 or any(significant_bits(p) > 31 for p in pieces[1:12]):
        raise ProofError("the pieces of 4/pi are not those this proof follows")
    # The digits are those of 4/pi: the pieces sum to 2^217 4/pi less what lies beyond the last.
    beyond = Fraction(2) ** (218 - 31 * 536)
    if not 2**217 * 4 / PI_HI - beyond <= sum(pieces) <= 2**217 * 4 / PI_LO:
        raise ProofError("the pieces are not the digits of 4/pi")

    reduced = []  # (e, r_top, rho, tau, r_min)
    for e in range(-1, 128):
        r_min = PI_LO / 2 * closeness(e)
        if e < 30:
            parts = three if e < 17 else five
            r_top, rho, tau = less_multiple(e, parts, four_by_pi, r_min)
        else:
            r_top, rho, tau = pi4_by_pieces(e, pieces, pi_by_4, r_min)
        reduced.append((e, r_top, rho, tau, r_min))
    first_octant_top = (1 / four_by_pi) * (1 + 2 * U)
    r_cap = max(max(r_top * (1 + rho) for _, r_top, rho, _, _ in reduced), first_octant_top)
    r_cap = ceiling(r_cap, 24)  # the interval on which the series are certified
    tau = max(max(t for *_, t, _ in reduced), Fraction(1, 2**11))
    rho = max(rho for _, _, rho, _, _ in reduced)
    r_floor = min(min(r_min * (1 - rho) for *_, r_min in reduced), Fraction(1, 2**5))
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
    near_sin, near_cos = ladders(path)
    results["below 2^-5"] = max(near_sin, near_cos)
    return max(out[True], near_sin, near_cos), max(out[False], near_sin, near_cos), results
