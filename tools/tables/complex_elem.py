"""Tables of the vector kernels of the complex exponential and logarithm."""

from gmpy2 import const_pi, cos, exp2, log, mpfr, sin

from .formats import F64, nearest, nearest_multiple
from .output import table


@table("complex_elem", F64)
def krodExpHATab():
    """Row j is (head, ratio) with 2^(j/64) = head (1 + ratio)."""
    for j in range(64):
        power = exp2(mpfr(j) / 64)
        yield F64(power), F64(power / F64(power) - 1)


@table("complex_elem", F64)
def krodSinCosHATab():
    """Row j is (cos tail, sin head, sin tail, cos head) of j pi/32. The head of the cosine is the
    nearest power of two, and the tail of the sine has 24 bits. Zeros that are added to the angle's
    remainder are negative, which leaves a zero remainder its sign."""
    minus_zero = -mpfr(0)
    for j in range(64):
        s, c = sin(j * const_pi() / 32), cos(j * const_pi() / 32)
        if j % 32 == 0:
            yield 0, minus_zero, minus_zero, F64(c)
        elif j % 32 == 16:
            yield 0, F64(s), minus_zero, minus_zero
        else:
            yield F64(c - nearest(c, 1)), F64(s), nearest(s - F64(s), 24), nearest(c, 1)


# For each row of zLn_HA_Table, the number of units 2^-42 by which the head lies above the nearest
# such multiple. They follow no formula; the tail makes up for them.
HEAD_OFFSETS = [
    0, 13, 8, 5, 3, -1, -3, -3, -1, 2, 1, -2, 2, 1, 0, 1, 2, -1, 0, 1, 0, 0, 0, 1, 0, 1, 0, -1,
    -1, -1, -1, 1, -1, -1, 0, 0, 1, 1, 0, -1, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
]


@table("complex_elem", F64)
def zLn_HA_Table():
    """Row j is (r, head, tail), where r is 1 / (1 + j/64) rounded to a multiple of 2^-11, and
    -ln r = head + tail with the head a multiple of 2^-42."""
    for j, offset in enumerate(HEAD_OFFSETS):
        r = nearest_multiple(mpfr(64) / (64 + j), -11)
        head = nearest_multiple(log(1 / r), -42) + offset * mpfr(2) ** -42
        yield r, *F64.head_tail(log(1 / r), head)
