"""Tables of the real exponentials, logarithms and hyperbolic functions."""

from gmpy2 import cosh, exp2, log, log10, mpfr, sinh, tanh, trunc

from .formats import F32, F64, U64, cut, nearest, nearest_multiple
from .output import table
from .remez import Fit


def cut_to_multiple(x, exponent):
    """x rounded toward zero to a multiple of 2^exponent."""
    unit = mpfr(2) ** exponent
    return trunc(x / unit) * unit


# Exponentials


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


@table("real_explog", F32)
def exp2_128_f32():
    """Row j is 2^(j/128) and a zero, since lanes gather pairs more quickly than single numbers."""
    return [(F32(power), 0) for power in powers_of_two(128)]


@table("real_explog", F32)
def exp2_both_signs_64_f32():
    """Row j is (2^(j/64), 2^(-j/64))."""
    return [(F32(power), F32(1 / power)) for power in powers_of_two(64)]


@table("real_explog", F32)
def exp2_both_signs_head_tail_64_f32():
    """Row j is 2^(j/64) and then 2^(-j/64), each as a head, cut to 18 bits, and a tail."""
    for power in powers_of_two(64):
        yield F32.head_tail(power, cut(power, 18)) + F32.head_tail(1 / power, cut(1 / power, 18))


@table("real_explog", F64)
def cosh_sinh_32nds():
    """Row k is (cosh(k/32), sinh(k/32))."""
    return [(F64(cosh(mpfr(k) / 32)), F64(sinh(mpfr(k) / 32))) for k in range(4)]


@table("real_explog", F64)
def libm_exp_table_128():
    """Row j + 64 is 2^(j/128) as a head, cut to 32 bits, and a tail."""
    powers = [exp2(mpfr(j) / 128) for j in range(-64, 64)]
    return [F64.head_tail(power, cut(power, 32)) for power in powers]


# Logarithms

# log10(e) cut to 8 bits. Folded into a reciprocal, it leaves the products exact.
SHORT_LOG10_E = mpfr(111) / 256


def steps(count):
    """1, 1 + 1/count, ..., 2."""
    return [1 + mpfr(j) / count for j in range(count + 1)]


def minus_log(logarithm, x):
    """-logarithm(x), with a zero that is positive."""
    return 0 - logarithm(x)


def midpoint_reciprocals():
    return [nearest(1 / (c + mpfr(1) / 512), 11) for c in steps(256)[:-1]]


@table("numeric", F64)
def libm_rcp_table_256():
    """Entry i is 1 / (1 + (i + 1/2)/256), rounded to 11 bits."""
    return midpoint_reciprocals()


@table("numeric", F64)
def libm_log_table_256():
    """Row i is -ln(libm_rcp_table_256[i]) as a head, cut to 21 bits, and a tail."""
    return [F64.head_tail(-log(rcp), cut(-log(rcp), 21)) for rcp in midpoint_reciprocals()]


@table("real_explog", F64)
def ln_rcp_head_tail_512():
    """Row j is (rcp, head, tail), with rcp = 1 / (1 + j/512) rounded to 23 bits. Head and tail make
    -ln(rcp), or -ln(2 rcp) from row 256 on; the head is cut to 25 bits."""
    for c in steps(512):
        rcp = nearest(1 / c, 23)
        t = minus_log(log, rcp if c < 1.5 else 2 * rcp)
        yield rcp, *F64.head_tail(t, cut(t, 25))


@table("numeric", F32)
def ln_rcp_head_tail_64_f32():
    """Row j is (rcp, head, tail), with rcp = 1 / (1 + j/64) rounded to a multiple of 2^-8. Head and
    tail make -ln(rcp); the head is cut to a multiple of 2^-14."""
    for c in steps(64):
        rcp = nearest_multiple(1 / c, -8)
        t = minus_log(log, rcp)
        yield rcp, *F32.head_tail(t, cut_to_multiple(t, -14))


