"""The error of the low-accuracy single-precision complex exponential, in ulps of each part.

Each part of e^(x + iy) is the product F E, rounded once, of two single-precision factors: E for
e^x and F for cos y or sin y, which is sp ~ sin(rho) or cp ~ cos(rho) of the remainder
rho ~ y - k pi/2, with the sign and the exchange that the quadrant k asks for. With
F = f (1 + alpha) and E = e^x (1 + beta), the product is T (1 + gamma) for the true part T = f e^x
and gamma = (1 + alpha)(1 + beta) - 1, so that F E lies within |gamma| |T| < 2^24 |gamma| ulps of T.
Rounding the product costs half an ulp of T while it stays in T's binade. Where T lies just below a
power of two and F E at or above it, the product rounds on the grid of the binade above, whose
numbers lie two ulps of T apart, and that costs up to a whole ulp of T. The proof charges the whole
ulp to every part: each is within 1 + 2^24 |gamma| ulps. Subnormal parts are counted in ulps of the
least normal number, which changes nothing of this count.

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
of pi/2 than about 2^-30. The 64-bit product and the double each round by at most 2^-64 and 2^-53
of their own values, on whichever side of a power of two they fall, so the double is
D = T (1 + gamma) with gamma of about 2^-53. Only the last rounding, to single, is counted in ulps,
and it costs half an ulp of T and no more, also across a power of two: where D crosses into the
binade above T, it lies within 2^24 gamma < 1/2 of T's ulps of that binade's first number, which is
then the nearest single, and no further from T than D is; where it crosses into the binade below,
that binade's half ulp is smaller. Every part is within 1/2 + 2^24 gamma ulps. That also holds
for the parts that the double rounds below 2^-1022: there T lies far below half the least subnormal
single, and so does the double, which rounds to zero. A part is rounded to infinity only if
T (1 + gamma) reaches 2^128 (1 - 2^-25); gamma < 2^-25 then puts T above the largest single, where
the judge takes infinity for the first power of two beyond it. Where |x| >= 2^11 the routine gives
e^x as 0 or infinity, times the rounded cosine and sine of y, whose relative errors far below 1 keep
their signs and keep them from 0: every such part is a zero or an infinity, and the true one lies
below 2^-2900 or above 2^2900.
"""

import math
import struct
import time
from fractions import Fraction
from pathlib import Path

import gmpy2
from gmpy2 import mpfr

from . import _extended, _library, rigorous
from .rigorous import Interval, ProofError

EXPORTS = ("Exp_32fc_A21",)

ROOT = Path(__file__).resolve().parents[2]
PIECES = 128  # parts of each binade of the remainder
NEAR = Fraction(1, 2**24)  # remainders below this are taken one y at a time
U = Fraction(1, 2**24)

F32 = gmpy2.context(precision=24, emin=-148, emax=128, subnormalize=True)
HIGH = gmpy2.context(precision=320)


# ---------------------------------------------------------------------------------------------
# The kernel's definitions, read from the sources and the headers that the library compiles. The
# model below runs them, and the proof takes every one of them from these names.

KERNEL = "complex_elem/exp_f32.cpp"
REAL_BOUND = Fraction(_library.constant(KERNEL, "real_bound"))
IMAGINARY_BOUND = Fraction(_library.constant(KERNEL, "imaginary_bound", after="LowAccuracy"))
BLOCK = _library.constant(KERNEL, "block", after="LowAccuracy")
STEP_K, STEP_INVERSE, STEP_HEAD, STEP_TAIL = [  # 2^k rows; ln2/2^k as head and tail
    v if isinstance(v, int) else Fraction(v)
    for v in _library.constant("numeric/exp_step.h", "ln2_by_128_f32")
]
# e^r ~ 1 + r + SQUARE_FACTOR r^2 around the table's rows.
SQUARE_FACTOR = Fraction(_extended.written(
    "numeric/exp_step.h", "return ((x.r * x.r) * @ + (ratio + x.r)) * head + head;"))
EXP_TABLE = [[Fraction(v) for v in row] for row in _library.table(
    "numeric/tables/exp2_head_ratio_128_f32.h", "exp2_head_ratio_128_f32")]
