"""Tables of the extended-precision routines beneath the complex elementary functions."""

import gmpy2
from gmpy2 import atan, const_pi, exp2, log, mpfr, rec_sqrt, tan

from .formats import F64, F80, cut, nearest
from .output import table

DIRECTORY = "complex_elem/ext"


def head_tail(x, bits):
    return F64.head_tail(x, nearest(x, bits))


@table(DIRECTORY, F64)
def tez_kro_core_expl_table_256():
    """Row 128 + j is 2^(j/256) as a head of 32 bits and a tail."""
    return [head_tail(exp2(mpfr(j) / 256), 32) for j in range(-128, 129)]


@table(DIRECTORY, F80)
def four_on_pi_31l():
    """The binary expansion of 2^217 * 4/pi in pieces of 31 bits, after a leading zero."""
    pieces = 536
    with gmpy2.local_context(gmpy2.get_context(), precision=31 * pieces + 64):
        digits = int(gmpy2.floor(4 / const_pi() * mpfr(2) ** (31 * pieces - 1)))
    yield 0
    for k in range(1, pieces + 1):
        yield (digits >> 31 * (pieces - k)) % 2**31 * mpfr(2) ** (218 - 31 * k)


@table(DIRECTORY, F64)
def tanl_table_64():
    """Row 17 + k is tan a, -cot a and tan a + cot a for a = k pi/64, each as a head of 24 bits and
    a tail. The row of k = 0 is not used."""
    for k in range(-17, 18):
        t = nearest(tan(k * const_pi() / 64), 160)  # so that tan(pi/4) is 1
        values = (t, -1 / t, t + 1 / t) if k != 0 else (0, 0, 0)
        yield [part for value in values for part in head_tail(value, 24)]


@table("numeric", F64)
def sqrtl_seeds():
    """1/sqrt(a) to 11 bits, for a from 1 to 2 in steps of 1/256 and on to 4 in steps of 1/128."""
    points = [1 + mpfr(k) / 256 for k in range(256)] + [2 + mpfr(k) / 128 for k in range(257)]
    return [nearest(rec_sqrt(a), 11) for a in points]


def reciprocals():
    return [nearest(1 / (1 + (i + mpfr(0.5)) / 256), 11) for i in range(256)]


@table(DIRECTORY, F64)
def tez_kro_core_logl_table_256():
    """Row i is -ln(libm_rcp_table_256[i]) as a head of 40 bits and a tail."""
    return [head_tail(-log(c), 40) for c in reciprocals()]


@table(DIRECTORY, F64)
def tez_kro_core_log_table_256():
    """Row i is -ln(libm_rcp_table_256[i]) as a tail and then a head, cut to 21 bits."""
    return [F64.head_tail(-log(c), cut(-log(c), 21))[::-1] for c in reciprocals()]


@table(DIRECTORY, F64)
def tez_kro_core_atanl_table_128():
    """The angles, as a head of 32 bits and a tail, of 513 points 1/128 apart on the square's upper
    half: from (1, 0) by (1, 1) and (-1, 1) to (-1, 0)."""
    pi = const_pi()
    angles = [atan(mpfr(m) / 128) for m in range(129)]
    angles += [pi / 2 - a for a in angles[-2::-1]]
    angles += [pi - a for a in angles[-2::-1]]
    return [head_tail(a, 32) for a in angles]
