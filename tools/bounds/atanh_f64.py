"""The error of atanh in double precision at low accuracy, over every |x| < 1.

The kernel takes one of two paths on a = |x|, switching at a threshold t that it writes (1/2):
- below t, an odd series: y = (E(z2) z + O(z2) z2) a + a, with z = a*a, z2 = z*z and E, O the
  Horner chains of the even and odd coefficients;
- from t on, w = (1 + a) / (1 - a) = 2^k (1 + f) with 0 <= f < 1, and
  y = (E(f2) f + O(f2) f2) + k (ln2/2), the chains now approximating ln(1 + f) / 2.
Every step rounds to the nearest double; 1 - a is exact for a >= 1/2, and f is exact.

Before it proves anything, the proof runs a model of the kernel, built from the constants and
the switch that its source writes, against the library on some 10^5 elements, bit for bit; it
also finds in the source the very steps that the model runs, and stops at any other. The
analysis takes the same constants and the same switch, and bounds the evaluations that it
records by running the model's own steps: the pieces of a for the series run from 0 to t, and
those of w for the logarithm start at the quotient of t, whatever k that has.

The error of the result is split into the roundings of the polynomial's evaluation, the fit's
own error, the error of k (ln2/2) and the roundings of the quotient, bounded for each piece of a
fine partition of the path's variable (f for each k, a in each binade) and measured in ulps of
the true result's binade (the lower binade where a piece straddles a power of two). Each
rounding, the last one too, is bounded in the binade of the largest that the value before it can
be, so that a value before the last rounding that passes a power of two above the true result is
charged half an ulp of the binade above: a whole ulp of the true result's.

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

import math
import re
from concurrent.futures import ThreadPoolExecutor
from fractions import Fraction
from math import frexp, inf, ldexp, nextafter
from pathlib import Path

import gmpy2
from gmpy2 import mpfr

from . import _library, rigorous

EXPORTS = ("Atanh_64f_A50",)

ROOT = Path(__file__).resolve().parents[2]
SOURCE = "real_explog/atanh.cpp"
LOG_STEP = "numeric/log_step.h"
CATALOGUE = "tests/catalogue/exceptions.cpp"


# ---------------------------------------------------------------------------------------------
# The kernel, as an executable model. Its constants and its switch are read from its sources, so
# that the model and the proof below change with them; its steps are those of the source, each a
# double operation rounded to nearest, which Python's floats are.


def _struct(text, name):
    """The body of `struct name`, and the name of its base where it has one."""
    match = re.search(rf"struct {name}\b(?:\s*:\s*(\w+)<\w+>)?\s*\{{", text)
    if not match:
        raise rigorous.ProofError(f"no struct {name} in {SOURCE}")
    return text[match.end() : text.index("\n};", match.end())], match[1]


def _member(name):
    """The statements of the member function `name` of the kernel's scheme, or of its base's, on
    one line."""
    text = _library._without_comments((ROOT / SOURCE).read_text())
    struct = "DoubleLowAccuracy"
    while struct:
        body, base = _struct(text, struct)
        match = re.search(rf"\b{name}\([^)]*\)\s*\{{", body)
        if match:
            return " ".join(_library.braced(body, match.end()).split())
        struct = base
    raise rigorous.ProofError(f"the atanh kernel's {name} is not where it was in {SOURCE}")


# The steps of the kernel's members, as the model below runs them: a change to any of them fails
# the proof until the model follows.
MODELLED = {
    "quotient": "return (1 + a) / (1 - a);",
    "by_series": "return in_two_chains_from_z(a * a, series) * a + a;",
    "half_log": "const auto [k, m] = reduce_log(w); "
    "return in_two_chains_from_z(m - 1, half_log_series) + k * (ln2_f64 / 2);",
}
# The steps that this kernel shares with the other classes, as the model runs them too.
_library.require_modelled(SOURCE, {
    "static Mask in_fast_range(V x)":
        "return abs(x) < 1;",
    "static Begun<V> prepare(V x)":
        "return {x, Scheme::quotient(abs(x))};",
    "static V fast(const Begun<V>& begun)":
        "const auto [x, w] = begun; const V a = abs(x); const V y = "
        "select(Scheme::takes_series(a), Scheme::by_series(a), Scheme::half_log(w)); return "
        "or_sign(y, sign_of(x));",
    "static Outcome<T> special(T x)":
        "if (is_nan(x)) return {x}; if (abs(x) == 1) return {copy_sign(infinity<T>, x), "
        "VmWarnPole}; return {default_nan<T>, VmWarnDomain};",
}, after='struct Atanh {')


class Kernel:
    """Atanh_64f_A50: by lanes, two to a vector and four to a block.

    Each lane is computed alone: `fast` reads no other lane, and the frame redoes each lane outside
    the fast range (|x| < 1) alone by `special`, whether it stands in a block, in a vector of the
    tail or alone at the end. So an element's result does not depend on its neighbours or on its
    place in the call, and the model is one element's."""

    def __init__(self):
        after = "struct DoubleLowAccuracy"
        self.series = _library.constant(SOURCE, "series", after=after)
        self.half_log_series = _library.constant(SOURCE, "half_log_series", after=after)
        self.ln2 = _library.constant(LOG_STEP, "ln2_f64")
        for name, steps in MODELLED.items():
            if _member(name) != steps:
                raise rigorous.ProofError(
                    f"the model knows no {name} like {_member(name)} in {SOURCE}, only {steps}"
                )
        switch = re.fullmatch(r"return a < (?:T|Flt64)\{([^}]*)\};", _member("takes_series"))
        if not switch:
            raise rigorous.ProofError(
                "the model knows no switch to the series like " + _member("takes_series")
            )
        # The series for a below this double, the logarithm from it on.
        self.series_below = float(_library.value(switch[1]))
        self.quotient_form = MODELLED["quotient"][len("return ") : -1]
        if not all(isinstance(c, float) for c in (*self.series, *self.half_log_series, self.ln2)):
            raise rigorous.ProofError("the atanh kernel's constants are not all doubles")

    def two_chains_from_z(self, z, coefficients):
        """c0 z + c1 z^2 + ..., as the even and the odd coefficients' chains in z^2."""
        z2 = z * z
        return _library.horner(z2, coefficients[0::2]) * z + _library.horner(z2, coefficients[1::2]) * z2

    @staticmethod
    def quotient(a):
        return (1 + a) / (1 - a)

    @staticmethod
    def reduce_log(w):
        """w = 2^k m with 1 <= m < 2, from the bits of w as the kernel takes them."""
        above = _library.bits64(w) - _library.bits64(1.0)
        m = _library.from_bits64((above & FRACTION_MASK) + _library.bits64(1.0))
        return float(above >> 52), m

    def by_series(self, a):
        return self.two_chains_from_z(a * a, self.series) * a + a

    def polynomial_of_f(self, f):
        """ln(1 + f) / 2, f being exact."""
        return self.two_chains_from_z(f, self.half_log_series)

    def half_log(self, w):
        k, m = self.reduce_log(w)
        return self.polynomial_of_f(m - 1) + k * (self.ln2 / 2)

    def element(self, x):
        a = abs(x)
        if not a < 1:
            if x != x:
                return x
            if a == 1:
                return math.copysign(inf, x)
            return DEFAULT_NAN
        y = self.by_series(a) if a < self.series_below else self.half_log(self.quotient(a))
        return _library.from_bits64(_library.bits64(y) | _library.bits64(x) & SIGN_BIT)

    def __call__(self, xs):
        return [self.element(x) for x in xs]


