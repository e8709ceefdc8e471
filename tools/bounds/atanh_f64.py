"""The error of atanh in double precision at low accuracy, over every |x| < 1.

The kernel takes one of two paths on a = |x|:
- below 1/2, an odd series: y = (E(z2) z + O(z2) z2) a + a, with z = a*a, z2 = z*z and E, O the
  Horner chains of the even and odd coefficients;
- from 1/2 on, w = (1 + a) / (1 - a) = 2^k (1 + f) with 0 <= f < 1, and
  y = (E(f2) f + O(f2) f2) + k (ln2/2), the chains now approximating ln(1 + f) / 2.
Every step rounds to the nearest double; 1 - a is exact for a >= 1/2, and f is exact.

The error of the result is split into the roundings of the polynomial's evaluation, the fit's
own error, the error of k (ln2/2) and the roundings of the quotient, bounded for each piece of a
fine partition of the path's variable (f for each k, a in each binade) and measured in ulps of
the true result's binade (the lower binade where a piece straddles a power of two).

The roundings of an evaluation are bounded to first order with signs kept: the computed value of
each step is its exact value plus an error that obeys, exactly,
    d(u v) = u dv + v du + (du dv + rho),   d(u + v) = du + dv + rho,
with u, v the exact values and rho the step's own rounding. So the error of the result is
sum_j D_j eta_j, where eta_j = rho_j + du dv is the step's injected error (bounded through a
plain running bound of du and dv) and D_j the derivative of the result by that step's output
over the exact computation, enclosed over the piece in interval arithmetic. The errors of f2,
which reach the result through both chains with opposite signs, cancel there as they do in
the kernel. A sum of two doubles that are multiples of a common 2^g and below 2^(53 + g) in
magnitude is exact, which the steps' grids show for the sum of the two chains' products, which
largely cancel near f = 1.

The fit's error comes from Sollya's certified supnorm on the same pieces; where f > 3/4 it is
kept signed, as a centre and a certified spread about it, so that it offsets the error of
k (ln2/2) where their signs differ. Below a = 2^-30 the series moves a by far less than an ulp,
which tiny_arguments shows by hand. The error nowhere depends on the neighbours of an element.
"""

import re
from concurrent.futures import ThreadPoolExecutor
from fractions import Fraction
from math import frexp, inf, ldexp, nextafter
from pathlib import Path

import gmpy2
from gmpy2 import mpfr

from . import rigorous

EXPORTS = ("Atanh_64f_A50",)

ROOT = Path(__file__).resolve().parents[2]


# The kernel's constants, read from its source.


def _hex_floats(text):
    return [float.fromhex(h) for h in re.findall(r"-?0x[0-9a-fA-F.]+p[-+]?\d+", text)]


def _coefficients():
    source = (ROOT / "real_explog/atanh.cpp").read_text()
    kernel = source[source.index("struct DoubleLowAccuracy") :]
    lists = re.findall(r"(\w+)\[\] = \{([^}]*)\}", kernel[: kernel.index("\n};")])
    found = {name: _hex_floats(body) for name, body in lists}
    log_step = (ROOT / "numeric/log_step.h").read_text()
    ln2 = _hex_floats(re.search(r"ln2_f64 = ([^;]*);", log_step)[1])[0]
    if len(found.get("series", [])) != 12 or len(found.get("half_log_series", [])) != 19:
        raise rigorous.ProofError("the atanh kernel's coefficients are not where they were")
    return found["series"], found["half_log_series"], ln2


# Intervals with float ends, rounded outward by one ulp at every step: far quicker than mpfr and
# wide enough, since only the errors' coefficients pass through them.


def _down(x):
    return nextafter(x, -inf)


def _up(x):
    return nextafter(x, inf)


class Box:
    __slots__ = ("lo", "hi")

    def __init__(self, lo, hi=None):
        self.lo, self.hi = lo, lo if hi is None else hi

    def __add__(self, other):
        return Box(_down(self.lo + other.lo), _up(self.hi + other.hi))

    def __mul__(self, other):
        p = (self.lo * other.lo, self.lo * other.hi, self.hi * other.lo, self.hi * other.hi)
        return Box(_down(min(p)), _up(max(p)))

    def magnitude(self):
        return max(-self.lo, self.hi)


def _box(interval):
    """A rigorous.Interval as a Box that holds it."""
    return Box(float_down(rigorous.exact(interval.lo)), float_up(rigorous.exact(interval.hi)))


