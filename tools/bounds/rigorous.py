"""What the proofs share: Sollya run as a program, and interval arithmetic that rounds outward, so
that every figure a proof returns is an upper bound of what it bounds.

Numbers cross from Sollya as exact rationals, printed as dyadic numbers (`mb-e`), and the intervals
hold gmpy2 numbers at a precision high enough that their outward rounding costs nothing that a
figure in ulps could show.
"""

import math
import re
import subprocess
from dataclasses import dataclass
from fractions import Fraction

import gmpy2
from gmpy2 import mpfr

PRECISION = 256
MPFR, MPZ, MPQ = type(mpfr(0)), type(gmpy2.mpz(0)), type(gmpy2.mpq(0))


class ProofError(Exception):
    """A step of a proof does not hold, or a tool did not prove what was asked of it."""


@dataclass(frozen=True)
class Bound:
    """What a proof shows of one export, in ulps of the true result."""

    figure: object  # over the whole domain: a Fraction, an integer or an mpfr, rounded upward
    outside: object = None  # outside the exception's region, where it names one
    where: str = ""  # the region and the causes, in a few words


def dyadic(text):
    """The number that Sollya writes as `m`, `mb-e`, `m/n` or a decimal, exactly."""
    text = text.strip()
    if match := re.fullmatch(r"(-?\d+)b(-?\d+)", text):
        return Fraction(int(match[1])) * Fraction(2) ** int(match[2])
    return Fraction(text)


def exact(x):
    """A double, an mpfr, an integer or a Fraction as a Fraction, without rounding."""
    if isinstance(x, Fraction):
        return x
    if isinstance(x, int):
        return Fraction(x)
    if isinstance(x, float):
        return Fraction(x)
    if isinstance(x, (MPZ, MPQ)):
        return Fraction(int(x.numerator), int(x.denominator))
    # An mpfr as it stands, at its own precision: mpfr(x) would round it to the context's.
    numerator, denominator = (x if isinstance(x, MPFR) else mpfr(x)).as_integer_ratio()
    return Fraction(int(numerator), int(denominator))


def _run(program, script, suffix):
    try:
        done = subprocess.run(
            [program, *suffix], input=script, capture_output=True, text=True, timeout=600
        )
    except FileNotFoundError as error:
        raise ProofError(f"{program} is not installed") from error
    return done


def sollya(script):
    """Runs a Sollya script and returns what it printed; raises where Sollya warns of an error."""
    done = _run("sollya", script.rstrip() + "\nquit;\n", ["--warnonstderr"])
    if done.returncode != 0 or "error" in done.stderr.lower():
        raise ProofError("sollya failed:\n" + (done.stdout + done.stderr).strip())
    return done.stdout


def supnorm(p, f, lo, hi, relative=True, accuracy=Fraction(1, 2**20), precision=300):
    """An upper bound of sup |p/f - 1| (relative) or sup |p - f| over [lo, hi]: the upper end of
    the enclosure that Sollya's supnorm proves. p and f are Sollya expressions in x; lo, hi and
    the coefficients should be written exactly (hex floats, dyadic numbers or fractions)."""
    lo, hi = (exact(v) for v in (lo, hi))
    mode = "relative" if relative else "absolute"
    script = f"""prec = {precision}!;
display = dyadic!;
p = {p};
f = {f};
r = supnorm(p, f, [{lo.numerator}/{lo.denominator}; {hi.numerator}/{hi.denominator}], {mode},
            {accuracy.numerator}/{accuracy.denominator});
print(sup(r));
"""
    out = sollya(script).strip().splitlines()
    if not out:
        raise ProofError("supnorm printed nothing")
    try:
        return dyadic(out[-1])
    except ValueError as error:
        raise ProofError(f"supnorm gave no bound: {out[-1]}") from error


def _rounded(mode, operation, *arguments):
    with gmpy2.local_context(gmpy2.context(), precision=PRECISION, round=mode):
        return operation(*arguments)


def downward(operation, *arguments):
    """operation(*arguments) in gmpy2, at the intervals' precision, rounded down."""
    return _rounded(gmpy2.RoundDown, operation, *arguments)


def upward(operation, *arguments):
    """operation(*arguments) in gmpy2, at the intervals' precision, rounded up."""
    return _rounded(gmpy2.RoundUp, operation, *arguments)


def _bound(x, mode):
    if isinstance(x, Fraction):
        return _rounded(mode, lambda: mpfr(x.numerator) / x.denominator)
    return _rounded(mode, mpfr, x)