FRACTION_MASK = 2**52 - 1
SIGN_BIT = 2**63
DEFAULT_NAN = _library.from_bits64(0xFFF8000000000000)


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


# A straight-line evaluation as a list of entries on earlier ones: entry 0 is the exact input,
# then constants ("const", c) and steps ("mul" | "add", i, j), the last being the result. It is
# recorded by running the model's own steps on a Traced input, so that the analysis bounds the
# steps, the coefficients and their number that the model runs and the build is checked against.


class Evaluation:
    def __init__(self):
        self.entries = [("input",)]

    def _entry(self, *entry):
        self.entries.append(entry)
        return len(self.entries) - 1

    def constant(self, c):
        if not isinstance(c, float):
            raise rigorous.ProofError(f"the evaluation meets a constant {c!r} that is no double")
        return self._entry("const", c)

    def mul(self, i, j):
        return self._entry("mul", i, j)

    def add(self, i, j):
        return self._entry("add", i, j)

    def error(self, piece, grid):
        """An upper bound, over every input in the Box `piece` that is a multiple of `grid`, of
        |computed - exact| for the result, the exact enclosure of the result, and the running
        bound of its error."""
        value, run, grids, injected = [piece], [0.0], [grid], {}
        for n, (op, *operands) in enumerate(self.entries[1:], 1):
            if op == "const":
                c = operands[0]
                value.append(Box(c))
                run.append(0.0)
                # A power of two that divides the computed value: a double of magnitude 2^e or
                # more is a multiple of 2^(e - 52), and a sum of such multiples that has 53 bits
                # is exact.
                grids.append(ulp_of_binade(abs(c)))
                continue
            i, j = operands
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
            injected[n] = _up(rho + second)
        # The derivatives of the result by each step's output, from the result back.
        derivative = [None] * len(value)
        derivative[-1] = Box(1.0)
        for n in range(len(value) - 1, 0, -1):
            d = derivative[n]
            if d is None or n not in injected:
                continue
            op, i, j = self.entries[n]
            for target, other in ((i, j), (j, i)):
                if target not in injected:
                    continue
                term = d * value[other] if op == "mul" else d
                known = derivative[target]
                derivative[target] = term if known is None else known + term
        total = 0.0
        for n, eta in injected.items():
            if derivative[n] is not None:
                total = _up(total + _up(derivative[n].magnitude() * eta))
        return total, value[-1], run[-1]