def half_ulp(magnitude):
    """Half an ulp of the binade of the largest number of that magnitude: the most that rounding
    any real of at most that magnitude to the nearest double can move it."""
    if magnitude == 0:
        return 0.0
    return max(ldexp(1.0, frexp(magnitude)[1] - 54), 2.0**-1075)


def ulp_of_binade(least):
    """One ulp of the binade of `least`: every double of at least that magnitude is a multiple of
    it, and it is at most an ulp of every real of at least that magnitude, in the judge's sense
    below the normal numbers."""
    if least <= 0:
        return 2.0**-1074
    return ldexp(1.0, max(frexp(least)[1] - 53, -1074))


# A straight-line evaluation as a list of steps, each ("mul" | "add", i, j) on earlier entries;
# entry 0 is the exact input, the constants follow, then the steps, the last being the result.


class Evaluation:
    def __init__(self, constants):
        self.constants = [Box(c) for c in constants]
        self.steps = []

    def constant(self, index):
        return 1 + index

    def _step(self, op, i, j):
        self.steps.append((op, i, j))
        return len(self.constants) + len(self.steps)

    def mul(self, i, j):
        return self._step("mul", i, j)

    def add(self, i, j):
        return self._step("add", i, j)

    def horner(self, x, first, count, step=1):
        """c[first] + x (c[first + step] + x (...)) over the constants, as horner() forms it."""
        indices = [first + k * step for k in range(count)]
        r = self.constant(indices[-1])
        for c in reversed(indices[:-1]):
            r = self.add(self.mul(r, x), self.constant(c))
        return r

    def error(self, piece, grid):
        """An upper bound, over every input in the Box `piece` that is a multiple of `grid`, of
        |computed - exact| for the result, the exact enclosure of the result, and the running
        bound of its error."""
        value = [piece, *self.constants]
        run = [0.0] * len(value)
        # A power of two that divides the computed value: a double of magnitude 2^e or more is
        # a multiple of 2^(e - 52), and a sum of such multiples that has 53 bits is exact.
        grids = [grid, *(ulp_of_binade(abs(c.lo)) for c in self.constants)]
        injected = []
        for op, i, j in self.steps:
            u, v = value[i], value[j]
            du, dv = run[i], run[j]
            if op == "mul":
                exact = u * v
                second = _up(du * dv)
                before = _up(_up(_up(u.magnitude() * dv) + _up(v.magnitude() * du)) + second)
            else:
                exact = u + v
                second = 0.0
                before = _up(du + dv)
            largest = _up(exact.magnitude() + before)
            rho = half_ulp(largest)
            if op == "add" and largest < ldexp(min(grids[i], grids[j]), 53):
                rho = 0.0
            value.append(exact)
            run.append(_up(before + rho))
            least = _down(min(abs(exact.lo), abs(exact.hi)) - _up(before + rho))
            grids.append(ulp_of_binade(least) if exact.lo > 0 or exact.hi < 0 else 2.0**-1074)
            injected.append(_up(rho + second))
        # The derivatives of the result by each step's output, from the result back.
        derivative = [None] * len(value)
        derivative[-1] = Box(1.0)
        first_step = 1 + len(self.constants)
        for n in range(len(value) - 1, first_step - 1, -1):
            d = derivative[n]
            if d is None:
                continue
            op, i, j = self.steps[n - first_step]
            for target, other in ((i, j), (j, i)):
                if target < first_step:
                    continue
                term = d * value[other] if op == "mul" else d
                known = derivative[target]
                derivative[target] = term if known is None else known + term
        total = 0.0
        for n, eta in enumerate(injected):
            d = derivative[first_step + n]
            if d is not None:
                total = _up(total + _up(d.magnitude() * eta))
        return total, value[-1], run[-1]


# Exact conversions between the tools' rationals and float bounds.


def float_up(q):
    """The least float at least the rational q (or one ulp above it)."""
    x = float(q)
    return x if Fraction(x) >= q else _up(x)


def float_down(q):
    x = float(q)
    return x if Fraction(x) <= q else _down(x)


def _with(rounding, operation, *arguments):
    with gmpy2.local_context(gmpy2.context(), precision=300, round=rounding):
        return operation(*arguments)


def _rational(q):
    """A dyadic rational as an mpfr, exactly at the working precision; others rounded."""
    return mpfr(q.numerator) / q.denominator