class Interval:
    """A closed interval [lo, hi] of reals, held as mpfr ends that round outward at every step."""

    def __init__(self, lo, hi=None):
        hi = lo if hi is None else hi
        self.lo = _bound(lo, gmpy2.RoundDown)
        self.hi = _bound(hi, gmpy2.RoundUp)
        if self.lo > self.hi:
            raise ProofError(f"empty interval [{self.lo}, {self.hi}]")

    @staticmethod
    def _of(x):
        return x if isinstance(x, Interval) else Interval(x)

    def __repr__(self):
        return f"[{self.lo:.6e}, {self.hi:.6e}]"

    def __add__(self, other):
        other = self._of(other)
        return Interval(downward(lambda: self.lo + other.lo), upward(lambda: self.hi + other.hi))

    __radd__ = __add__

    def __neg__(self):
        # Negation is exact at the intervals' own precision, not at the default one.
        return Interval(downward(lambda: -self.hi), upward(lambda: -self.lo))

    def __sub__(self, other):
        return self + -self._of(other)

    def __rsub__(self, other):
        return self._of(other) - self

    def __mul__(self, other):
        other = self._of(other)
        ends = [(a, b) for a in (self.lo, self.hi) for b in (other.lo, other.hi)]
        return Interval(
            min(downward(lambda a=a, b=b: a * b) for a, b in ends),
            max(upward(lambda a=a, b=b: a * b) for a, b in ends),
        )

    __rmul__ = __mul__

    def __truediv__(self, other):
        other = self._of(other)
        if other.lo <= 0 <= other.hi:
            raise ProofError(f"division by an interval holding 0: {other}")
        ends = [(a, b) for a in (self.lo, self.hi) for b in (other.lo, other.hi)]
        return Interval(
            min(downward(lambda a=a, b=b: a / b) for a, b in ends),
            max(upward(lambda a=a, b=b: a / b) for a, b in ends),
        )

    def __rtruediv__(self, other):
        return self._of(other) / self

    def __abs__(self):
        if self.lo >= 0:
            return self
        if self.hi <= 0:
            return -self
        return Interval(0, self.magnitude())

    def sqrt(self):
        if self.lo < 0:
            raise ProofError(f"square root of {self}")
        return Interval(downward(gmpy2.sqrt, self.lo), upward(gmpy2.sqrt, self.hi))

    def exp(self):
        return Interval(downward(gmpy2.exp, self.lo), upward(gmpy2.exp, self.hi))

    def log(self):
        if self.lo <= 0:
            raise ProofError(f"logarithm of {self}")
        return Interval(downward(gmpy2.log, self.lo), upward(gmpy2.log, self.hi))

    def hull(self, other):
        other = self._of(other)
        return Interval(min(self.lo, other.lo), max(self.hi, other.hi))

    def magnitude(self):
        """The largest |x| in the interval."""
        return max(upward(lambda: -self.lo), self.hi)

    def contains(self, x):
        x = self._of(x)
        return self.lo <= x.lo and x.hi <= self.hi


def pi():
    """pi, enclosed."""
    return Interval(downward(gmpy2.const_pi), upward(gmpy2.const_pi))


def ulp_exponent(x, bits=53, least=-1074):
    """The exponent of one ulp of a nonzero real x in a format of `bits` significant bits whose
    least subnormal number is 2^least."""
    if isinstance(x, MPFR):
        e = gmpy2.get_exp(x) - 1
    elif isinstance(x, float):
        e = math.frexp(x)[1] - 1
    else:
        e = floor_log2(abs(exact(x)))
    return max(e - bits + 1, least)


def floor_log2(x):
    """The exponent of the power of two at or below a positive real x, given exactly."""
    q = exact(x)
    if q <= 0:
        raise ProofError("the logarithm of a number not above 0")
    e = q.numerator.bit_length() - q.denominator.bit_length()
    while Fraction(2) ** e > q:
        e -= 1
    while Fraction(2) ** (e + 1) <= q:
        e += 1
    return e


# A bound that a proof keeps in a double is padded by 2^-44 of itself where it is used: more than
# the roundings of the few dozen operations that any one such bound has been through.
PAD = 1 + 2.0**-44


def padded(x):
    """A double bound, padded upward."""
    return x * PAD


def half_ulp_at_most(bound):
    """Half an ulp of any double whose exact value is at most |bound|, itself a double bound."""
    bound = padded(abs(bound))
    if bound < 2.0**-1022:
        return 2.0**-1075
    return math.ldexp(1.0, math.frexp(bound)[1] - 54)


def significant_bits(x):
    """The number of significant bits of a dyadic number, given exactly; 0 for 0."""
    q = abs(exact(x))
    n, d = q.numerator, q.denominator
    if d & (d - 1):
        raise ProofError(f"{q} is not a dyadic number")
    if n == 0:
        return 0
    while n % 2 == 0:
        n //= 2
    return n.bit_length()


def round_up(x, decimals):
    """x rounded upward to `decimals` decimals, as a Fraction."""
    scale = 10**decimals
    q = exact(x) * scale
    whole = q.numerator // q.denominator
    return Fraction(whole + (whole != q), scale)
