"""Atan2 and Arg of doubles, to low accuracy: a model of the kernel, checked against the build bit
for bit, and a bound of its error over the whole domain.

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

The last rounding of each branch, where the true result lies just below a power of two (1/2 on the
flat branch, 1 on the steep one, 2 where x < 0) and the value before it lies above: `rounded` and
the last step of `_prove` charge half an ulp of the binade that the value before rounding can
reach, which is a whole ulp of a result below the power, and the error is then counted in ulps of
the least true result of the piece. So a value that passes the power and rounds on the coarser grid
above it is covered. On the processor's path the value before the store is within 2^-11 ulp of the
true result, so one past the power rounds to the power itself, within X87_PATH.
"""

import ctypes
import math
import mmap
import platform
from fractions import Fraction

import gmpy2
from gmpy2 import mpfr

from . import _library, rigorous

EXPORTS = ("Atan2_64f_A50", "Arg_64fc_A50")

# ---------------------------------------------------------------------------------------------
# The kernel, as it runs: every constant read from its source

SOURCE = "trig/atan2_f64.cpp"
_KERNEL = "struct LowAccuracy"

# atan t / t in powers of t^2.
SERIES = [float(c) for c in _library.constant(SOURCE, "series", after=_KERNEL)]
# The fast range is the open interval between these, for each of the block's operands.
LOWER_BOUND = _library.constant(SOURCE, "lower_bound", after=_KERNEL)
UPPER_BOUND = _library.constant(SOURCE, "upper_bound", after=_KERNEL)
BLOCK = _library.constant(SOURCE, "block", after=_KERNEL)
# The shared division: its dividend, and the factor that takes it back out.
DIVIDEND = float(_library.constant(SOURCE, "of_all", after="Block reciprocals"))
QUARTER = _library.constant(SOURCE, "of_first_two", after="Block reciprocals")
# Two doubles to a vector: the elements of one lane, one in each of the block's four vectors,
# share a division.
LANES = 2
# The doubles nearest pi and pi/2 (pi/2 is pi halved, exactly).
PI = math.pi
HALF_PI = PI / 2


def _negative(v):
    return math.copysign(1.0, v) < 0



def in_two_chains(z):
    """SERIES at z, as the kernel sums it: the even and the odd terms in w = z^2, side by side."""
    w = z * z
    return _library.horner(w, SERIES[0::2]) + _library.horner(w, SERIES[1::2]) * z


def reciprocals(d):
    """The reciprocals of four denominators from one division."""
    first_two, last_two = d[0] * d[1], d[2] * d[3]
    of_all = DIVIDEND / (first_two * last_two)
    of_first_two = (last_two * of_all) * QUARTER
    of_last_two = (first_two * of_all) * QUARTER
    return [of_first_two * d[1], of_first_two * d[0], of_last_two * d[3], of_last_two * d[2]]


def in_fast_range(v):
    return LOWER_BOUND < abs(v) < UPPER_BOUND  # never for a NaN


def fast_block(ys, xs):
    """A block of BLOCK elements on the fast path."""
    ay, ax = [abs(y) for y in ys], [abs(x) for x in xs]
    steep = [a > b for a, b in zip(ay, ax)]
    rise = [-b if s else a for s, a, b in zip(steep, ay, ax)]
    run = [a if s else b for s, a, b in zip(steep, ay, ax)]  # the larger
    inverse = [0.0] * BLOCK
    for lane in range(LANES):
        group = range(lane, BLOCK, LANES)
        for k, r in zip(group, reciprocals([run[k] for k in group])):
            inverse[k] = r
    results = []
    for k in range(BLOCK):
        t = rise[k] * inverse[k]
        r = in_two_chains(t * t) * t + (HALF_PI if steep[k] else 0.0)
        if _negative(xs[k]):
            r = -r + PI
        results.append(math.copysign(r, -1.0) if _negative(ys[k]) else r)
    return results