@table("real_explog", F64)
def ln_rcp_head_tail_64():
    """Row j is (rcp, head, tail), with rcp = 1 / (1 + j/64) rounded to a multiple of 2^-12. Head and
    tail make -ln(rcp); the head is cut to a multiple of 2^-43."""
    for c in steps(64):
        rcp = nearest_multiple(1 / c, -12)
        t = minus_log(log, rcp)
        yield rcp, *F64.head_tail(t, cut_to_multiple(t, -43))


@table("real_explog", F64)
def log10_rcp_head_tail_512():
    """Row j is (rcp 111/256, head, tail), with rcp = 1 / (1 + j/512) cut to a multiple of 2^-13. Head
    and tail make -log10(rcp). The head is cut to a multiple of 2^-43, which makes the last row
    the kernel's own split of log10(2): just below 1 the two must cancel exactly."""
    for c in steps(512):
        rcp = cut_to_multiple(1 / c, -13)
        t = minus_log(log10, rcp)
        yield SHORT_LOG10_E * rcp, *F64.head_tail(t, cut_to_multiple(t, -43))


@table("real_explog", F32)
def log10_rcp_head_tail_128_f32():
    """Row j is (rcp 111/256, head, tail): the first is 111/256 / (1 + j/128) cut to 8 bits. Head and
    tail make -log10(rcp), or -log10(2 rcp) from row 64 on; the head is cut to 9 bits."""
    for c in steps(128):
        scaled = cut(SHORT_LOG10_E / c, 8)
        t = minus_log(log10, (scaled if c < 1.5 else 2 * scaled) / SHORT_LOG10_E)
        yield scaled, *F32.head_tail(t, cut(t, 9))


def row_centres_f32(logarithm):
    return [(F32(1 / c), *F32.head_tail(logarithm(c), nearest_multiple(logarithm(c), -16)))
            for c in steps(64)]


def row_centres(logarithm):
    return [(F64(1 / c), nearest_multiple(logarithm(c), -39)) for c in steps(256)]


@table("real_explog", F32)
def ln_row_centre_64_f32():
    """For c = 1 + j/64, row j is 1/c and then ln c as a multiple of 2^-16 and a tail."""
    return row_centres_f32(log)


@table("real_explog", F32)
def log10_row_centre_64_f32():
    """For c = 1 + j/64, row j is 1/c and then log10 c as a multiple of 2^-16 and a tail."""
    return row_centres_f32(log10)


@table("real_explog", F64)
def ln_row_centre_256():
    """For c = 1 + j/256, row j is 1/c and then ln c rounded to a multiple of 2^-39."""
    return row_centres(log)


@table("real_explog", F64)
def log10_row_centre_256():
    """For c = 1 + j/256, row j is 1/c and then log10 c rounded to a multiple of 2^-39."""
    return row_centres(log10)


@table("real_explog", F64)
def ext_log_table_256():
    """For c = 1 + j/256, row j is 1/c and then ln c as a head, rounded toward zero, and a tail."""
    return [(F64(1 / c), *F64.head_tail(log(c), cut(log(c), 53))) for c in steps(256)[:-1]]


def fit_in_f64(f, low, high, degree, target):
    return tuple(Fit(f, low, high, degree).rounded(lambda k, c: F64(c), target))


@table("real_explog", F64)
def cubic_log_table_256():
    """Row j is a cubic in m for ln m on [1 + j/256, 1 + (j + 1)/256]: Taylor's at 1 in the first row
    and at 2 in the last, and the one of least relative error in the others."""

    def taylor(c):
        return F64(log(c) - mpfr(11) / 6), 3 / c, -1.5 / c**2, F64(1 / (3 * c**3))

    ends = steps(256)
    yield taylor(ends[0])
    for low, high in zip(ends[1:-2], ends[2:-1]):
        yield fit_in_f64(log, low, high, 3, 8e-11)
    yield taylor(ends[-1])


# Hyperbolic tangent. The first row of each table serves the arguments next to zero, where the
# constant term must vanish, and the last is the constant 1.


def binade_parts(parts, low, end):
    """The intervals from `low` to `end` that divide each binade into equal parts."""
    low = mpfr(low)
    while low < end:
        high = low + cut(low, 1) / parts
        yield low, high
        low = high


