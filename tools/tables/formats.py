"""The binary formats, and rounding to them. Values are gmpy2 numbers throughout."""

from dataclasses import dataclass

import gmpy2
from gmpy2 import mpfr


def _to_bits(x, bits, to_integer):
    x = mpfr(x)
    if x == 0:
        return x
    unit = mpfr(2) ** (gmpy2.get_exp(x) - bits)
    return to_integer(x / unit) * unit


def nearest(x, bits):
    """x rounded to nearest, to `bits` significant bits."""
    return _to_bits(x, bits, gmpy2.rint)


def cut(x, bits):
    """x rounded toward zero, to `bits` significant bits."""
    return _to_bits(x, bits, gmpy2.trunc)


def nearest_multiple(x, exponent):
    """x rounded to the nearest multiple of 2^exponent."""
    unit = mpfr(2) ** exponent
    return gmpy2.rint(x / unit) * unit


@dataclass(frozen=True)
class Format:
    name: str
    bits: int
    least_exponent: int  # of the least subnormal number
    suffix: str

    def __call__(self, x):
        """x rounded to the nearest number of this format."""
        if abs(x) < mpfr(2) ** (self.least_exponent + self.bits):
            return nearest_multiple(mpfr(x), self.least_exponent)
        return nearest(x, self.bits)

    def head_tail(self, x, head):
        """The given head of x, and the rest of x in this format."""
        return head, self(x - head)

    def fraction_field(self, x):
        """The stored fraction bits of x, which is rounded first and must lie in [1, 2)."""
        return int((self(x) - 1) * 2 ** (self.bits - 1))

    def literal(self, x):
        x = mpfr(x)
        assert self(x) == x, f"{x} is not a {self.name}"
        sign = "-" if gmpy2.is_signed(x) else ""
        if x == 0:
            return f"{sign}0.0{self.suffix}"
        exponent = gmpy2.get_exp(x) - 1
        digits = (self.bits + 2) // 4
        fraction = int((abs(x) / mpfr(2) ** exponent - 1) * 16**digits)
        return f"{sign}0x1.{fraction:0{digits}x}p{exponent}{self.suffix}"


@dataclass(frozen=True)
class Word:
    name: str
    digits: int

    def literal(self, n):
        assert 0 <= n < 16**self.digits
        return f"0x{int(n):0{self.digits}x}"


F32 = Format("Flt32", 24, -149, "F")
F64 = Format("Flt64", 53, -1074, "")
F80 = Format("long double", 64, -16445, "L")
U64 = Word("uint64_t", 16)