class Traced:
    """A value of an Evaluation: the model's arithmetic on it, and on doubles beside it, records
    its steps."""

    __slots__ = ("evaluation", "index")

    def __init__(self, evaluation, index=0):
        self.evaluation, self.index = evaluation, index

    def _of(self, other):
        if isinstance(other, Traced):
            return other.index
        return self.evaluation.constant(other)

    def __mul__(self, other):
        return Traced(self.evaluation, self.evaluation.mul(self.index, self._of(other)))

    def __add__(self, other):
        return Traced(self.evaluation, self.evaluation.add(self.index, self._of(other)))

    def __rmul__(self, other):
        return Traced(self.evaluation, self.evaluation.mul(self._of(other), self.index))

    def __radd__(self, other):
        return Traced(self.evaluation, self.evaluation.add(self._of(other), self.index))


def polynomial(evaluation):
    """The exact polynomial in the input that an Evaluation computes, as {power: double}: the fit
    is certified for the very polynomial whose roundings are bounded."""
    terms = []
    for op, *operands in evaluation.entries:
        if op == "input":
            terms.append({1: Fraction(1)})
        elif op == "const":
            terms.append({0: Fraction(operands[0])})
        else:
            u, v = (terms[i] for i in operands)
            if op == "add":
                term = {n: u.get(n, 0) + v.get(n, 0) for n in {*u, *v}}
            else:
                term = {}
                for n, c in u.items():
                    for m, d in v.items():
                        term[n + m] = term.get(n + m, 0) + c * d
            terms.append(term)
    found = {n: float(c) for n, c in terms[-1].items() if c}
    if any(Fraction(c) != terms[-1][n] for n, c in found.items()):
        raise rigorous.ProofError("the model's polynomial has a coefficient that is no double")
    return found


def traced(step):
    """The Evaluation of `step`, a function of one double that the model runs."""
    evaluation = Evaluation()
    result = step(Traced(evaluation))
    if not isinstance(result, Traced) or result.index != len(evaluation.entries) - 1:
        raise rigorous.ProofError("the model's step does not end in its result")
    return evaluation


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


def _sollya_polynomial(terms):
    return " + ".join(f"({c.hex()}) * x^{n}" for n, c in sorted(terms.items()))


def _polynomial_value(terms, x):
    """The exact polynomial at a rational x, to 300 bits."""
    with gmpy2.local_context(gmpy2.context(), precision=300):
        x = mpfr(x.numerator) / x.denominator
        return sum(mpfr(c) * x**n for n, c in terms.items())


# The logarithm path: a from the switch on, w = 2^k (1 + f).