# The processor's arctangent of y/x at 64 bits, rounding to nearest, stored as a double. No
# arithmetic of MPFR gives that instruction's last bit, so the model runs it: nine instructions of
# x86-64 machine code, called through ctypes. They set the precision of the x87 unit as the kernel's
# guard does and restore it.
_FPATAN_CODE = bytes.fromhex(
    "4883ec18"  # sub rsp, 24
    "d97c2410"  # fnstcw [rsp+16]
    "66c74424127f03"  # mov word [rsp+18], 0x037f: every exception masked, 64 bits, to nearest
    "d96c2412"  # fldcw [rsp+18]
    "f20f110424"  # movsd [rsp], xmm0 (y)
    "f20f114c2408"  # movsd [rsp+8], xmm1 (x)
    "dd0424"  # fld qword [rsp]
    "dd442408"  # fld qword [rsp+8]
    "d9f3"  # fpatan: atan(st1 / st0), with the quadrant of (st0, st1)
    "dd1c24"  # fstp qword [rsp]
    "d96c2410"  # fldcw [rsp+16]
    "f20f100424"  # movsd xmm0, [rsp]
    "4883c418"  # add rsp, 24
    "c3"  # ret
)
_fpatan = None


def x87_atan2(y, x):
    global _fpatan
    if _fpatan is None:
        if platform.machine() not in ("x86_64", "AMD64"):
            raise rigorous.ProofError("the model of the x87 path runs on x86-64 only")
        code = mmap.mmap(-1, mmap.PAGESIZE, prot=mmap.PROT_READ | mmap.PROT_WRITE | mmap.PROT_EXEC)
        code.write(_FPATAN_CODE)
        address = ctypes.addressof(ctypes.c_char.from_buffer(code))
        _fpatan = (code, ctypes.CFUNCTYPE(ctypes.c_double, ctypes.c_double, ctypes.c_double)(
            address))
    return _fpatan[1](y, x)


def atan2_model(ys, xs):
    """The kernel on a whole call: blocks of BLOCK elements, each on the fast path if every operand
    of it is in the fast range and otherwise element by element on the processor's; then the last
    elements one by one, each filling a block with copies of itself (its four denominators equal)
    if both its operands are in the fast range."""
    n = len(ys)
    end = n & -BLOCK
    out = []
    for i in range(0, end, BLOCK):
        y, x = ys[i : i + BLOCK], xs[i : i + BLOCK]
        if all(in_fast_range(v) for v in y + x):
            out += fast_block(y, x)
        else:
            out += [x87_atan2(a, b) for a, b in zip(y, x)]
    for a, b in zip(ys[end:], xs[end:]):
        if in_fast_range(a) and in_fast_range(b):
            out.append(fast_block([a] * BLOCK, [b] * BLOCK)[0])
        else:
            out.append(x87_atan2(a, b))
    return out


def arg_model(zs):
    return atan2_model([z[1] for z in zs], [z[0] for z in zs])