def given(coefficients):
    return tuple(mpfr(float.fromhex(c)) for c in coefficients.split())


def tanh_rows_f32(near_zero, intervals, target):
    degree = len(near_zero) - 1
    yield near_zero
    for low, high in intervals:
        yield fit_in_f64(tanh, low, high, degree, target)
    yield (1,) + (0,) * degree


@table("real_explog", F64)
def tanh_sextics_27():
    """Polynomials in x for tanh x: below 1/8, on each quarter binade up to 10, and beyond."""
    near_zero = given("0 0x1.000000006a31dp0 -0x1.defde92c4f79bp-25 -0x1.5553f7294f0ddp-2 "
                      "-0x1.76cbdcccdb701p-13 0x1.16be24561fb19p-3 -0x1.45bc4a4eaa3afp-6")
    return tanh_rows_f32(near_zero, binade_parts(4, 1 / 8, 10), 2**-30)


@table("real_explog", F64)
def tanh_cubics_134():
    """Polynomials in x for tanh x: below 1/32, on each 16th of a binade up to 10, and beyond."""
    near_zero = given("0 0x1.00000022c70ebp0 -0x1.00e878cffa194p-18 -0x1.551766d0607a9p-2")
    return tanh_rows_f32(near_zero, binade_parts(16, 1 / 32, 10), 2**-24.8)


@table("real_explog", F64)
def tanh_lines_134():
    """Polynomials in x for tanh x: below 1/32, on each 16th of a binade up to 10, and beyond."""
    return tanh_rows_f32(given("0 0x1.ffeaa0fcd8264p-1"), binade_parts(16, 1 / 32, 10), 2**-12.3)


# The coefficients of x^2 to x^13 below 1/8.
TANH_NEAR_ZERO = given("0 -0x1.5555555555551p-2 0 0x1.111111110ed4dp-3 0 -0x1.ba1ba1acb0632p-5 "
                       "0 0x1.664f355233884p-6 0 -0x1.22601bc42ca2cp-7 0 0x1.cc8780ea6a00bp-9")


def centred_tanh_fits(rounding, target):
    for low, high in binade_parts(4, 1 / 8, 20):
        centre = (low + high) / 2
        fit = Fit(lambda t: tanh(centre + t), low - centre, high - centre, 13)
        yield centre, fit.rounded(rounding, target)


@table("real_explog", F64)
def tanh_centred_31():
    """A row is c0 to c13 and a centre, for tanh(centre + t) as a polynomial in t: below 1/8, on each
    quarter binade up to 20, and beyond."""
    yield 0, 1, *TANH_NEAR_ZERO, 0
    for centre, c in centred_tanh_fits(lambda k, c: F64(c), 2**-53):
        yield *c, centre
    yield (1,) + (0,) * 14


def head_of_26_bits(c):
    """c as a head of 26 bits, cut toward zero, and a tail. A c0 rounded up to 1 would put the final
    sum in the binade above its result."""
    return F64.head_tail(c, cut(c, 26))


@table("real_explog", F64)
def tanh_scaled_tail_head_31():
    """A row is b and a, then c0 and c1 each as a tail and a head of 26 bits, then c2 to c13, for
    tanh x as a polynomial in t = a x - b: below 1/8, on each quarter binade up to 20, and beyond.
    The power of two a scales each binade from 2 up into [1, 2), and b is a times the interval's
    centre, so that |t| <= 1/8."""
    yield 0, 1, 0, 0, *given("0x1.fffffffffa299p-27 0x1.ffffff8p-1"), *TANH_NEAR_ZERO
    for low, high in binade_parts(4, 1 / 8, 20):
        a = 1 / max(1, cut(low, 1))
        b = a * (low + high) / 2
        fit = Fit(lambda t: tanh((b + t) / a), a * low - b, a * high - b, 13)
        c = fit.rounded(lambda k, c: sum(head_of_26_bits(c)) if k < 2 else F64(c), 2**-58)
        yield b, a, *reversed(head_of_26_bits(c[0])), *reversed(head_of_26_bits(c[1])), *c[2:]
    yield 0, 0, 0, 1, *(0,) * 14