ROUNDING_PIECE = Fraction(1, 2**12)  # the width of the pieces of f for the roundings
# The fit's error is certified on pieces of this width below 3/4, and on the rounding pieces
# above, where it is largest and its sign is worth keeping.
COARSE_FIT_PIECE, FINE_FIT_FROM = Fraction(1, 2**9), Fraction(3, 4)
STRADDLE = Fraction(1, 2**30)  # the half width of the piece left around a binade boundary


def log_range(kernel):
    """(k, f) of the least and of the largest w that the logarithm path is given. The quotient
    does not fall as a grows, since each of its steps rounds a monotonic function of a, so these
    are the quotients of the switch and of the largest double below 1."""
    if not 2.0**-SERIES_FROM < kernel.series_below < 1:
        raise rigorous.ProofError(f"the switch to the series at {kernel.series_below} is outside"
                                  f" (2^-{SERIES_FROM}, 1), which the proof does not cover")
    ends = []
    for a in (kernel.series_below, nextafter(1.0, 0)):
        k, m = kernel.reduce_log(kernel.quotient(a))
        ends.append((int(k), m - 1))
    return ends


def log_edges(kernel):
    """The edges of the pieces of f, and for each k the f near which its results k ln2/2 +
    ln(1 + f)/2 reach a power of two, each left in a narrow piece of its own."""
    (k_lo, _), (k_hi, _) = log_range(kernel)
    edges = {ROUNDING_PIECE * i for i in range(int(1 / ROUNDING_PIECE) + 1)}
    log2 = _with(gmpy2.RoundToNearest, gmpy2.log, 2)
    # The results of the path lie from atanh of the switch to below 2^5.
    least = frexp(math.atanh(kernel.series_below))[1] - 1
    crossings = {}
    for k in range(k_lo, k_hi + 1):
        crossings[k] = []
        for e in range(least, 6):
            result = 2 * mpfr(2) ** e
            f_b = float(_with(gmpy2.RoundToNearest, lambda: gmpy2.expm1(result - k * log2)))
            if 0 < f_b < 1:
                crossings[k].append(f_b)
                edges |= {Fraction(f_b) - STRADDLE, Fraction(f_b) + STRADDLE}
    return sorted(edges), crossings


def _log_evaluation(kernel):
    """E(f2) f + O(f2) f2 as the model forms it, f being the input and f2 = f*f."""
    return traced(kernel.polynomial_of_f)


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


