"""Tables of the real exponentials, logarithms and hyperbolic functions."""

from gmpy2 import exp2, mpfr

from .formats import F32, F64, U32, U64, cut
from .output import table


def powers_of_two(count):
    return [exp2(mpfr(j) / count) for j in range(count)]


@table("real_explog", F64)
def exp2_head_tail_64():
    """Row j is 2^(j/64) as a head, cut to 45 bits, and a tail."""
    return [F64.head_tail(power, cut(power, 45)) for power in powers_of_two(64)]


@table("real_explog", U64)
def exp2_fraction_128():
    """The fraction field of 2^(j/128)."""
    return map(F64.fraction_field, powers_of_two(128))


@table("numeric", F32)
def exp2_head_ratio_128_f32():
    """Row j is (head, ratio) with 2^(j/128) = head (1 + ratio), the head rounded toward zero."""
    for power in powers_of_two(128):
        head = cut(power, 24)
        yield head, F32(power / head - 1)


@table("real_explog", U32)
def exp2_fraction_128_f32():
    """The fraction field of 2^(j/128)."""
    return map(F32.fraction_field, powers_of_two(128))