HALF_PI_PARTS = [Fraction(v) for v in _library.constant("numeric/pi.h", "half_pi_in_4_f32")]
EXACT_PARTS = 3  # the parts whose multiples the remainder loses before the polynomials
SINE = [Fraction(v) for v in _library.constant("numeric/quadrant.h", "sine_series_f32")]
COSINE = [Fraction(v) for v in _library.constant("numeric/quadrant.h", "cosine_series_f32")]
SHIFTER = Fraction(3, 2) * 2**23  # rounds a single below 2^22 to an integer
# 2/pi as the kernel forms it: the single nearest to 1/pi, doubled.
with gmpy2.local_context(HIGH):
    INVERSE_HALF_PI = 2 * Fraction(_library.single(1 / gmpy2.const_pi()))
# Elements from this |x| on take other steps in the scalar routine.
HUGE_EXPONENT = Fraction(_library.constant("complex_elem/scalar/parts.h", "huge_exponent"))


# ---------------------------------------------------------------------------------------------
# The model: each element by itself. The loops run blocks of BLOCK elements while every element
# is in the fast range; a block that leaves it is redone a vector at a time, where each element in
# the fast range keeps the vector formula and each other goes through the scalar routine alone.
# The last elements take the same vectors, filled up with copies. A lane's steps never see
# another's, so every element gets what it would get alone: its neighbours choose no path.

_PACKED = struct.Struct("<f")


def _s(v):
    """v rounded to single: the cast of the platform, or the library's rounding where it would
    raise on a value beyond the largest single."""
    try:
        return _PACKED.unpack(_PACKED.pack(v))[0]
    except OverflowError:
        return _library.single(v)


class _Singles:
    """The kernel's single constants as floats."""

    real_bound, imaginary_bound = float(REAL_BOUND), float(IMAGINARY_BOUND)
    inverse, head, tail = float(STEP_INVERSE), float(STEP_HEAD), float(STEP_TAIL)
    square_factor = float(SQUARE_FACTOR)
    table = [(float(h), float(r)) for h, r in EXP_TABLE]
    parts = [float(p) for p in HALF_PI_PARTS]
    sine, cosine = [float(c) for c in SINE], [float(c) for c in COSINE]
    shifter, inverse_half_pi = float(SHIFTER), float(INVERSE_HALF_PI)


def _horner(z, c):
    acc = c[-1]
    for ci in reversed(c[:-1]):
        acc = _s(_s(acc * z) + ci)
    return acc


def sine_and_cosine(y):
    """k mod 4 for the k nearest to y 2/pi, and the polynomials' sp ~ sin r and cp ~ cos r of
    r = y - k pi/2."""
    c = _Singles
    k = _s(_s(_s(y * c.inverse_half_pi) + c.shifter) - c.shifter)
    r = y
    for p in c.parts[:EXACT_PARTS]:
        r = _s(r - _s(k * p))
    z = _s(r * r)
    # The last part of pi/2 counts only in the sine's leading term.
    rho = _s(r - _s(k * c.parts[EXACT_PARTS]))
    return int(k) % 4, _s(_horner(z, c.sine) * rho), _horner(z, c.cosine)


def fast(x, y):
    """The vector formula on one element."""
    c = _Singles
    n = _s(_s(_s(x * c.inverse) + c.shifter) - c.shifter)
    r = _s(x - _s(n * c.head))
    if c.tail != 0:
        r = _s(r - _s(n * c.tail))
    whole = int(n)
    head, ratio = c.table[whole & (2**STEP_K - 1)]
    significand = _s(_s(_s(_s(_s(r * r) * c.square_factor) + _s(ratio + r)) * head) + head)
    exp_x = _s(significand * math.ldexp(1.0, whole >> STEP_K))

    quadrant, sp, cp = sine_and_cosine(y)
    sin, cos = (sp, cp, -sp, -cp)[quadrant], (cp, -sp, -cp, sp)[quadrant]
    return _s(cos * exp_x), _s(sin * exp_x)


def in_fast_range(x, y):
    return abs(x) <= _Singles.real_bound and abs(y) <= _Singles.imaginary_bound


_DEFAULT_NAN = _library.from_bits64(0xFFF8000000000000)  # what the processor makes of inf * 0