def log_path(kernel, pool):
    """[(bound in ulps, k, f_lo, f_hi)] over pieces that cover every f of every k that the
    logarithm path is given."""
    evaluation = _log_evaluation(kernel)
    (k_lo, f_least), (k_hi, _) = log_range(kernel)
    half_ln2 = kernel.ln2 / 2  # exact
    true_half_ln2 = _box_of(lambda: gmpy2.log(mpfr(2)) / 2)

    fit_edges = [COARSE_FIT_PIECE * i for i in range(int(FINE_FIT_FROM / COARSE_FIT_PIECE))]
    fine = int((1 - FINE_FIT_FROM) / ROUNDING_PIECE)
    fit_edges += [FINE_FIT_FROM + ROUNDING_PIECE * i for i in range(fine + 1)]
    fit_pieces = list(zip(fit_edges, fit_edges[1:]))
    terms = polynomial(evaluation)
    centres = []
    for lo, hi in fit_pieces:
        mid = (lo + hi) / 2
        value = _polynomial_value(terms, mid) - _with(
            gmpy2.RoundToNearest, lambda: gmpy2.log1p(_rational(mid)) / 2
        )
        centres.append(Fraction(float(value)))
    spreads = _certified(
        pool, 3, _sollya_polynomial(terms), "log(1 + x) / 2", fit_pieces, centres
    )

    # The rounding pieces refine the fit's, with a narrow piece about each f where some k's
    # results reach a power of two.
    edges, _ = log_edges(kernel)
    halves = [_box_of(lambda e=e: gmpy2.log1p(_rational(e)) / 2) for e in edges]

    # k (ln2/2) as the kernel rounds it, its error, and the least k ln2/2 can be.
    ln2_interval = rigorous.Interval(2).log()
    per_k = {
        k: (
            k * half_ln2,
            _box(rigorous.Interval(Fraction(k * half_ln2)) + ln2_interval * Fraction(-k, 2)),
            _down(true_half_ln2.lo * k),
        )
        for k in range(k_lo, k_hi + 1)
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
        # Of the least k, only the f from that of the switch's quotient on.
        for k in range(k_lo if f_hi >= f_least else k_lo + 1, k_hi + 1):
            k_half_ln2, k_error, k_half_ln2_lo = per_k[k]
            signed = fit + k_error
            # The last rounding, of Y = p + k (ln2/2), is half an ulp of the binade of the largest
            # that Y can be: the exact polynomial's enclosure, plus k (ln2/2), plus the bound of
            # the polynomial's roundings. Where the true result lies just below a power of two
            # and Y may lie above it, that is half an ulp of the binade above, a whole ulp of the
            # true result's binade, in which the error is measured below.
            rho_y = half_ulp(_up(_up(p.magnitude() + k_half_ln2) + run_p))
            # 1 + a rounds by at most 2^-53 and w by at most half an ulp of 2^k, so that ln w
            # moves by less than 2^-53 (1 + 2^-52) / (1 + a) and as much over (1 + f). 1 - a is
            # exact for a >= 1/2; below, it lies above 1/2 and rounds by at most 2^-54, which
            # moves ln w by less than 2^-53 (1 + 2^-52).
            w_lo = _down(ldexp(1 + f_lo, k) * (1 - 2.0**-51))
            a_lo = max(_down(1 - _up(2 / _down(w_lo + 1))), kernel.series_below)
            quotient = _up(_up(1 / _down(1 + f_lo)) + _up(1 / _down(1 + a_lo)))
            if a_lo < 0.5:
                quotient = _up(quotient + 1)
            quotient = _up(quotient * ((1 + 2.0**-52) * 2.0**-54))
            total = _up(_up(rounding + rho_y) + _up(signed.magnitude() + quotient))
            lowest = _down(_down(k_half_ln2_lo + halves[n].lo) - quotient)
            results.append((_up(total / ulp_of_binade(lowest)), k, f_lo, f_hi))
    return results


# The series path: a below the switch.

SERIES_FROM = 30  # pieces cover a from 2^-30 up; below, the series changes a by under an ulp
SERIES_PIECES = {0: 64, 1: 64, 2: 16}  # pieces to a binade of a, 4 where not named


def _series_evaluation(kernel):
    """(E(z2) z + O(z2) z2) a + a as the model forms it, a being the input, z = a*a and
    z2 = z*z."""
    return traced(kernel.by_series)


def series_edges(kernel):
    """The edges of the pieces of a, from 2^-31 to the switch: a number of pieces to each binade,
    and a narrow piece about each a where atanh a reaches a power of two."""
    below = Fraction(kernel.series_below)
    edges = {below}
    for j in range(0, SERIES_FROM + 1):
        top = Fraction(1, 2**j)
        count = SERIES_PIECES.get(j, 4)
        edges |= {e for i in range(count + 1) if (e := top / 2 + top / 2 * i / count) < below}
        # atanh a reaches 2^-j just below a = 2^-j.
        a_b = Fraction(float(_with(gmpy2.RoundToNearest, gmpy2.tanh, mpfr(top))))
        edges |= {e for e in (a_b * (1 - STRADDLE), a_b * (1 + STRADDLE)) if e < below}
    return sorted(edges)


def series_path(kernel, pool):
    """[(bound in ulps, a_lo, a_hi)] over pieces that cover every a from 2^-30 up to the switch."""
    evaluation = _series_evaluation(kernel)
    edges = series_edges(kernel)
    pieces = list(zip(edges, edges[1:]))
    fits = _certified(
        pool, 1, _sollya_polynomial(polynomial(evaluation)), "atanh(x)", pieces, relative=True
    )
    atanh = [_box_of(lambda e=e: gmpy2.atanh(_rational(e))) for e in edges]
    results = []
    for n, ((lo, hi), fit) in enumerate(zip(pieces, fits())):
        a_lo, a_hi = float(lo), float(hi)
        # The last rounding, of (E z + O z2) a + a, is bounded in the binade of the largest that
        # it can be before rounding, as every step is, and measured in ulps of the least true
        # result's binade: a value that passes a power of two above the true result is charged
        # by the grid above.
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


# The exception's region, as the catalogue writes it: ranges of w = (1 + |x|) / (1 - |x|), formed
# as the kernel forms its quotient. There the proof lets the error pass 4.


def _catalogue_entry():
    text = _library._without_comments((ROOT / CATALOGUE).read_text())
    start = text.index('.exports = {"Atanh_64f_A50"}')
    end = text.find(".exports = {", start + 1)
    return text[start:end]


def region(kernel):
    """The ranges [lo, hi) of w of the catalogue's `.where`, as exact rationals, after checking
    that it forms w as the kernel does and names nothing else."""
    entry = _catalogue_entry()
    where = re.search(r"\.where =\s*\[\]\([^)]*\)\s*\{(.*?)\}\s*,\s*\.", entry, re.DOTALL)
    if not where:
        raise rigorous.ProofError("the catalogue's region of Atanh_64f_A50 is not where it was")
    body = " ".join(where[1].split())
    form = re.search(r"const double a = std::abs\(x\[0\]\), w = ([^;]*);", body)
    if not form or form[1] != kernel.quotient_form:
        raise rigorous.ProofError(
            f"the catalogue's region forms w otherwise than the kernel's {kernel.quotient_form}"
        )
    ranges = re.findall(r"\(w >= ([\d.]+) && w < ([\d.]+)\)", body)
    written = " || ".join(f"(w >= {lo} && w < {hi})" for lo, hi in ranges)
    if not ranges or not body.endswith(f"return {written};"):
        raise rigorous.ProofError(f"the model knows no region like {body}")
    # w is a double, compared with the doubles that the literals are.
    return [(Fraction(float(lo)), Fraction(float(hi))) for lo, hi in ranges]


def _literal(end):
    """An end of the region, written so that it reads back as the very double that w is compared
    with."""
    x = float(end)
    return f"{x:g}" if float(f"{x:g}") == x else repr(x)


def in_region(ranges, k, f_lo, f_hi):
    w_lo, w_hi = 2**k * (1 + Fraction(f_lo)), 2**k * (1 + Fraction(f_hi))
    return any(lo <= w_lo and w_hi < hi for lo, hi in ranges)


def _least_reaching(kernel, w):
    """The least double a in [0, 1) whose quotient is at least w, by bisection on the bits."""
    lo, hi = 0, _library.bits64(nextafter(1.0, 0))
    while lo < hi:
        mid = (lo + hi) // 2
        if Fraction(kernel.quotient(_library.from_bits64(mid))) >= w:
            hi = mid
        else:
            lo = mid + 1
    return _library.from_bits64(lo)


def check_words(kernel, ranges):
    """The catalogue's words name each range of |x| by its ends, rounded outward: each holds
    every double that the region holds."""
    entry = _catalogue_entry()
    text = "".join(re.findall(r'"([^"]*)"', entry[entry.index(".text") : entry.index(".where")]))
    words = re.findall(r"from (\d+(?:[./]\d+)?) to (\d+(?:[./]\d+)?)", text[text.index("|x|") :])
    if len(words) != len(ranges):
        raise rigorous.ProofError(f"the catalogue's words name {len(words)} ranges of |x| for "
                                  f"the region's {len(ranges)}")
    for (lo, hi), (said_lo, said_hi) in zip(ranges, words):
        first = _least_reaching(kernel, lo)
        last = nextafter(_least_reaching(kernel, hi), 0)
        if not Fraction(said_lo) <= Fraction(first) <= Fraction(last) <= Fraction(said_hi):
            raise rigorous.ProofError(
                f"the catalogue's words say |x| from {said_lo} to {said_hi} where the region "
                f"holds |x| from {first!r} to {last!r}"
            )


# The model against the build.

PIECES_PER_K = 500  # pieces of f, drawn at random, tried for each k: their ends and inside


def _around(x):
    return [nextafter(x, -inf), x, nextafter(x, inf)]


def arguments(kernel, draw):
    """|x| from every path and every piece of the proof's split, with the ends of each piece,
    its neighbours and a point inside."""
    found = []
    (k_lo, f_least), (k_hi, _) = log_range(kernel)
    f_edges, crossings = log_edges(kernel)
    f_pieces = [(float(lo), float(hi)) for lo, hi in zip(f_edges, f_edges[1:])]
    for k in range(k_lo, k_hi + 1):
        chosen = draw.sample(f_pieces, PIECES_PER_K)
        chosen += [(f - float(STRADDLE), f + float(STRADDLE)) for f in crossings[k]]
        chosen.append((f_least, f_least + float(ROUNDING_PIECE)))
        for lo, hi in chosen:
            for f in (lo, draw.uniform(lo, hi), hi):
                # The a whose quotient comes nearest 2^k (1 + f).
                w = ldexp(1 + f, k)
                found.append((w - 1) / (w + 1))
    # Near 1 the doubles are sparse in w: the last thousand, w from 2^54 down to 2^44.
    found += [1 - n * 2.0**-53 for n in range(1, 1025)]
    a_edges = [float(e) for e in series_edges(kernel)]
    for lo, hi in zip(a_edges, a_edges[1:]):
        found += _around(lo) + [draw.uniform(lo, hi) for _ in range(8)] + _around(hi)
    # Below the series' pieces, down to the subnormal numbers.
    found += [ldexp(draw.random(), -draw.randint(SERIES_FROM, 1074)) for _ in range(3000)]
    found += [ldexp(1.0, -j) for j in range(SERIES_FROM, 1075)]
    # The switch, the ends of the region, anywhere, and bits at random.
    found += _around(kernel.series_below)
    for w in (Fraction(7, 2), 4, 7, Fraction(37, 5), Fraction(159, 10), 16):
        found += _around(_least_reaching(kernel, w))
    found += [draw.random() for _ in range(10000)]
    found += [_library.from_bits64(draw.getrandbits(64)) for _ in range(3000)]
    return [x if draw.random() < 0.5 else -x for x in found]


# Outside the fast range: the poles, the domain's edge, its outside, the NaNs and the zeros.
SPECIALS = [1.0, -1.0, nextafter(1.0, 2), 2.0, inf, -inf, math.nan, -math.nan, 0.0, -0.0,
            _library.from_bits64(0x7FF0000000000001), _library.from_bits64(0xFFF4000000000000)]


def calls(kernel, draw):
    """The arguments in calls of every length, mixed at random, some blocks leaving the fast
    range and some elements alone in the tail, and the catalogue's worst-found calls, each also
    alone and among neighbours."""
    elements = arguments(kernel, draw)
    draw.shuffle(elements)
    found = []
    while elements:
        n = draw.choice((1, 2, 3, 4, 5, 7, 8, 9, draw.randint(1, 64), draw.randint(64, 2048)))
        call, elements = elements[:n], elements[n:]
        for _ in range(draw.choice((0, 0, 0, 1, 2))):
            call.insert(draw.randint(0, len(call)), draw.choice(SPECIALS))
        found.append((call,))
    for worst in [[e[0] for e in call] for call in _library.worst_found(EXPORTS[0])]:
        found.append((worst,))
        for x in worst:
            found.append(([x],))
            neighbours = [draw.uniform(-1, 1) for _ in range(draw.randint(0, 8))]
            neighbours.insert(draw.randint(0, len(neighbours)), x)
            found.append((neighbours,))
    found.append((SPECIALS,))
    return found


def prove():
    kernel = Kernel()
    _library.check("Atanh_64f_A50", kernel, calls(kernel, _library.random("atanh")))
    ranges = region(kernel)
    check_words(kernel, ranges)
    if max(abs(c) for c in kernel.series) >= 0.35:
        raise rigorous.ProofError("the series' coefficients break the argument for tiny a")
    # Four Sollya processes certify the fits while the roundings are bounded.
    with ThreadPoolExecutor(4) as pool, ThreadPoolExecutor(1) as aside:
        small = aside.submit(series_path, kernel, pool)
        logs = log_path(kernel, pool)
        small = small.result()
    tiny = tiny_arguments()

    figure = max(max(b for b, *_ in logs), max(b for b, *_ in small))
    outside = max(
        max(b for b, k, f_lo, f_hi, *_ in logs if not in_region(ranges, k, f_lo, f_hi)),
        max(b for b, *_ in small),
    )
    figure = max(Fraction(figure), tiny)
    outside = max(Fraction(outside), tiny)
    where = ", ".join(f"[{_literal(lo)},{_literal(hi)})" for lo, hi in ranges)
    return {
        "Atanh_64f_A50": rigorous.Bound(
            figure=figure,
            outside=outside,
            where=f"(1+|x|)/(1-|x|) in {where}: f near 1, results below 1",
        )
    }
