"""Tables of the real powers and roots."""

from gmpy2 import cbrt, exp2, log, log2, mpfr

from .formats import F32, F64, cut, nearest
from .output import table

CENTRES = [1 + mpfr(2 * j + 1) / 64 for j in range(32)]


def thirds_rows(element, thirds, to_head):
    for k in range(3):
        for centre in CENTRES:
            power = cbrt(2**k * centre) ** thirds
            yield element(1 / centre), *element.head_tail(power, to_head(power, element.bits))


@table("real_power", F64)
def cbrt_table():
    """Row 32k + j is 1/c, then (2^k c)^(1/3) as head and tail, with c = 1 + (2j + 1)/64."""
    return thirds_rows(F64, 1, cut)


@table("real_power", F64)
def inv_cbrt_table():
    """Row 32k + j is 1/c, then (2^k c)^(-1/3) as head and tail, with c = 1 + (2j + 1)/64."""
    return thirds_rows(F64, -1, cut)


@table("real_power", F64)
def pow2o3_table():
    """Row 32k + j is 1/c, then (2^k c)^(2/3) as head and tail, with c = 1 + (2j + 1)/64."""
    return thirds_rows(F64, 2, nearest)


@table("real_power", F32)
def pow2o3_table_f32():
    """Row 32k + j is 1/c, then (2^k c)^(2/3) as head and tail, with c = 1 + (2j + 1)/64."""
    return thirds_rows(F32, 2, nearest)


@table("real_power", F32)
def cut_reciprocals_f32():
    """1/c rounded toward zero, with c = 1 + (2j + 1)/64."""
    return [cut(1 / centre, 24) for centre in CENTRES]


def log2_rows(count):
    short_log2_e = cut(1 / log(2), 23)
    for j in range(count + 1):
        reciprocal = nearest(short_log2_e / (1 + mpfr(j) / count), 23)
        logarithm = log2(short_log2_e / reciprocal) - (2 * j >= count)
        yield reciprocal, *F64.head_tail(logarithm, cut(F64(logarithm), 21))


@table("real_power", F64)
def pow_log2_1024():
    """Row j is rcp = L/(1 + j/1024) to 23 bits, where L is 1/ln2 cut to 23 bits, then log2(L/rcp)
    as a head of 21 bits and a tail. From the middle row on the logarithm is lowered by 1."""
    return log2_rows(1024)


@table("real_power", F64)
def pow_log2_64():
    """Row j is rcp = L/(1 + j/64) to 23 bits, where L is 1/ln2 cut to 23 bits, then log2(L/rcp)
    as a head of 21 bits and a tail. From the middle row on the logarithm is lowered by 1."""
    return log2_rows(64)


@table("real_power", F64)
def pow_exp2_128():
    """Row j is 2^(j/128) as a head, rounded to nearest, and a tail."""
    for j in range(128):
        power = exp2(mpfr(j) / 128)
        yield F64.head_tail(power, F64(power))


@table("numeric", F64)
def ln_and_reciprocal_256():
    """Row j is ln c and 1/c, with c = 1 + j/256."""
    for j in range(257):
        c = 1 + mpfr(j) / 256
        yield F64(log(c)), F64(1 / c)