def _exp_of_special(x, y):
    """The scalar routine where a part is zero, infinite or a NaN, or |x| >= HUGE_EXPONENT: in
    doubles but for the extended routines' results."""
    if math.isnan(x) and not math.isfinite(y):
        re, im = (x if math.isnan(x) else y), (y if math.isnan(y) else x)
        return re * re, im * im
    if not math.isfinite(y):
        if math.isinf(x) and x < 0:
            return 0.0, (0.0 if math.isnan(y) else math.copysign(0.0, y))
        nan = y if math.isnan(y) else _DEFAULT_NAN
        return (x if math.isinf(x) else nan), nan
    with gmpy2.local_context(_library.EXTENDED):
        magnitude = x if math.isnan(x) else _library.to_double(_extended.expl(mpfr(x)))
        if y == 0:
            return magnitude, y
        return (magnitude * _library.to_double(_extended.cosl(mpfr(y))),
                magnitude * _library.to_double(_extended.sinl(mpfr(y))))


def scalar(x, y):
    """The scalar routine on the element widened to double, and its parts narrowed to single."""
    ordinary = all(math.isfinite(v) and v != 0 for v in (x, y))
    if not ordinary or not abs(x) < float(HUGE_EXPONENT):
        re, im = _exp_of_special(x, y)
    else:
        with gmpy2.local_context(_library.EXTENDED):
            sine, cosine = _extended.sincosl(mpfr(y))
            magnitude = _extended.expl(mpfr(x))
            re, im = _library.to_double(magnitude * cosine), _library.to_double(magnitude * sine)
    return _s(re), _s(im)


def model(elements):
    return [fast(x, y) if in_fast_range(x, y) else scalar(x, y) for x, y in elements]


# The kernel's steps as the model above runs them. The quadratic's and the polynomials' higher
# terms lie far below an ulp of the result, and a change of their order moves results too rarely
# for any sample to show: a change to these functions fails here until the model follows.
_library.require_modelled(KERNEL, {
    "static Outcome<Cplx32> special(Cplx32 z)":
        "return through_scalar_checked<own_zels_cexp_scalar>(z);",
}, after='struct Exp {')
_library.require_modelled(KERNEL, {
    "static Mask in_fast_range(Complex<F32x4> z)":
        "return (abs(z.re) <= real_bound) & (abs(z.im) <= imaginary_bound);",
    "static Complex<F32x4> fast(Complex<F32x4> z)":
        "const auto x = reduce_exp(z.re, ln2_by_128_f32); const F32x4 exp_x = "
        "exp_significand(x) * power_of_two<F32x4>(x.m); constexpr auto& parts = "
        "half_pi_in_4_f32; const auto [k, quadrant] = nearest_quadrant(z.im); const F32x4 r ="
        " subtract_multiple(z.im, k, std::array{parts[0], parts[1], parts[2]}); const auto "
        "[sin, cos] = turned(quadrant, horner(r * r, sine_series_f32) * (r - k * parts[3]), "
        "horner(r * r, cosine_series_f32)); return {cos * exp_x, sin * exp_x};",
}, after='struct LowAccuracy : Exp {')
_library.require_modelled("complex_elem/scalar/exp_log.cpp", {
    "Cplx64 exp_of_finite(Flt80 x, Flt80 y)":
        "const auto [s, c] = own_zels_sincosl_scalar(y); const Flt80 magnitude = "
        "own_zels_expl_scalar(x); return rounded(magnitude * c, magnitude * s);",
    "Cplx64 exp_of_special(Cplx64 z)":
        "const auto [x, y] = z; if (is_nan(x) && !is_finite(y)) return nan_parts(z); if "
        "(!is_finite(y)) { if (is_infinite(x) && is_negative(x)) return {0, is_nan(y) ? 0 : "
        "sign_of(y)}; const Flt64 nan = rounded(no_angle(extended(y))); return "
        "{is_infinite(x) ? x : nan, nan}; } const Flt64 magnitude = "
        "rounded(own_zels_expl_scalar(extended(x))); if (is_zero(y)) return {magnitude, y}; "
        "return {magnitude * rounded(own_zels_cosl_scalar(extended(y))), magnitude * "
        "rounded(own_zels_sinl_scalar(extended(y)))};",
    "Cplx64 own_zels_cexp_scalar(Cplx64 z)":
        "if (!is_ordinary(z) || !is_below(z.re, huge_exponent)) [[unlikely]] return "
        "with_subnormal_signal(exp_of_special(z)); return exp_of_finite(extended(z.re), "
        "extended(z.im));",
})
_library.require_modelled("complex_elem/scalar_step.h", {
    "inline Cplx32 NarrowCplx32(Cplx64 z)":
        "return with_subnormal_signal(Cplx32{static_cast<Flt32>(z.re), "
        "static_cast<Flt32>(z.im)});",
    "Outcome<Z> through_scalar_checked(Z z, std::same_as<Z> auto... others)":
        "return with_overflow_rule(through_scalar<routine>(z, others...), z, others...);",
    "Z through_scalar(Z z, std::same_as<Z> auto... others)":
        "const Cplx64 result = routine(widen(z), widen(others)...); if constexpr "
        "(std::same_as<Z, Cplx32>) { return NarrowCplx32(result); } else { return result; }",
})


