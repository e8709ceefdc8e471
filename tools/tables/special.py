"""Tables of the error functions, the normal distribution and their inverses.

Polynomials are listed from the constant term up. Where the first coefficients are given as head and
tail, each head stands before its tail.
"""

import math

from gmpy2 import const_pi, erf, erfc, exp, exp2, log, mpfr, rint, sqrt

from .formats import F32, F64, cut, nearest
from .output import table
from .remez import Fit

ROOT_2 = sqrt(mpfr(2))
ERF_SLOPE = 2 / sqrt(const_pi())


def pieces(low, high, per_binade):
    """The ends of the equal pieces into which the binades are cut, from `low` up to `high`."""
    low = mpfr(low)
    while low < high:
        end = low + cut(low, 1) / per_binade
        yield low, end
        low = end


def split(coefficients, element, heads):
    """The coefficients in the element type, the first as a head of heads[k] bits and a tail."""
    pairs = [element.head_tail(c, nearest(c, bits)) for c, bits in zip(coefficients, heads)]
    return [part for pair in pairs for part in pair] + [*map(element, coefficients[len(heads):])]


def value_names(degree, heads=()):
    """The names of a row's values in their order: c0hi, c0lo, c1hi, c1lo for the coefficients
    that have a head and a tail, then c2, c3, ..."""
    pairs = [f"c{k}{part}" for k in range(len(heads)) for part in ("hi", "lo")]
    return pairs + [f"c{k}" for k in range(len(heads), degree + 1)]


def fitted(f, low, high, degree, target, element=F64, heads=(), given=None, **options):
    """A row of coefficients for f on [low, high], whose error is at most `target`.

    The values that `given` names (see value_names) stand as they are. Where the fit has other
    values there, the coefficients that `given` leaves open are fitted anew around them: those
    given whole must come first, and a coefficient whose head alone is given keeps that head."""
    fit = Fit(f, low, high, degree, **options)
    given = {name: mpfr(value) for name, value in (given or {}).items()}
    names = value_names(degree, heads)
    assert set(given) <= set(names), f"unknown values in {given}"
    fixed_heads = {k: given[f"c{k}hi"] for k in range(len(heads)) if f"c{k}hi" in given}

    def parts(k, c):
        if k >= len(heads):
            return [element(c)]
        return element.head_tail(c, fixed_heads[k] if k in fixed_heads else nearest(c, heads[k]))

    def row_of(coefficients):
        return [part for k, c in enumerate(coefficients) for part in parts(k, c)]

    def rounding(k, c):
        return sum(parts(k, c))

    def holds_given(row):
        return all(row[names.index(name)] == value for name, value in given.items())

    whole = []
    for k in range(degree + 1):
        wanted = [f"c{k}hi", f"c{k}lo"] if k < len(heads) else [f"c{k}"]
        if not all(name in given for name in wanted):
            break
        whole.append(sum(given[name] for name in wanted))

    if len(whole) == degree + 1:
        error = fit.error(whole)
        assert error <= target, f"error {error:.3g} of the given row on [{low:.6g}, {high:.6g}]"
        row = row_of(whole)
    else:
        row = row_of(fit.rounded(rounding, target))
        if not holds_given(row):
            row = row_of(fit.rounded(rounding, target, lower=whole))
    assert holds_given(row), f"the values {given} do not stand in {row}"
    return row


def fitted_about(origin, f, low, high, *form, **options):
    """The same, in the offset from `origin`, which begins the row."""
    row = fitted(lambda t: f(origin + t), low - origin, high - origin, *form, **options)
    return [origin, *row]


def constant(value, length):
    return [value] + [0] * (length - 1)


# ---- erf