def _box_of(operation, *arguments):
    """An mpfr function of exact arguments, as a Box that holds its value."""
    lo = _with(gmpy2.RoundDown, operation, *arguments)
    hi = _with(gmpy2.RoundUp, operation, *arguments)
    return Box(float_down(rigorous.exact(lo)), float_up(rigorous.exact(hi)))


# The fit's error, certified by Sollya on each piece.


def _sollya_number(q):
    q = Fraction(q)
    return f"({q.numerator}/{q.denominator})"


def fit_errors(polynomial, function, pieces, centres=None, relative=False):
    """For each piece [lo, hi], an upper bound of sup |p - g - centre| (or of sup |p/g - 1|),
    from Sollya's certified supnorm, as a float."""
    centres = centres or [0] * len(pieces)
    mode = "relative" if relative else "absolute"
    lines = "\n".join(
        f"print(sup(supnorm(p, g + {_sollya_number(c)}, "
        f"[{_sollya_number(lo)}; {_sollya_number(hi)}], {mode}, 2^-12)));"
        for (lo, hi), c in zip(pieces, centres)
    )
    script = f"prec = 300!;\ndisplay = dyadic!;\np = {polynomial};\ng = {function};\n{lines}\n"
    out = rigorous.sollya(script).split()
    if len(out) != len(pieces):
        raise rigorous.ProofError(f"supnorm gave {len(out)} bounds for {len(pieces)} pieces")
    try:
        return [float_up(rigorous.dyadic(text)) for text in out]
    except ValueError as error:
        raise rigorous.ProofError(f"supnorm gave no bound: {error}") from error


def _sollya_polynomial(coefficients, powers):
    return " + ".join(f"({c.hex()}) * x^{n}" for c, n in zip(coefficients, powers))


def _polynomial_value(coefficients, powers, x):
    """The exact polynomial at a rational x, to 300 bits."""
    with gmpy2.local_context(gmpy2.context(), precision=300):
        x = mpfr(x.numerator) / x.denominator
        return sum(mpfr(c) * x**n for c, n in zip(coefficients, powers))


# The logarithm path: a >= 1/2, w = 2^k (1 + f).

ROUNDING_PIECE = Fraction(1, 2**12)  # the width of the pieces of f for the roundings
# The fit's error is certified on pieces of this width below 3/4, and on the rounding pieces
# above, where it is largest and its sign is worth keeping.
COARSE_FIT_PIECE, FINE_FIT_FROM = Fraction(1, 2**9), Fraction(3, 4)
STRADDLE = Fraction(1, 2**30)  # the half width of the piece left around a binade boundary
LARGEST_K = 54  # w < 2^55: 1 - a is at least 2^-53 and 1 + a at most 2