# ---------------------------------------------------------------------------------------------
# The model against the build.

LARGEST = float(Fraction(2**24 - 1, 2**24) * 2**128)
CHECKED_ELEMENTS = 100_000
OUTSIDE_ELEMENTS = 6400  # of them outside the fast range


def _single_above(v):
    return _library.from_bits32(_library.bits32(v) + 1) if v >= 0 else -_single_below(-v)


def _single_below(v):
    return _library.from_bits32(_library.bits32(v) - 1) if v > 0 else -_single_above(-v)


def _draws():
    """Elements of the fast range and elements outside it: the ends and insides of every piece
    of the proof's split, its edges, and random ones."""
    rng = _library.random("Exp_32fc_A21 elements")
    f = _library.single
    signed = lambda v: v if rng.random() < 0.5 else -v  # noqa: E731
    log_uniform = lambda lo, hi: math.exp(rng.uniform(math.log(lo), math.log(hi)))  # noqa: E731
    real_bound, imaginary_bound = _Singles.real_bound, _Singles.imaginary_bound

    # x: every row of the table and the eight pieces of r, at their ends and inside.
    step = math.log(2) / 2**STEP_K
    r_top = step / 2
    xs = []
    m_top = int(real_bound / step / 2**STEP_K)
    for j in range(2**STEP_K):
        cuts = [-r_top + 2 * r_top * i / 8 for i in range(9)]
        points = cuts + [rng.uniform(a, b) for a, b in zip(cuts, cuts[1:])] * 2
        for r in points:
            m = rng.randint(-m_top, m_top - 1)
            xs.append(f((m * 2**STEP_K + j) * step + r))
    xs += [f(signed(log_uniform(2**-149, 1))) for _ in range(3000)]
    xs += [real_bound, -real_bound, _single_below(real_bound), -_single_below(real_bound)]
    xs += [0.0, -0.0]
    xs = [x for x in xs if abs(x) <= real_bound]

    # y: every piece of y - k pi/2, in every binade from 2^-24, for k = 0 and another k, at its
    # ends and inside; and the singles nearest to multiples of pi/2.
    k_top = int(imaginary_bound * 2 / math.pi)
    ys = []
    e = -24
    while 2.0**e < math.pi / 4:
        for i in range(PIECES):
            lo, hi = 2.0**e * (1 + i / PIECES), 2.0**e * (1 + (i + 1) / PIECES)
            for rho in (lo, rng.uniform(lo, hi)):
                ys.append(f(signed(rho)))
                ys.append(f(signed(rng.randint(1, k_top) * math.pi / 2 + signed(rho))))
        e += 1
    for _ in range(600):
        centre = f(rng.randint(1, k_top) * math.pi / 2)
        ys += [signed(v) for v in (centre, _single_above(centre), _single_below(centre))]
    ys += [f(signed(log_uniform(2**-149, 2**-24))) for _ in range(1000)]
    ys += [imaginary_bound, -imaginary_bound, _single_below(imaginary_bound), 0.0, -0.0]
    ys = [y for y in ys if abs(y) <= imaginary_bound]

    fast_elements = []
    for i in range(max(len(xs), len(ys))):
        fast_elements.append((xs[i] if i < len(xs) else rng.choice(xs),
                              ys[i] if i < len(ys) else rng.choice(ys)))
    rng.shuffle(fast_elements)
    while len(fast_elements) < CHECKED_ELEMENTS - OUTSIDE_ELEMENTS:
        fast_elements.append((f(rng.uniform(-real_bound, real_bound)),
                              f(rng.uniform(-imaginary_bound, imaginary_bound))))

    # Outside the fast range: x beyond its bound or y beyond its own, with the other part anywhere,
    # through every step of the extended routines (about the edges of their paths, which the
    # definitions that their model runs give), and zeros, infinities and NaNs.
    huge = float(HUGE_EXPONENT)
    exp_edges = [float(v) for v in (_extended.NEAR_ZERO_END, *_extended.NEAR_RUNGS)]
    angle_edges = [float(v) for v in (_extended.SIN_COS_LADDERS_END, *_extended.RUNGS,
                                      _extended.NEGLIGIBLE)] + [math.pi / 4]
    reduction_edges = [float(_extended.FIVE_FROM), float(_extended.PIECES_FROM)]
    # The least single at which the extended exponential itself overflows.
    past_overflow = _single_above(f(float(_extended.OVERFLOW_FROM)))

    def any_x():
        return rng.choice([
            lambda: f(signed(log_uniform(2**-149, real_bound))),
            lambda: f(signed(rng.choice(exp_edges) * rng.uniform(0.99, 1.01))),
            lambda: f(signed(log_uniform(real_bound, huge))),
            lambda: f(signed(log_uniform(huge, LARGEST))),
            lambda: signed(rng.choice([_single_above(real_bound), huge, _single_below(huge),
                                       past_overflow, LARGEST, math.inf, 0.0])),
        ])()

    def any_y():
        return rng.choice([
            lambda: f(signed(log_uniform(2**-149, imaginary_bound))),
            lambda: f(signed(rng.choice(angle_edges) * rng.uniform(0.99, 1.01))),
            lambda: f(signed(log_uniform(imaginary_bound, LARGEST))),
            lambda: f(signed(log_uniform(imaginary_bound, LARGEST))),
            lambda: f(signed(rng.choice(reduction_edges) * rng.uniform(0.99, 1.01))),
            lambda: signed(rng.choice([_single_above(imaginary_bound), LARGEST, math.inf, 0.0])),
        ])()

    def nan():
        return _library.from_bits32((rng.getrandbits(1) << 31) | 0x7FC00000 | rng.getrandbits(22))

    slow_elements = []
    for _ in range(OUTSIDE_ELEMENTS - 400):
        if rng.random() < 0.5:
            beyond = rng.random() < 0.7
            x, y = f(signed(log_uniform(real_bound, huge))) if beyond else any_x(), any_y()
        else:
            x, y = any_x(), any_y()
        if in_fast_range(x, y):
            y = f(signed(log_uniform(imaginary_bound, LARGEST)))
        slow_elements.append((x, y))
    for _ in range(400):
        choice = rng.random()
        if choice < 0.3:
            slow_elements.append((nan(), rng.choice([any_y(), nan(), math.inf, 0.0])))
        elif choice < 0.6:
            slow_elements.append((rng.choice([any_x(), nan(), -math.inf, -0.0]), nan()))
        else:
            slow_elements.append((any_x(), signed(rng.choice([0.0, math.inf]))))
    return fast_elements, slow_elements