# The kernel's steps as the model above runs them. The series' higher terms and the shared
# reciprocal's last roundings lie far below an ulp of the result, and a change of their order moves
# results too rarely for any sample to show: a change to these functions fails here until the model
# follows.
_library.require_modelled(SOURCE, {
    "Block reciprocals(const Block& d)":
        "const F64x2 first_two = d[0] * d[1]; const F64x2 last_two = d[2] * d[3]; const F64x2"
        " of_all = 4 / (first_two * last_two); const F64x2 of_first_two = (last_two * of_all)"
        " * 0.25; const F64x2 of_last_two = (first_two * of_all) * 0.25; return {of_first_two"
        " * d[1], of_first_two * d[0], of_last_two * d[3], of_last_two * d[2]};",
})
_library.require_modelled(SOURCE, {
    "static Mask is_moderate(F64x2 v)":
        "return Mask(abs(v) > lower_bound) & (abs(v) < upper_bound);",
    "static Mask in_fast_range(F64x2 y, F64x2 x)":
        "return is_moderate(y) & is_moderate(x);",
    "static Block fast_block(const Block& y, const Block& x)":
        "const auto steep = generate<4>([&](int v) { return Mask(abs(y[v]) > abs(x[v])); }); "
        "const auto t = generate<4>([&](int v) { return folded(steep[v], abs(y[v]), "
        "abs(x[v])); }); const Block inverse = reciprocals({t[0].run, t[1].run, t[2].run, "
        "t[3].run}); return generate<4>([&](int v) { return in_quadrant(unfolded(steep[v], "
        "t[v].rise * inverse[v], series), y[v], x[v]); });",
}, after='struct LowAccuracy : Atan2<Flt64>')
_library.require_modelled("numeric/angle.h", {
    "V in_quadrant(V r, V y, V x, RealOf<V> half_turn = pi<V>)":
        "return or_sign(xor_sign(r, sign_of(x)) + only_where(is_negative(x), "
        "broadcast(half_turn)), sign_of(y));",
})
_library.require_modelled("trig/atan2.h", {
    "static T special(T y, T x)":
        "return static_cast<T>(x87_atan2(y, x));",
}, after='struct Atan2 {')


# ---------------------------------------------------------------------------------------------
# The model against the build


def _edges():
    inside = [math.nextafter(LOWER_BOUND, math.inf), math.nextafter(UPPER_BOUND, 0)]
    outside = [0.0, 5e-324, 2.0**-1022, 1e-300, LOWER_BOUND, UPPER_BOUND, 2.0**256, 1e300,
               math.inf, math.nan]
    return [s * v for v in inside for s in (1, -1)], [s * v for v in outside for s in (1, -1)]


def _point(rng, k=None, steep=None, near=None):
    """An element (y, x) of the fast range with |t| in the binade [2^-k, 2^(1-k)) (k = 0: t = 1),
    on either branch and with either signs. Pieces end at multiples of 2^-k / 1024 and less, so a
    quotient is drawn at such an end now and then."""
    if k is None:
        k = rng.choice([0, 1, 1, 1, 2, 3, rng.randint(1, 12), rng.randint(1, 512)])
    # The denominator, so that the numerator stays inside the fast range too.
    lowest = math.log2(LOWER_BOUND) + k + 1
    d = 2.0 ** rng.uniform(lowest, math.log2(UPPER_BOUND))
    if k == 0:
        n = d
    else:
        shape = rng.random()
        if shape < 0.1:
            f = 1 + rng.randrange(1024) / 1024  # an end of a piece, or next to one
        elif shape < 0.15:
            f = 2 - 2.0**-52
        else:
            f = rng.uniform(1, 2)
        n = math.ldexp(d * f, -k)
        if shape < 0.1:
            n = n + rng.choice([0, 1, -1]) * math.ulp(n)
    if near is not None:
        n = d * rng.uniform(near, 1)
    n = min(n, d)
    if steep is None:
        steep = rng.random() < 0.5
    y, x = (d, n) if steep else (n, d)
    return rng.choice([1, -1]) * y, rng.choice([1, -1]) * x


