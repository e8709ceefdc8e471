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
The error of the reduction moves the true argument by at most rho, which costs rho sinh. The last
rounding is charged at the binade of the value before it, so that where that value passes the
power of two above the true result, the step costs the coarser grid's half ulp.

The model of the kernel below runs its steps in its order on doubles; the proof first checks it
against the build, bit for bit, and the analysis takes every constant and the table from it.
"""

import math
from fractions import Fraction

from . import _library
from ._library import bits64, from_bits64
from .rigorous import Bound, Interval, ProofError, half_ulp_at_most, padded
from .rigorous import exact as exact_of

EXPORTS = ("Cosh_64f_A50",)

# ---------------------------------------------------------------------------------------------
# The kernel, as the library is built from it. Everything below that bounds its error takes its
# constants and its table from here.

KERNEL = "real_explog/sinh_cosh_f64.cpp"
STEPS = "real_explog/exp_reduction.h"
FRACTIONS = "real_explog/tables/exp2_fraction_128.h"

# The reduction by ln2 / 2^K: N = round(a * INVERSE) by the shifter, r = (a - N head) - N tail.
K, INVERSE, STEP_HEAD, STEP_TAIL = _library.constant(STEPS, "ln2_by_128")
SHIFTER = 1.5 * 2.0**52  # the shifter of numeric/exact.h: its last place is 1
# (e^r - 1 - r) / r^2 = c2 + c3 r + c4 r^2; the even part takes c2 and c4, the odd part c3.
SERIES = _library.constant(STEPS, "exp_series_128")
C2, C3, C4 = SERIES
_LOW = "struct LowAccuracy"
BLOCK = _library.constant(KERNEL, "block", after=_LOW)
FAST_BOUND = _library.constant(KERNEL, "fast_bound", after=_LOW)
OVERFLOW_FROM = _library.constant(KERNEL, "overflow_from")


# The fraction fields of 2^(j/2^K).
FRACTION = _library.table(FRACTIONS, "exp2_fraction_128")
ROWS = 1 << K
if len(FRACTION) != ROWS:
    raise ProofError(f"{FRACTIONS} has {len(FRACTION)} rows for a step of ln2/{1 << K}")

WORD = 2**64 - 1
SIGN, QUIET = 1 << 63, 1 << 51
LARGEST = 1.7976931348623157e308


def scale(m, j, lowered):
    """2^(m - lowered) 2^(j/2^K) as the kernel puts it together: the exponent field from the low
    bits of m - lowered + 1023 (in 64-bit words, so that it wraps as the kernel's does), the
    fraction field from the table."""
    return from_bits64((((m - lowered + 1023) << 52) & WORD) | FRACTION[j])


def halves(bits, lowered):
    """The two scaled table entries of N = bits, and of -N (the reduction of -a), where `bits`
    holds N in its low bits, as the shifter's sum does."""
    low = ROWS - 1
    reflected = -bits & WORD
    return (scale(bits >> K, bits & low, lowered), scale(reflected >> K, reflected & low, lowered))


def reduce(a):
    """r, and the word whose low bits hold N."""
    t = a * INVERSE + SHIFTER
    n = t - SHIFTER
    r = a - n * STEP_HEAD
    if STEP_TAIL != 0:
        r = r - n * STEP_TAIL
    return r, bits64(t)


def expansion(value, slope, r):
    """cosh(a0 + r) from cosh a0 and sinh a0: value (1 + c2 r^2 + c4 r^4) + slope (r + c3 r^3)."""
    r2 = r * r
    linear = r * slope
    return (((C4 * r2 + C2) * r2) * value + value) + ((C3 * r2) * linear + linear)


def fast(a):
    r, bits = reduce(a)
    p, m = halves(bits, 1)
    return expansion(p + m, p - m, r)


def elsewhere(a):
    """Beyond the fast range M is negligible, and P / 8 is formed in its place, which stays a
    number up to the overflow; the product by 8 is exact below it."""
    r, bits = reduce(a)
    eighth = halves(bits, 4)[0]
    return expansion(eighth, eighth, r) * 8


def cosh(x):
    """One element. The kernel redoes only the lanes outside the fast range, by `special`, and its
    formulas work lane by lane: no element's result depends on its neighbours, its block or its
    place in the tail."""
    if x != x:
        return from_bits64((bits64(x) & ~SIGN) | QUIET)
    a = abs(x)
    if a < FAST_BOUND:
        return fast(a)
    if a < OVERFLOW_FROM:
        return elsewhere(a)
    return math.inf


def model(xs):
    return [cosh(x) for x in xs]


# The kernel's steps as the model above runs them. The terms after the first of the expansion
# lie far below an ulp of the result, and a change of their order or grouping moves results too
# rarely for any sample to show: a change to these functions fails here until the model follows.
_library.require_modelled(KERNEL, {
    "ExpReduction<F64x2> reflected(const ExpReduction<F64x2>& a, const ExpStep<Flt64>& step)":
        "const U64x2 n = -((a.m << step.k) | a.j); return {-a.r, n & ((1U << step.k) - 1), n "
        ">> step.k};",
    "F64x2 cosh_expansion(F64x2 value, F64x2 slope, F64x2 r)":
        "const F64x2 r2 = r * r, linear = r * slope; return ((even_terms(r2, exp_series_128) "
        "* r2) * value + value) + ((odd_terms(r2, exp_series_128) * r2) * linear + linear);",
})
_library.require_modelled(KERNEL, {
    "static F64x2 power(const ExpReduction<F64x2>& x, uint64_t lowered)":
        "return from_bits(bits_of(power_of_two<F64x2>(x.m - lowered)) | "
        "gather(exp2_fraction_128, x.j));",
    "static Mask covers(F64x2 a)":
        "return a < fast_bound;",
    "static Halves<F64x2> reduce(F64x2 a)":
        "const auto reduced = reduce_exp(a, ln2_by_128); return {reduced.r, power(reduced, "
        "1), power(reflected(reduced, ln2_by_128), 1)};",
    "static F64x2 formula(F64x2, const Halves<F64x2>& a)":
        "return expansion(Function::value(a.p, a.m), Function::slope(a.p, a.m), a.r);",
    "static Flt64 elsewhere(Flt64 a)":
        "const auto reduced = reduce_exp(broadcast(a), ln2_by_128); const F64x2 eighth = "
        "power(reduced, 4); return expansion(eighth, eighth, reduced.r)[0] * 8;",
}, after='struct LowAccuracy : Double<Function>')
_library.require_modelled(KERNEL, {
    "static Flt64 nan_result(Flt64 x)":
        "return quieted(abs(x));",
}, after='struct LowAccuracyCosh')
_library.require_modelled("real_explog/sinh_cosh.h", {
    "static auto value(auto p, auto m)":
        "return p + m;",
    "static auto slope(auto p, auto m)":
        "return p - m;",
}, after='struct Cosh {')


def check_model():
    """The model against the build: every case of n (its ends, inside, and near r = 0), every
    table row beyond, where the result passes a power of two, the worst piece, the path beyond
    the fast range and both of its ends, overflow and the specials; with random signs, among
    random neighbours, alone and as the tail of a call."""
    rng = _library.random("Cosh_64f_A50")
    step = math.log(2) / ROWS
    n_fast = int((math.nextafter(FAST_BOUND, 0) * INVERSE + SHIFTER) - SHIFTER)
    xs = []
    for n in range(EACH_N_BELOW):
        ends = [(n - 0.5) * step, (n + 0.5) * step]
        xs += [math.nextafter(e, rng.choice((0, math.inf))) for e in ends if e > 0]
        xs += [(n + (rng.randrange(PIECES) + rng.random()) / PIECES - 0.5) * step]
        xs += [n * step * (1 + rng.uniform(-1, 1) * 2.0**-40)]
    for n in rng.sample(range(EACH_N_BELOW), 800):
        xs += [(n + (i + rng.random()) / PIECES - 0.5) * step for i in range(PIECES)]
    for _ in range(4):
        for j in range(ROWS):
            n = rng.randrange(EACH_N_BELOW // ROWS, n_fast // ROWS) * ROWS + j
            xs += [(n + (i + rng.random()) / PIECES - 0.5) * step for i in range(PIECES)]
    # where cosh a passes 2^k, and the worst piece: n = 3453, r near -ln2/256
    for k in range(1, 1024):
        x = math.acosh(2.0**k) if k < 1000 else k * math.log(2) + math.log(2)
        xs += [x * (1 + rng.uniform(-1, 1) * 2.0**-44) for _ in range(6)]
    xs += [(3453 - 0.5 + rng.random() * 2.0**-rng.randrange(4, 30)) * step for _ in range(5000)]
    # beyond the fast range, its ends, the overflow, and the specials
    xs += [rng.uniform(FAST_BOUND, OVERFLOW_FROM) for _ in range(4000)]
    for end in (FAST_BOUND, OVERFLOW_FROM):
        xs += [from_bits64(bits64(end) + d) for d in range(-8, 9)]
    xs += [rng.uniform(OVERFLOW_FROM, 1e4) for _ in range(200)]
    xs += [LARGEST, math.inf, math.nan, from_bits64(0x7FF0000000000001), from_bits64(SIGN | QUIET
           | 0x7FF0000000000123), 0.0, 5e-324, 2.0**-1022, 2.0**-60, 2.0**-27, 1.0]
    # at random over the whole range, and by their exponent
    xs += [rng.uniform(0, OVERFLOW_FROM * 1.001) for _ in range(45000)]
    xs += [math.ldexp(1 + rng.random(), rng.randrange(-1074, 10)) for _ in range(10000)]
    xs = [x if rng.random() < 0.5 else -x for x in xs]
    calls = _library.in_calls(xs, rng)
    calls += [[x] for x in (FAST_BOUND, OVERFLOW_FROM, math.nan, -math.inf, 1.0)]
    calls += [[1.0, FAST_BOUND], [FAST_BOUND, -1.0, 3.0], [0.5, 1000.0, 0.5]]
    # blocks that leave the fast range, at either lane, and tails that do
    fast_ones = [rng.uniform(0, FAST_BOUND) for _ in range(4000)]
    others = [rng.uniform(FAST_BOUND, 1e3) for _ in range(500)]
    others += [math.nan, math.inf, LARGEST, OVERFLOW_FROM, FAST_BOUND]
    for _ in range(1500):
        call = [rng.choice(fast_ones) for _ in range(rng.choice((2, 3, 4, 5)))]
        call[rng.randrange(len(call))] = rng.choice(others)
        calls.append([x if rng.random() < 0.5 else -x for x in call])
    calls += [[e[0] for e in call] for call in _library.worst_found("Cosh_64f_A50")]
    _library.check("Cosh_64f_A50", model, [(c,) for c in calls])


# ---------------------------------------------------------------------------------------------
# The bound

EACH_N_BELOW = 30 * ROWS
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


LN2 = Interval(2).log()


def _power(n):
    """2^(n/ROWS) / 2, as an interval."""
    return (LN2 * Fraction(n, ROWS)).exp() * Fraction(1, 2)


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
        even = {0: 1, **{k + 2: c for k, c in enumerate(SERIES) if k % 2 == 0}}
        odd = {1: 1, **{k + 2: c for k, c in enumerate(SERIES) if k % 2 == 1}}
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
        e_t1 = ev * e_r2 + r2_max * e_ev + e_ev * e_r2
        e_t1 += half_ulp_at_most((ev + e_ev) * (r2_max + e_r2))
        e_t2 = v * e_t1 + half_ulp_at_most(v * (t1 + e_t1))
        a_max = v + v * t1
        e_a = e_t2 + half_ulp_at_most(a_max + e_t2)
        o1 = C3 * r2_max
        e_o1 = C3 * e_r2 + half_ulp_at_most(C3 * (r2_max + e_r2))
        e_o2 = o1 * e_lin + lin * e_o1 + e_o1 * e_lin
        e_o2 += half_ulp_at_most((o1 + e_o1) * (lin + e_lin))
        b_max = s * (r_max + C3 * r_max**3)
        e_b = e_o2 + e_lin + half_ulp_at_most(b_max + e_o2 + e_lin)
        # F = v Ev(r) + s Os(r) is positive, and Os rises with r
        f_max = v * (1 + C2 * r2_max + C4 * r2_max * r2_max) + s * (r_hi + C3 * r_hi**3)
        # The last rounding costs half an ulp of the value before it, whose largest is f_max plus
        # the errors of the two sums: where the true result lies just below a power of two and
        # that value above it, it rounds on the grid of the binade above, and the half ulp taken
        # here is that binade's, a whole ulp of the true result, which the split by binades of the
        # true result then counts in the ulps of the lower one.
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
    step = LN2 * Fraction(1, ROWS)
    inverse_error = abs(Interval(INVERSE) - 1 / step).magnitude()
    a_max = Interval(OVERFLOW_FROM)
    # |a ROWS/ln2 - n| <= 1/2 + a |inverse - ROWS/ln2| + half an ulp of a * inverse
    offset = Fraction(1, 2) + a_max * inverse_error + half_ulp_at_most(OVERFLOW_FROM * INVERSE)
    tail_rounding = half_ulp_at_most(n_max * STEP_TAIL)
    constant_error = abs(Interval(STEP_HEAD) + STEP_TAIL - step).magnitude() * n_max
    fixed = _double_up(Fraction(tail_rounding) + exact_of(constant_error))
    # r = a - n head, exactly, then less the product by the tail, rounded once
    core = exact_of((step * offset).hi) + Fraction(fixed)
    r_max = _double_up(core + Fraction(half_ulp_at_most(_double_up(core))))
    return n_max, r_max, fixed


def _halves_of(n, lowered):
    """The kernel's two scaled entries for N = n, after checking that both are put together as
    finite positive numbers (a normal exponent field, or 0 for M's least scales)."""
    for m in (n >> K, (-n) >> K):
        field = m - lowered + 1023
        if not 0 <= field < 0x7FF:
            raise ProofError(f"2^{m - lowered} is put together as no finite number")
    return halves(n, lowered)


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
    if len(SERIES) != 3 or BLOCK != 2:
        raise ProofError("the analysis follows an expansion of three coefficients, blocks of two")
    n_max, r_max, fixed = _reduction()
    n_fast = int((math.nextafter(FAST_BOUND, 0) * INVERSE + SHIFTER) - SHIFTER)
    if n_fast >= 1022 * ROWS + 1:
        raise ProofError("the fast range reaches where M has no exponent")
    for n in range(EACH_N_BELOW):
        p, q = _halves_of(n, 1)
        r_lo = 0.0 if n == 0 else -r_max
        rho = None if n == 0 else fixed
        yield Case(p + q, p - q, _power(n), _power(-n), r_lo, r_max, rho, f"n = {n}")
    # Beyond, M is below a quarter of an ulp of P, so that v = s = P; scaled to m = 1.
    for n in range(EACH_N_BELOW, n_fast + 1):
        p, q = _halves_of(n, 1)
        if p + q != p or p - q != p or q < 0:
            raise ProofError(f"M moves P + M or P - M at n = {n}")
    for j in range(ROWS):
        p = scale(1, j, 1)
        case = Case(p, p, _power(j + ROWS), Interval(0), -r_max, r_max, fixed, f"j = {j}, m >= 30")
        # Mt e^-r, which the kernel leaves out, is 2^(-2n/ROWS) e^(-2r) of Pt e^r at n; Pt is p
        # here, within a part in 2^52.
        case.mt_far = p * 2.0 ** (-2 * EACH_N_BELOW / ROWS) * math.exp(2 * r_max) * 1.001
        yield case


def prove():
    check_model()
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
