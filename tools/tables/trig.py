"""Tables of the trigonometric functions and their inverses."""

import gmpy2
from gmpy2 import atan, const_pi, mpfr, rint, sin, zeta

from .formats import F64, nearest, nearest_multiple
from .output import table


def sine(j):
    """sin(j pi/32), with the noise dropped that would spoil its zeros and its symmetries."""
    return nearest_multiple(sin(j * const_pi() / 32), -170) + 0


def cosine(j):
    return sine(j + 16)


@table("trig", F64)
def kroReductionTab():
    """Entry m is 2^200 times the bits of 4/pi with weights from 2^(25 - 25m) down to 2^(1 - 25m).
    The factor keeps the last entries normal."""
    with gmpy2.local_context(gmpy2.get_context(), precision=1300):
        groups = [int(gmpy2.floor(4 / const_pi() * mpfr(2) ** (25 * m - 1))) for m in range(48)]
    return [group % 2**25 * mpfr(2) ** (201 - 25 * m) for m, group in enumerate(groups)]


@table("trig", F64)
def dSinTab():
    """Row j is the sine of j pi/32 as head and tail, then its cosine as head and tail. The cosine's
    head is zero or a power of two."""
    for j in range(64):
        steps_from_zero = abs(16 - j % 32)
        power = next(p for first, p in [(9, 1), (4, 0.5), (2, 0.25), (1, 0.125), (0, 0)]
                     if steps_from_zero >= first)
        head = F64(sine(j))
        yield (head, nearest(sine(j) - head, 24),
               *F64.head_tail(cosine(j), gmpy2.sign(cosine(j)) * power))


@table("trig", F64)
def krodSinHATab():
    """Row j is the sine and the cosine of j pi/32."""
    return [(F64(sine(j)), F64(cosine(j))) for j in range(64)]


def tangent_series(j, terms):
    """The Taylor coefficients of tan about j pi/32, from tan' = 1 + tan^2."""
    c = [sine(j) / cosine(j) + 0]
    for n in range(terms - 1):
        c.append(((n == 0) + sum(c[k] * c[n - k] for k in range(n + 1))) / (n + 1))
    return c


def tangent_series_without_pole(j, terms):
    """The same for tan x + 1/(x - pi/2)."""
    if j == 16:
        return [2 * zeta(n + 1) / const_pi() ** (n + 1) if n % 2 else 0 for n in range(terms)]
    distance = (j - 16) * const_pi() / 32
    return [c + (-1) ** n / distance ** (n + 1) for n, c in enumerate(tangent_series(j, terms))]


@table("trig", F64)
def dTanTab():
    """Row j is the Taylor series about j pi/32: c0 and c1, each as head and tail, then c2 to c15.
    Rows 9 to 23 expand tan x + 1/(x - pi/2) and the others tan x. The head of c1 is 0, 1 or 2."""
    for j in range(32):
        if 9 <= j <= 23:
            c = tangent_series_without_pole(j, 16)
            heads = nearest(c[0], 40), 0
        else:
            c = tangent_series(j, 16)
            heads = F64(c[0]), rint(c[1])
        yield *F64.head_tail(c[0], heads[0]), *F64.head_tail(c[1], heads[1]), *map(F64, c[2:])


@table("numeric", F64)
def atan_centres():
    """A row is a centre c, and atan c as head and tail. The last centre is infinite, and has 1 for
    its c."""
    for centre, angle in [*((c, atan(c)) for c in (0, 0.5, 1, 1.5)), (1, const_pi() / 2)]:
        yield centre, *F64.head_tail(angle, F64(angle))