def _calls():
    """Calls of every shape: one element alone, a tail of one to seven behind whole blocks,
    blocks that all stay in the fast range and blocks that one element or many leave."""
    rng = _library.random("Exp_32fc_A21 calls")
    fast_elements, slow_elements = _draws()
    calls = []
    for call in _library.worst_found(EXPORTS[0]):
        calls.append(call)
        calls.append([rng.choice(fast_elements) for _ in range(BLOCK)] + call)
    while fast_elements or slow_elements:
        length = rng.choice([1, 2, 3, 4, 5, 7, BLOCK, BLOCK + 1, BLOCK + 4, BLOCK + 5,
                             2 * BLOCK - 1, 3 * BLOCK, 40, 64])
        share = rng.choice([0, 0, 0.02, 0.1, 0.5, 1])
        call = []
        for _ in range(length):
            pool = slow_elements if (rng.random() < share and slow_elements) else fast_elements
            pool = pool or slow_elements
            if pool:
                call.append(pool.pop())
        if call:
            calls.append(call)
    return calls


def check_model():
    """Runs the model against the build on every call of `_calls`."""
    return _library.check("Exp_32fc_A21", model, [(call,) for call in _calls()])


def constants():
    """The kernel's definitions, under the names that the analysis below uses."""
    c = {
        "real_bound": REAL_BOUND, "imaginary_bound": IMAGINARY_BOUND, "k": STEP_K,
        "inverse": STEP_INVERSE, "head": STEP_HEAD, "tail": STEP_TAIL,
        "pi_parts": HALF_PI_PARTS, "sine": SINE, "cosine": COSINE,
        "inverse_half_pi": INVERSE_HALF_PI, "square_factor": SQUARE_FACTOR,
    }
    if c["k"] != 7 or len(c["pi_parts"]) != EXACT_PARTS + 1 or len(c["sine"]) != 4 or len(
        c["cosine"]
    ) != 5 or c["tail"] == 0 or c["square_factor"] != Fraction(1, 2):
        raise ProofError("the kernel's constants are not those that this proof follows")
    return c