def _calls(rng):
    """Calls of (ys, xs) that go down every path of the kernel."""
    inside, outside = _edges()
    calls = []

    def call(points):
        calls.append(([p[0] for p in points], [p[1] for p in points]))

    # Whole blocks on the fast path: every binade of t, both branches, all signs, and partners
    # from anywhere in the fast range.
    for _ in range(5000):
        call([_point(rng) for _ in range(BLOCK * rng.choice([1, 1, 2, 3]))])
    for k in range(0, 513):
        for steep in (False, True):
            call([_point(rng, k, steep) for _ in range(BLOCK)])
    # Near the diagonal, where the errors are largest, with random partners.
    for _ in range(800):
        call([_point(rng, 1, rng.random() < 0.7, near=0.999) for _ in range(BLOCK)])
    # Blocks at the ends of the fast range, and blocks that leave it for the processor's path.
    for _ in range(800):
        points = [_point(rng) for _ in range(BLOCK)]
        for _ in range(rng.choice([1, 1, 2])):
            j = rng.randrange(BLOCK)
            v = rng.choice(inside + outside)
            other = rng.choice(inside + outside) if rng.random() < 0.2 else points[j][1]
            points[j] = (v, other) if rng.random() < 0.5 else (other, v)
        call(points)
    # The last elements, alone: calls of one, five and nine, some leaving the fast range.
    for n in [1] * 1500 + [5] * 500 + [9] * 500 + list(range(1, 24)) * 20:
        points = [_point(rng) for _ in range(n)]
        if rng.random() < 0.1:
            j = rng.randrange(n)
            points[j] = (rng.choice(inside + outside), points[j][1])
        call(points)
    # Special operands with each other.
    specials = inside + outside + [1.0, -1.0]
    call([(a, b) for a in specials for b in specials])
    for points in _library.worst_found(EXPORTS[0]):
        call(points)
        if len(points) < BLOCK:
            # The same elements after a whole block, as the last of a longer call.
            call([_point(rng) for _ in range(BLOCK)] + points)
    return calls


def check_model():
    """The model against the build, on each export: some 10^5 elements, from this run's seed."""
    for name in EXPORTS:
        rng = _library.random(name)
        calls = _calls(rng)
        if name == "Arg_64fc_A50":
            calls = [([(x, y) for y, x in zip(ys, xs)],) for ys, xs in calls]
            calls += [(points,) for points in _library.worst_found(name)]
            _library.check(name, arg_model, calls)
        else:
            _library.check(name, atan2_model, calls)


# ---------------------------------------------------------------------------------------------
# The analysis

# Blocks with an operand outside the fast range take the processor's arctangent, whose result at
# 64 bits is within one of its units (2^-11 ulp of a double); its store rounds once more.
X87_PATH = Fraction(1, 2) + Fraction(1, 2**10)

# Working precision of the intervals; every operation rounds upward, and lower ends are found as
# minus the upper end of the negated value.
BITS = 160
LEAST_NORMAL = mpfr(2) ** -1022
U = Fraction(1, 2**53)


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
    """The least and the largest magnitude of an operand on the fast path: both bounds are
    outside."""
    return mpfr(math.nextafter(LOWER_BOUND, math.inf)), mpfr(math.nextafter(UPPER_BOUND, 0))


def check_normal_throughout():
    """Every step of the shared reciprocal stays among normal doubles, so that each rounds with a
    relative error of at most u / (1 + u), and the scalings by DIVIDEND and QUARTER are exact:
    rounding is monotonic, so the extremes come from the extreme operands."""
    if DIVIDEND * QUARTER != 1 or not is_power_of_two(Box(mpfr(DIVIDEND))):
        raise rigorous.ProofError("the shared division's dividend is not a power of two that the "
                                  "factor after it takes out")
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
        both(DIVIDEND / product[1], DIVIDEND / product[0])                 # 4 / (P Q)
        # Q I is 4/P to within three roundings, A is a quarter of it, and 1/d0 = A d1 is 1/d0 to
        # within five: a relative 2^-50 covers them all.
        slack = 1 + mpfr(2) ** -50
        both(DIVIDEND / pair[1] / slack, DIVIDEND / pair[0] * slack)       # Q I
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
    check_model()
    series = SERIES
    if len(series) < 2 or series[0] != 1:
        raise rigorous.ProofError("the series does not start at 1: atan t / t is 1 at t = 0")
    with gmpy2.local_context(gmpy2.context(), precision=BITS, round=gmpy2.RoundDown):
        pi_low = gmpy2.const_pi()
    pi = Box(pi_low, gmpy2.const_pi())
    pi_double = mpfr(PI)
    half_pi = Box(pi.lo / 2, pi.hi / 2)
    half_pi_double = Value.constant(HALF_PI)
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