def erf_taylor(degree):
    return [k % 2 and ERF_SLOPE * (-1) ** (k // 2) / (k * math.factorial(k // 2))
            for k in range(degree + 1)]


def erf_rows(degree, target, heads=()):
    yield [0, *split(erf_taylor(degree), F64, heads)]
    for low, high in pieces(0.125, 6, 4):
        yield fitted_about((low + high) / 2, erf, low, high, degree, target, heads=heads)
    yield [6, *constant(1, degree + 1 + len(heads))]


def below_one(coefficients, heads):
    """The coefficients as heads of heads[k] bits and tails, then the rest. The kernel adds two
    estimates of the rounding error of the constant term's head plus the linear term, and they may
    miss it by a unit of the sum where that passes a power of two. Where erf is just below 1, a
    head of 1 would put the sum above 1 and its unit above the result's, so the head is cut below
    1 there."""
    def head(c, bits):
        rounded = nearest(c, bits)
        return cut(c, bits) if rounded == 1 else rounded

    pairs = [F64.head_tail(c, head(c, bits)) for c, bits in zip(coefficients, heads)]
    return [part for pair in pairs for part in pair] + [*map(F64, coefficients[len(heads):])]


def erf_scaled_rows(degree, target, heads):
    """Rows for polynomials in t = s a - c. From 2 on, the scale s is the power of two that brings
    a into [1, 2), so that |t| <= 1/8 in the wider pieces too. From 6 on, s = c = 0 and t = 0."""
    yield [0, 1, *split(erf_taylor(degree), F64, heads)]
    for low, high in pieces(0.125, 6, 4):
        scale = min(1, 1 / cut(low, 1))
        origin = scale * (low + high) / 2
        fit = Fit(lambda t: erf((origin + t) / scale), scale * low - origin,
                  scale * high - origin, degree)
        row = fit.rounded(lambda k, c: sum(below_one([c], heads[k:k + 1])), target)
        yield [origin, scale, *below_one(row, heads)]
    yield [0, 0, *constant(1, degree + 1 + len(heads))]


@table("special", F64)
def erf_pieces_ha():
    """erf on [0, 1/8), on the quarter binades up to 6, and beyond. A row is the piece's origin c
    and scale s, and a polynomial in t = s a - c, whose first two coefficients have a 26-bit head
    and a tail."""
    return erf_scaled_rows(13, 2e-17, heads=(26, 26))


@table("special", F64)
def erf_pieces_la():
    """erf on [0, 1/8), on the quarter binades up to 6, and beyond. A row is the piece's origin and
    a polynomial in the offset from it."""
    return erf_rows(13, 1e-16)


@table("special", F64)
def erf_pieces_ep():
    """erf on [0, 1/8), on the quarter binades up to 6, and beyond. A row is the piece's origin and
    a polynomial in the offset from it."""
    return erf_rows(7, 2e-10)


def erf_rows_f32(near_zero, first_end, per_binade, target):
    yield near_zero
    for low, high in pieces(first_end, 4, per_binade):
        yield fitted(erf, low, high, len(near_zero) - 1, target)
    yield constant(1, len(near_zero))


@table("special", F64)
def erf_pieces_f32_ha():
    """Polynomials for erf on [0, 1/8), on the quarter binades up to 4, and beyond."""
    near_zero = [0, 1.12837916714481, -2.840555271518787e-08, -0.3761237365182307,
                 -9.062286212828405e-05, 0.11423857381274713, -0.009995348258899566]
    return erf_rows_f32(near_zero, 0.125, 4, 1e-9)


@table("special", F64)
def erf_pieces_f32_la():
    """Cubics for erf on [0, 1/32), on the sixteenths of a binade up to 4, and beyond."""
    near_zero = [0, 1.1283791739501194, -3.2405707223770887e-06, -0.3759264142243565]
    return erf_rows_f32(near_zero, 0.03125, 16, 6e-8)


# ---- erfc


def erfcx(a):
    return erfc(a) * exp(a * a)


def significant_bits(x):
    """The bits from the first to the last set one of x's significand."""
    numerator, _ = abs(float(x)).as_integer_ratio()
    return (numerator // (numerator & -numerator)).bit_length() if numerator else 0


# The first row of the high-accuracy table is fixed: erfc(0) e^0 = 1 and the slope there, -2/sqrt(pi),
# each as a 20-bit head and a tail. The head of 1 is the 20-bit number just below it, in the binade
# of the sums C0hi + t C1 that the kernel forms on [0, 1/4), where g falls from 1 to 0.78.
ERFCX_HA_FIRST = {"c0hi": 0.9999990463256836, "c0lo": 9.536743164062472e-07,
                  "c1hi": -1.128377914428711, "c1lo": -1.2526668016315684e-06}


def erfcx_rows(degree, target, heads=(), first=None):
    """Each row is c + t p(t), with c the rounded value at t = 0. So erfc(0) is exact, and p takes
    up the rounding error of c everywhere but in a sliver at the left end. `first` fixes the first
    two coefficients of the first row, as value_names names them; the rest are fitted around
    them."""
    for j, (low, high) in enumerate([(mpfr(0), mpfr(0.25)), *pieces(0.25, 28, 4)]):
        given = first if j == 0 and first else {}
        if given:
            c = [mpfr(given["c0hi"]), mpfr(given["c0lo"])]
            slope_given = {"c0hi": given["c1hi"], "c0lo": given["c1lo"]}
        else:
            c, slope_given = split([erfcx(low)], F64, heads[:1]), None
        slope = fitted(lambda t: (erfcx(low + t) - sum(c)) / t, (high - low) / 256, high - low,
                       degree - 1, target, heads=heads[1:], given=slope_given,
                       weight=lambda t, p: t / (c[0] + t * p))
        row = [low, *c, *slope]
        for k, bits in enumerate(heads):
            assert significant_bits(row[1 + 2 * k]) <= bits, f"head {k} of {row}"
        yield row


@table("special", F64)
def erfcx_pieces_ha():
    """erfc(a) e^(a^2) on [0, 1/4) and on the quarter binades up to 28. A row is the piece's left
    end and a polynomial in the offset from it, whose first two coefficients have a 20-bit head and
    a tail."""
    return erfcx_rows(13, 6e-18, heads=(20, 20), first=ERFCX_HA_FIRST)


@table("special", F64)
def erfcx_pieces_la():
    """erfc(a) e^(a^2) on [0, 1/4) and on the quarter binades up to 28. A row is the piece's left
    end and a polynomial in the offset from it."""
    return erfcx_rows(12, 1e-16)


@table("special", F64)
def erfcx_pieces_f32_ha():
    """erfc(a) e^(a^2) on [0, 1/4) and on the quarter binades up to 12. A row is the piece's left
    end and a polynomial in the offset from it."""
    yield [0, 0.9999999995588907, -1.1283789930172006, 0.9999888977184643, -0.7519854042007427,
           0.4968991641778856, -0.2820735080751215, 0.10736701048921128]
    for low, high in pieces(0.25, 12, 4):
        yield fitted_about(low, erfcx, low, high, 6, 3e-9)


@table("special", F64)
def erfcx_pieces_f32_la():
    """Cubics for erfc(a) e^(a^2) on [0, 1/64) and on the sixteenths of a binade up to 10.5."""
    yield [1, F64(-ERF_SLOPE), 1, F64(-ERF_SLOPE * 2 / 3)]
    for low, high in pieces(0.015625, 10.5, 16):
        yield fitted(erfcx, low, high, 3, 1e-7)


def split_powers_of_two(count):
    powers = (exp2(mpfr(j) / count) for j in range(count))
    return [F64.head_tail(power, cut(power, 26)) for power in powers]


@table("special", F64)
def gaussian_exp2_split_128():
    """Row j is 2^(j/128) as a head, cut to 26 bits, and a tail."""
    return split_powers_of_two(128)


@table("special", F64)
def gaussian_exp2_128():
    """2^(j/128)."""
    return [F64(exp2(mpfr(j) / 128)) for j in range(128)]


# ---- The normal distribution


def upper_tail(z):
    return erfc(z / ROOT_2) / 2


def normal_grid(per_unit, last, scale_exponent):
    """The upper tail and the density at j / per_unit for j up to `last`, both scaled."""
    scale = mpfr(2) ** scale_exponent
    for j in range(last + 1):
        z = mpfr(j) / per_unit
        yield upper_tail(z) * scale, exp(-z * z / 2) / sqrt(2 * const_pi()) * scale


def plain_grid(element, *grid):
    return [(element(tail), element(density)) for tail, density in normal_grid(*grid)] + [(0, 0)]


def corrected_grid(element, correction_bits, *grid):
    for tail, density in normal_grid(*grid):
        t, v = cut(tail, element.bits), element(density)
        yield t, v, rint((tail - t) / v * 2**correction_bits) / 2**correction_bits
    yield 0, 0, 0


@table("special", F64)
def kdcdfnorm_data_ha():
    """Row j is (T, V, k) at z = j/128, with 2^128 Phi(-z) = T + k V and V = 2^128 phi(z). The last
    row is zero."""
    return corrected_grid(F64, 61, 128, 4927, 128)


@table("special", F64)
def kdcdfnorm_data_la():
    """Row j is Phi(-z) and phi(z) at z = j/128, times 2^128. The last row is zero."""
    return plain_grid(F64, 128, 4927, 128)


@table("special", F64)
def kdcdfnorm_data_ep():
    """Row j is Phi(-z) and phi(z) at z = j/64, times 2^128. The last row is zero."""
    return plain_grid(F64, 64, 2464, 128)


@table("special", F32)
def kscdfnorm_data_ha():
    """Row j is (T, V, k) at z = j/64, with 2^64 Phi(-z) = T + k V and V = 2^64 phi(z). The last
    row is zero."""
    return corrected_grid(F32, 29, 64, 907, 64)


@table("special", F32)
def kscdfnorm_data_la():
    """Row j is Phi(-z) and phi(z) at z = j/64, times 2^48. The last row is zero."""
    return plain_grid(F32, 64, 907, 48)


@table("special", F32)
def kscdfnorm_data_ep():
    """Row j is Phi(-z) and phi(z) at z = j/32, times 2^48. The last row is zero."""
    return plain_grid(F32, 32, 454, 48)


@table("special", F64)
def tupdCdfNormHATab():
    """Row k serves the a with floor(log2 (a + 1)^4) = k. It is an origin and a polynomial in the
    offset from it, for Phi(-a) up to row 5 and for Phi(-a) e^(a^2/2) from row 6 on. The first six
    coefficients have a head and a tail."""
    origins = [0.125, 0.3125, 0.625, 1.25, 1.5, 1.5, 2.5, 3, 3, 5, 6, 6, 10, 12, 12, 12, 20, 24, 24,
               24, 40, 48]
    for k, origin in enumerate(origins):
        f = upper_tail if k < 6 else lambda a: erfcx(a / ROOT_2) / 2
        low, high = exp2(mpfr(k) / 4) - 1, exp2(mpfr(k + 1) / 4) - 1
        yield fitted_about(mpfr(origin), f, low, high, 15, 1e-20, heads=(53,) * 6)


@table("special", F64)
def gaussian_exp2_split_64():
    """Row j is 2^(j/64) as a head, cut to 26 bits, and a tail."""
    return split_powers_of_two(64)


# ---- The inverses


def erfcinv(y):
    """Halley's method on ln erfc, for 0 < y <= 1: in floats while they serve, to save time."""
    x = math.sqrt(-log(y))
    for _ in range(6 if x < 26 else 0):
        x += math.log(math.erfc(x) / float(y)) * math.erfc(x) * math.exp(x * x) / float(ERF_SLOPE)
    x, step = mpfr(x), 1
    while abs(step) > 1e-14:
        value = erfc(x)
        slope = ERF_SLOPE * exp(-x * x) / value
        newton = log(value / y) / slope
        step = newton / (1 + newton * (slope / 2 - x))
        x += step
    return x


def inverse_rows(factor, element, per_binade, degree, target, heads=(), given=None):
    """factor erfcinv(y) / (1 - y), from half the format's epsilon up, and a last row for y = 1.
    The values that given[j] names stand in row j, which must meet the target with them."""

    def ratio(y):
        return factor * (erfcinv(y) / (1 - y) if abs(1 - y) > 1e-30 else 1 / ERF_SLOPE)

    radius = mpfr(0.5) / per_binade
    for j, (low, high) in enumerate(pieces(2.0**-element.bits, 1, per_binade)):
        centre, binade = (low + high) / 2, cut(low, 1)

        def f(r, centre=centre, binade=binade):
            return ratio(centre + r * binade)

        yield fitted(f, -radius, radius, degree, target, element, heads, (given or {}).get(j))
    yield split(constant(ratio(1), degree + 1), element, heads)


def negated(rows):
    return ([-mpfr(c) for c in row] for row in rows)


def root_two_times(rows, element, heads=()):
    """sqrt(2) times rows of erfcinv(y) / (1 - y), which Phi^-1(p) = -sqrt(2) erfcinv(2p) asks for.
    Each coefficient is multiplied as it stands in the element type and rounded once more; a
    coefficient held as a head and a tail is multiplied as their sum and split afresh, the heads
    again no longer than `heads` gives."""
    for row in rows:
        leading = [row[2 * k] + row[2 * k + 1] for k in range(len(heads))]
        yield split([ROOT_2 * c for c in [*leading, *row[2 * len(heads):]]], element, heads)


HA64 = F64, 4, 14, 1e-19, (26, 26)
LA64 = F64, 4, 11, 1.4e-16
EP64 = F64, 16, 3, 7.3e-9
HA32 = F32, 8, 5, 1e-10, (24, 12)
LA32 = F32, 8, 3, 1.4e-7
EP32 = F32, 16, 1, 6.7e-5

# Rows whose values are fixed, by table and by the names of value_names. The fit supplies only the
# values that they leave open, around them. They are numbered from the top, as a table that falls
# with y numbers its rows: record k is the k-th piece below y = 1, record 0 the piece just below 1
# and the last record the piece at the least y. Our rows rise with y from the least y and end with
# a row for y = 1 alone, so record k is our row pieces - 1 - k, where pieces is the format's bits
# times the pieces a binade: 212 records a quarter binade from 2^-53, 192 an eighth from 2^-24.
# The inverse error function's rows are fixed here, and those of the other two tables follow from
# them; the few that are listed for the other two are checked.
GIVEN = {
    "kderfinv_data_ha": {
        0: {"c0hi": 0.8871351778507233, "c0lo": 2.5137890581822675e-09,
            "c1hi": -0.014563386095687747, "c1lo": 4.916799275721886e-11,
            "c2": 0.05875579589031858},
        211: {"c0hi": 5.853673100471497, "c0lo": 5.568151370187853e-09,
              "c1hi": -0.07486311346292496},
    },
    "dErfcInv_HA_Table": {0: {"c0hi": -0.8871351778507233}},
    "dCdfNormInv_HA_Table": {0: {"c0hi": 1.254598617553711}},
    "kderfinv_data_la": {
        0: {"c0": 0.8871351803645123, "c1": -0.014563386046519754, "c2": 0.05875579589031904},
    },
    "dErfcInv_EP_Table": {
        0: {"c0": -0.8862835760655767, "c1": 0.0036261868484023696, "c2": -0.058057954459971,
            "c3": 0.000997714689178581},
    },
    "kserfinv_data_ha": {
        0: {"c0hi": 0.8864536285400391, "c0lo": -5.510766065697226e-09,
            "c1hi": -0.007259368896484375, "c1lo": 1.1486589528431068e-06},
    },
    "kserfinv_data_la": {
        191: {"c0": 3.824836015701294, "c1": -0.11920057982206345, "c2": 0.05443853512406349,
              "c3": -0.03370357304811478},
    },
    "kserfinv_data_ep": {
        0: {"c0": 0.886311948299408, "c1": -0.0036270450800657272},
        383: {"c0": 3.828643560409546, "c1": -0.12273374199867249},
    },
}


def given_rows(name, family):
    """The fixed values of a table, by our row."""
    element, per_binade = family[:2]
    pieces = element.bits * per_binade
    return {pieces - 1 - k: values for k, values in GIVEN.get(name, {}).items()}


def holding(name, family, rows):
    """The rows, checked to hold the fixed values of the table."""
    names = value_names(family[2], *family[4:])
    given = given_rows(name, family)
    for j, row in enumerate(rows):
        for value_name, value in given.get(j, {}).items():
            assert row[names.index(value_name)] == value, f"{name}[{j}] {value_name} {row}"
        yield row


def inverse_tables(erfinv_name, erfcinv_name, cdf_norm_inv_name, family):
    element, per_binade = family[:2]

    def erfinv_rows():
        return inverse_rows(1, *family, given=given_rows(erfinv_name, family))

    texts = {erfinv_name: "erfcinv(y) / (1 - y)", erfcinv_name: "erfcinv(y) / (y - 1)",
             cdf_norm_inv_name: "sqrt(2) times the rows of erfcinv(y) / (1 - y)"}
    for name, rows in ((erfinv_name, erfinv_rows),
                       (erfcinv_name, lambda: negated(erfinv_rows())),
                       (cdf_norm_inv_name,
                        lambda: root_two_times(erfinv_rows(), element, *family[4:]))):
        def define(name=name, rows=rows):
            return holding(name, family, rows())

        define.__name__ = name
        define.__doc__ = (
            f"{texts[name]} on {per_binade} pieces a binade from 2^-{element.bits} up,"
            " and at y = 1.\nA row is a polynomial in the significand's offset from the middle of"
            " its piece.")
        if len(family) > 4:
            define.__doc__ += "\nThe first two coefficients have a head and a tail."
        table("special", element)(define)


inverse_tables("kderfinv_data_ha", "dErfcInv_HA_Table", "dCdfNormInv_HA_Table", HA64)
inverse_tables("kderfinv_data_la", "dErfcInv_LA_Table", "dCdfNormInv_LA_Table", LA64)
inverse_tables("kserfinv_data_ha", "sErfcInv_HA_Table", "sCdfNormInv_HA_Table", HA32)
inverse_tables("kserfinv_data_la", "sErfcInv_LA_Table", "sCdfNormInv_LA_Table", LA32)
inverse_tables("kserfinv_data_ep", "sErfcInv_EP_Table", "sCdfNormInv_EP_Table", EP32)

# Two polynomials of the double-precision pieces are fixed too, for y = 2^-53 and for y just below
# 1, in the offset of y itself from the middle of its piece, the highest coefficient first. They
# are numbered as our rows, from the least y up.
EP64_GIVEN = {
    0: [-1.8312137186349692e+46, 3.1652257258618396e+30, -734713380073534.5, 5.860996832724438],
    847: [-0.007981717513428648, 0.232231817839884, -0.007252373696804739, 0.8862835760655767],
}


def ep64_binade(j):
    return mpfr(2) ** (j // 16 - 53)


def ep64_rows():
    """The rows of EP64, the fixed ones among them, in the offset scaled to the binade."""
    given = {j: {f"c{k}": mpfr(c) * ep64_binade(j)**k for k, c in enumerate(reversed(row))}
             for j, row in EP64_GIVEN.items()}
    return inverse_rows(1, *EP64, given=given)


@table("special", F64)
def kderfinv_data_ep():
    """erfcinv(y) / (1 - y) on 16 pieces a binade from 2^-53 up, and at y = 1.
    A row is a polynomial in y's offset from the middle of its piece, highest coefficient first."""
    rows = list(ep64_rows())
    for j, row in enumerate(rows):
        # The last row, for y = 1, is a constant.
        binade = ep64_binade(j) if j < len(rows) - 1 else 1
        row = [c / binade**k for k, c in reversed(list(enumerate(row)))]
        assert j not in EP64_GIVEN or row == EP64_GIVEN[j]
        yield row


@table("special", F64)
def dErfcInv_EP_Table():
    """erfcinv(y) / (y - 1) on 16 pieces a binade from 2^-53 up, and at y = 1.
    A row is a polynomial in the significand's offset from the middle of its piece."""
    return holding("dErfcInv_EP_Table", EP64, negated(ep64_rows()))


@table("special", F64)
def dCdfNormInv_EP_Table():
    """sqrt(2) times the rows of erfcinv(y) / (1 - y) on 16 pieces a binade from 2^-53 up, and at
    y = 1.
    A row is a polynomial in the significand's offset from the middle of its piece."""
    return root_two_times(ep64_rows(), F64)


# The heads of the constant and linear coefficients are fixed in the first and last rows, t = 4 and
# t = 31: heads of c0 a unit of 17 bits away from its nearest, so that the tails make up the rest.
FAR_TAIL_GIVEN = {
    "dErfcInv_P3N128D12P50DS": {
        4: {"c0hi": -0.9980316162109375, "c1hi": 0.11069869995117188},
        31: {"c0hi": -0.940765380859375, "c1hi": 0.3716583251953125},
    },
    "dCdfNormInv_P3N128D12P50DS": {
        4: {"c0hi": 1.41143798828125, "c1hi": -0.15655136108398438},
        31: {"c0hi": 1.3304443359375, "c1hi": -0.525604248046875},
    },
}


def far_tail_rows(factor, name):
    # The row is chosen by the head of s alone, so s may lie just outside it.
    margin = mpfr(2) ** -15
    for t in range(4, 32):
        low, high = mpfr(t) / 128, mpfr(t + 1) / 128
        yield fitted_about(low, lambda s: factor * s * erfcinv(exp(-1 / (s * s))), low - margin,
                           high + margin, 12, 1e-19, heads=(17, 17),
                           given=FAR_TAIL_GIVEN[name].get(t))


@table("special", F64)
def dErfcInv_P3N128D12P50DS():
    """-s erfcinv(e^(-1/s^2)) for s from 4/128 to 32/128. A row is its piece's left end and a
    polynomial in the offset from it, whose first two coefficients have a 17-bit head and a tail."""
    return far_tail_rows(-1, "dErfcInv_P3N128D12P50DS")


@table("special", F64)
def dCdfNormInv_P3N128D12P50DS():
    """sqrt(2) s erfcinv(e^(-1/s^2)) for s from 4/128 to 32/128. A row is its piece's left end and a
    polynomial in the offset from it, whose first two coefficients have a 17-bit head and a tail."""
    return far_tail_rows(ROOT_2, "dCdfNormInv_P3N128D12P50DS")