# Single precision, exactly.


def _q(x):
    """x exactly, an mpfr at whatever precision it was computed (which converting it to the
    working precision first would round away)."""
    if isinstance(x, type(mpfr(0))):
        n, d = x.as_integer_ratio()
        return Fraction(int(n), int(d))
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
    table = [tuple(row) for row in EXP_TABLE]
    if len(table) != 2 ** c["k"]:
        raise ProofError("the table of 2^(j/128) has not 128 rows")
    inv, head, tail, bound = c["inverse"], c["head"], c["tail"], c["real_bound"]
    shifter = SHIFTER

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
    for e in range(-149, rigorous.floor_log2(bound) + 1):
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
            b, e_b2 = rounded(rr * c["square_factor"])
            e_b = e_rr * c["square_factor"] + e_b2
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
    shifter = SHIFTER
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
    for e in range(-1, rigorous.floor_log2(bound) + 1):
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
                    alpha = abs(_sine_part(y, k) / gmpy2.sin(rho) - 1)
                    alpha = _q(alpha) + Fraction(1, 2**250)
                    if alpha > near_worst[0]:
                        near_worst = (alpha, y)
                y = _next_up(y)
    return sine_worst, cosine_worst, near_worst


def _next_up(y):
    with gmpy2.local_context(F32):
        return _q(gmpy2.next_above(mpfr(gmpy2.mpq(y.numerator, y.denominator))))


def _sine_part(y, k):
    """The model's sp for the single y of quadrant k, exactly."""
    quadrant, sp, _ = sine_and_cosine(float(y))
    if quadrant != k % 4:
        raise ProofError(f"y = {float(y)!r} is not of the quadrant it is taken for")
    return mpfr(sp)


def fallback():
    """The parts of the scalar routine, RN64(M C) = T (1 + e), rounded to double, D = T (1 + gamma)
    with gamma = (1 + e)(1 + 2^-53) - 1, and then to single: within 1/2 + 2^24 gamma ulps."""
    beta, beta_detail = _extended.expl_error(HUGE_EXPONENT)
    alpha, alpha_one, alpha_detail = _extended.sincosl_error()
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
    start = time.monotonic()
    checked = check_model()
    CHECK_DETAIL[:] = [f"model checked on {checked} elements in {time.monotonic() - start:.1f} s"]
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
            "takes the last two roundings of the reduction and its own, and e^x's significand "
            "near 1",
        )
    }


DETAIL = []  # what decides the figure, for a reader who runs this module itself
FALLBACK_DETAIL = []
CHECK_DETAIL = []

if __name__ == "__main__":
    print(float(prove()["Exp_32fc_A21"].figure), *DETAIL, *CHECK_DETAIL)