def _log_evaluation(series):
    """E(f2) f + O(f2) f2 as the kernel forms it, f being the input and f2 = f*f."""
    evaluation = Evaluation(series)
    f = 0
    f2 = evaluation.mul(f, f)
    even = evaluation.horner(f2, 0, (len(series) + 1) // 2, 2)
    odd = evaluation.horner(f2, 1, len(series) // 2, 2)
    evaluation.add(evaluation.mul(even, f), evaluation.mul(odd, f2))
    return evaluation


def _certified(pool, chunks, polynomial, function, pieces, centres=None, relative=False):
    """fit_errors, in `chunks` Sollya processes at once; returns a function that waits for them."""
    centres = centres or [0] * len(pieces)
    size = -(-len(pieces) // chunks)
    jobs = [
        pool.submit(
            fit_errors, polynomial, function, pieces[i : i + size], centres[i : i + size], relative
        )
        for i in range(0, len(pieces), size)
    ]
    return lambda: [bound for job in jobs for bound in job.result()]


def log_path(series, ln2, pool):
    """[(bound in ulps, k, f_lo, f_hi)] over pieces that cover every f of every k."""
    evaluation = _log_evaluation(series)
    half_ln2 = ln2 / 2  # exact
    true_half_ln2 = _box_of(lambda: gmpy2.log(mpfr(2)) / 2)

    fit_edges = [COARSE_FIT_PIECE * i for i in range(int(FINE_FIT_FROM / COARSE_FIT_PIECE))]
    fine = int((1 - FINE_FIT_FROM) / ROUNDING_PIECE)
    fit_edges += [FINE_FIT_FROM + ROUNDING_PIECE * i for i in range(fine + 1)]
    fit_pieces = list(zip(fit_edges, fit_edges[1:]))
    powers = range(1, len(series) + 1)
    centres = []
    for lo, hi in fit_pieces:
        mid = (lo + hi) / 2
        value = _polynomial_value(series, powers, mid) - _with(
            gmpy2.RoundToNearest, lambda: gmpy2.log1p(_rational(mid)) / 2
        )
        centres.append(Fraction(float(value)))
    spreads = _certified(
        pool, 3, _sollya_polynomial(series, powers), "log(1 + x) / 2", fit_pieces, centres
    )

    # The rounding pieces refine the fit's, with a narrow piece about each f where some k's
    # results k ln2/2 + ln(1 + f)/2 reach a power of two.
    edges = {ROUNDING_PIECE * i for i in range(int(1 / ROUNDING_PIECE) + 1)}
    log2 = _with(gmpy2.RoundToNearest, gmpy2.log, 2)
    for k in range(1, LARGEST_K + 1):
        for e in range(6):
            result = 2 * mpfr(2) ** e
            f_b = float(_with(gmpy2.RoundToNearest, lambda: gmpy2.expm1(result - k * log2)))
            if 0 < f_b < 1:
                edges |= {Fraction(f_b) - STRADDLE, Fraction(f_b) + STRADDLE}
    edges = sorted(edges)
    halves = [_box_of(lambda e=e: gmpy2.log1p(_rational(e)) / 2) for e in edges]

    # k (ln2/2) as the kernel rounds it, its error, and the least k ln2/2 can be.
    ln2_interval = rigorous.Interval(2).log()
    per_k = {
        k: (
            k * half_ln2,
            _box(rigorous.Interval(Fraction(k * half_ln2)) + ln2_interval * Fraction(-k, 2)),
            _down(true_half_ln2.lo * k),
        )
        for k in range(1, LARGEST_K + 1)
    }

    # f = m - 1 is a multiple of 2^-52 below 1.
    pieces = [(float(lo), min(float(hi), 1 - 2.0**-52)) for lo, hi in zip(edges, edges[1:])]
    roundings = [evaluation.error(Box(*piece), 2.0**-52) for piece in pieces]
    fits = [Box(_down(float(c) - r), _up(float(c) + r)) for c, r in zip(centres, spreads())]

    results = []
    fit_index = 0
    for n, ((f_lo, f_hi), (rounding, p, run_p)) in enumerate(zip(pieces, roundings)):
        while fit_pieces[fit_index][1] < f_hi:
            fit_index += 1
        fit = fits[fit_index]
        for k in range(1 if f_hi > 0.5 else 2, LARGEST_K + 1):
            k_half_ln2, k_error, k_half_ln2_lo = per_k[k]
            signed = fit + k_error
            rho_y = half_ulp(_up(_up(p.magnitude() + k_half_ln2) + run_p))
            # 1 + a rounds by at most 2^-53 and w by at most half an ulp of 2^k, so that ln w
            # moves by less than 2^-53 (1 + 2^-52) / (1 + a) and as much over (1 + f).
            w_lo = _down(ldexp(1 + f_lo, k) * (1 - 2.0**-51))
            a_lo = max(_down(1 - _up(2 / _down(w_lo + 1))), 0.5)
            quotient = _up(_up(1 / _down(1 + f_lo)) + _up(1 / _down(1 + a_lo)))
            quotient = _up(quotient * ((1 + 2.0**-52) * 2.0**-54))
            total = _up(_up(rounding + rho_y) + _up(signed.magnitude() + quotient))
            lowest = _down(_down(k_half_ln2_lo + halves[n].lo) - quotient)
            results.append((_up(total / ulp_of_binade(lowest)), k, f_lo, f_hi))
    return results


# The series path: a < 1/2.

SERIES_FROM = 30  # pieces cover a from 2^-30 up; below, the series changes a by under an ulp
SERIES_PIECES = {1: 64, 2: 16}  # pieces to a binade of a, 4 where not named


def _series_evaluation(series):
    """(E(z2) z + O(z2) z2) a + a as the kernel forms it, a being the input, z = a*a and
    z2 = z*z."""
    evaluation = Evaluation(series)
    a = 0
    z = evaluation.mul(a, a)
    z2 = evaluation.mul(z, z)
    even = evaluation.horner(z2, 0, (len(series) + 1) // 2, 2)
    odd = evaluation.horner(z2, 1, len(series) // 2, 2)
    q = evaluation.add(evaluation.mul(even, z), evaluation.mul(odd, z2))
    evaluation.add(evaluation.mul(q, a), a)
    return evaluation


def series_path(series, pool):
    """[(bound in ulps, a_lo, a_hi)] over pieces that cover every a in [2^-30, 1/2]."""
    evaluation = _series_evaluation(series)
    edges = set()
    for j in range(1, SERIES_FROM + 1):
        top = Fraction(1, 2**j)
        count = SERIES_PIECES.get(j, 4)
        edges |= {top / 2 + top / 2 * i / count for i in range(count + 1)}
        # atanh a reaches 2^-j just below a = 2^-j.
        a_b = Fraction(float(_with(gmpy2.RoundToNearest, gmpy2.tanh, mpfr(top))))
        edges |= {a_b * (1 - STRADDLE), a_b * (1 + STRADDLE)}
    edges = sorted(edges)
    pieces = list(zip(edges, edges[1:]))
    powers = [1] + [2 * i + 3 for i in range(len(series))]
    fits = _certified(
        pool, 1, _sollya_polynomial([1.0, *series], powers), "atanh(x)", pieces, relative=True
    )
    atanh = [_box_of(lambda e=e: gmpy2.atanh(_rational(e))) for e in edges]
    results = []
    for n, ((lo, hi), fit) in enumerate(zip(pieces, fits())):
        a_lo, a_hi = float(lo), float(hi)
        rounding, _, _ = evaluation.error(Box(a_lo, a_hi), ulp_of_binade(a_lo))
        total = _up(rounding + _up(fit * atanh[n + 1].hi))
        results.append((_up(total / ulp_of_binade(atanh[n].lo)), a_lo, a_hi))
    return results


def tiny_arguments():
    """A bound in ulps for 0 < a <= 2^-30, where y = fl(t + a) with t = fl(Q a) tiny.

    As a is a double, rounding to nearest gives |y - (t + a)| <= |t|, so that
    |y - atanh a| <= 2|t| + (atanh a - a), and atanh a - a <= a^3 / 2.
    Below 2^-537, a*a rounds to 0 or 2^-1074, z2 to 0, each chain to its constant term (under
    1/2), E z to 0, so t = 0 and y = a. From 2^-537 on, a is normal and a*a >= 2^-1074, so that
    z <= 2 a^2 and z2 <= 8 a^4 + 2^-1074 <= 2^-100; a Horner step on |r| <= 1 then keeps
    |r| <= 1 (every coefficient is under 0.35), whence |Q| <= 17 a^2 and |t| <= 34 a^3 + 2^-1074.
    An ulp of atanh a is at least one of a, which exceeds a 2^-53 for normal a."""
    largest = Fraction(1, 2**SERIES_FROM)
    below = Fraction(1, 2) * largest**2 * 2**53  # y = a
    above = (Fraction(137, 2) * largest**2 * 2**53) + Fraction(2) ** (-1073 + 537 + 53)
    return max(below, above)


# The exception's region, as the ranges of w = (1 + |x|) / (1 - |x|), formed as the kernel forms
# it, that tests/catalogue/exceptions.cpp names too: there the proof lets the error pass 4.
REGION = ((Fraction(7, 2), 4), (7, Fraction(37, 5)), (Fraction(159, 10), 16))


def in_region(k, f_lo, f_hi):
    w_lo, w_hi = 2**k * (1 + Fraction(f_lo)), 2**k * (1 + Fraction(f_hi))
    return any(lo <= w_lo and w_hi < hi for lo, hi in REGION)


def prove():
    series, half_log_series, ln2 = _coefficients()
    if max(abs(c) for c in series) >= 0.35:
        raise rigorous.ProofError("the series' coefficients break the argument for tiny a")
    # Four Sollya processes certify the fits while the roundings are bounded.
    with ThreadPoolExecutor(4) as pool, ThreadPoolExecutor(1) as aside:
        small = aside.submit(series_path, series, pool)
        logs = log_path(half_log_series, ln2, pool)
        small = small.result()
    tiny = tiny_arguments()

    figure = max(max(b for b, *_ in logs), max(b for b, *_ in small))
    outside = max(
        max(b for b, k, f_lo, f_hi, *_ in logs if not in_region(k, f_lo, f_hi)),
        max(b for b, *_ in small),
    )
    figure = max(Fraction(figure), tiny)
    outside = max(Fraction(outside), tiny)
    return {
        "Atanh_64f_A50": rigorous.Bound(
            figure=figure,
            outside=outside,
            where="(1+|x|)/(1-|x|) in [3.5,4), [7,7.4), [15.9,16): f near 1, results below 1",
        )
    }
