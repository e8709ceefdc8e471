"""The error of x^y in double precision, high accuracy: Pow and Powx with y = c.

x^y = 2^F 2^(i/128) 2^r, where y log2 x = n/128 + r, F = floor(n/128) and i = n mod 128. The kernel
finds log2 x as w + w_lo, to some 2^-63 of itself, and n and r from (w + w_lo) y, whose head
w_hi y_hi is exact. An absolute error d of the logarithm moves the exponent by y d, and so the
result by the relative ln2 y d: where y is large, that is where x is near 1 and |y log2 x| near
the ends of the range, this dominates, and it grows with |y|. The rest is a few roundings of order
2^-62 of the result, and the one that rounds it, worth half an ulp.

The proof runs in three parts, each an enclosure that holds for every argument:

1. The logarithm. For each row j of the table and each class of the exponent k of x (0, above,
   below), and finer where log2 x nears 0, the significands of the row are one interval. The
   roundings of the series, of the sums that make w + w_lo, and the approximation error of the
   series (Sollya's supnorm) and of the table give a bound d of |w + w_lo - log2 x|, and so a
   bound of d / |log2 x|. With |y log2 x| at most Z, the exponent is off by Z d / |log2 x|.
2. The product with y, whose roundings are bounded through |w y| <= Z (1 + 2^-40).
3. The exponential, for each of the 128 rows of 2^(i/128), over |r| <= R, in each of the three
   forms that the kernel takes: the fast one (also near overflow, where it is scaled in two
   steps), the one for normal results near underflow, and the one for subnormal results.

An element's neighbours only choose whether the vector path or the scalar routine takes it. The
two do the same arithmetic but at F = -964, where the one takes the fast form and the other the
form for normal results near underflow; both are bounded here. Powx with c = 2 multiplies,
rounding once; with any other c it is Pow with y = c.

The steps that are exact are exact by the usual arguments, checked here on the numbers: short
operands (26-bit heads, 23-bit reciprocals, 21-bit table heads), Sterbenz's lemma, and the sums
that keep their rounding error (Fast2Sum) when their larger operand comes first. Every other
operation rounds to nearest with an error of at most half an ulp of the largest value it can have.
"""

from fractions import Fraction

import gmpy2
from gmpy2 import mpfr

from tables import real_power

from . import rigorous
from .rigorous import Interval, ProofError
from .rigorous import upward as up

EXPORTS = ("Pow_64f_A53", "Powx_64f_A53")

L = mpfr(float.fromhex("0x1.715474p0"))
LOG_SERIES = [  # c1 ... c7
    "0x1.9c3a6966457eep-24",
    "-0x1.62e4346694107p-2",
    "0x1.47fd462b3b816p-3",
    "-0x1.550472a8bb463p-4",
    "0x1.7a334ddfc9f86p-5",
    "-0x1.b4ea0e9419f52p-6",
    "0x1.03950cf599c56p-6",
]
EXP_SERIES = [  # e1 ... e5
    "0x1.62e42fefa39efp-1",
    "0x1.ebfbdff82c58ep-3",
    "0x1.c6b08d704a0bfp-5",
    "0x1.3b2ab6fba4e77p-7",
    "0x1.5d87fe78a6731p-10",
]
C = [mpfr(float.fromhex(c)) for c in LOG_SERIES]
E = [mpfr(float.fromhex(e)) for e in EXP_SERIES]

# |y log2 x| where the result is finite, not zero and not found exactly: F = floor(n/128) runs from
# -1075 to 1024, and |y log2 x - n/128| <= 2^-8 + 2^-13. Normal results need at most 1024 + 2^-7.
Z_ALL = 1076
Z_NORMAL = 1024 + Fraction(1, 128)
LARGE_Y = 2**19  # beyond it, the exception's region
TWO = Fraction(2)


def half_ulp(magnitude):
    """Half an ulp of the binade of a double of at most this magnitude: a bound of the error of
    rounding to nearest any real of at most this magnitude, subnormal ones too."""
    if magnitude == 0:
        return mpfr(0)
    return mpfr(2) ** (rigorous.ulp_exponent(magnitude) - 1)


def fraction(x):
    """An mpfr as an exact Fraction of Python integers."""
    n, d = mpfr(x).as_integer_ratio()
    return Fraction(int(n), int(d))


def require(condition, text):
    if not condition:
        raise ProofError(text)


class Fl:
    """A double that the kernel computes: an interval that holds it, and a bound of its distance
    from the ideal value, the same expression in exact arithmetic on the same inputs."""

    def __init__(self, value, error=0):
        self.value = value if isinstance(value, Interval) else Interval(value)
        self.error = mpfr(error)

    @staticmethod
    def within(bound, error=0):
        return Fl(Interval(-bound, bound), error)

    def magnitude(self):
        return self.value.magnitude()

    def ideal_magnitude(self):
        return up(lambda: self.magnitude() + self.error)


def rounded(exact_value, error, exact=False):
    """RN of a real in `exact_value`, whose ideal is within `error` of it."""
    h = mpfr(0) if exact else half_ulp(exact_value.magnitude())
    return Fl(Interval(exact_value.lo - h, exact_value.hi + h), up(lambda: error + h))


def add(a, b, exact=False):
    return rounded(a.value + b.value, up(lambda: a.error + b.error), exact)


def sub(a, b, exact=False):
    return rounded(a.value - b.value, up(lambda: a.error + b.error), exact)


def mul(a, b, exact=False):
    # |a b - a* b*| <= |a| |b - b*| + |b*| |a - a*|
    error = up(lambda: a.magnitude() * b.error + b.ideal_magnitude() * a.error)
    return rounded(a.value * b.value, error, exact)


def const(x):
    return Fl(Interval(mpfr(x)), 0)


def horner(x, coefficients):
    """c0 + x (c1 + ...), each step a product then a sum, as the kernel's Horner scheme."""
    h = const(coefficients[-1])
    for c in reversed(coefficients[:-1]):
        h = add(mul(h, x), const(c))
    return h


def lowest_bit(x):
    """The exponent of the lowest set bit of a nonzero double."""
    x = Fraction(*mpfr(x).as_integer_ratio())
    n, d = abs(x.numerator), x.denominator
    e = -(d.bit_length() - 1)
    while n % 2 == 0:
        n //= 2
        e += 1
    return e


def interval_log2(x):
    return x.log() / Interval(2).log()


# The logarithm -------------------------------------------------------------------------------


def sollya_relative_errors(intervals):
    """For each interval of v, a bound of |(v + v P(v)) / log2(1 + v/L) - 1|, from one run of
    Sollya, where P is the kernel's series c1 + c2 v + ... + c7 v^6."""
    series = "0"
    for c in reversed(LOG_SERIES):
        series = f"({c} + x*{series})"
    lines = [
        "prec = 300!;",
        "display = dyadic!;",
        f"p = x + x*{series};",
        "f = log2(1 + x/0x1.715474p0);",
    ]
    for lo, hi in intervals:
        lo, hi = (rigorous.exact(v) for v in (lo, hi))
        lines.append(
            f"print(sup(supnorm(p, f, [{lo.numerator}/{lo.denominator}; "
            f"{hi.numerator}/{hi.denominator}], relative, 2^-12)));"
        )
    out = rigorous.sollya("\n".join(lines)).split()
    require(len(out) == len(intervals), "supnorm did not bound every interval of v")
    return [rigorous.dyadic(s) for s in out]


def log_rows():
    """For every row j: (j, rcp, T.hi, T.lo, an interval of the exact log2(L/rcp) - [j >= 512])."""
    rows = []
    count = 1024
    for j, (rcp, head, tail) in enumerate(real_power.pow_log2_1024()):
        rcp, head, tail = (mpfr(v, 53) for v in (rcp, head, tail))
        # rcp m is a multiple of 2^-75, so that e = rcp m - p is exact, and rcp m_head too.
        require(rigorous.significant_bits(rcp) <= 23 and lowest_bit(rcp) >= -23, f"rcp_{j} is not short")
        require(
            head == 0 or (rigorous.significant_bits(head) <= 21 and lowest_bit(head) >= -41),
            f"the head of log row {j} is not short",
        )
        exact = interval_log2(Interval(L) / Interval(rcp)) - (1 if 2 * j >= count else 0)
        rows.append((j, rcp, head, tail, exact))
    return rows


class Rows:
    """Consecutive rows taken as one, over significands m (all of their own, or a part of one
    row's): each number as an interval, and v = rcp m - L as the hull of its ranges in the rows."""

    def __init__(self, rows, m=None):
        self.first, self.last = rows[0][0], rows[-1][0]
        hull = lambda values: Interval(min(values), max(values))
        self.head = hull([r[2] for r in rows])
        self.tail = hull([r[3] for r in rows])
        self.exact = Interval(min(r[4].lo for r in rows), max(r[4].hi for r in rows))
        self.table = max(abs(r[4] - r[2] - r[3]).magnitude() for r in rows)
        self.head_is_zero = all(r[2] == 0 for r in rows)
        self.v = None
        for j, rcp, *_ in rows:
            lo, hi = m if m is not None else (1 + f for f in significand_range(j, j))
            v = Interval(rcp) * Interval(lo, hi) - L
            self.v = v if self.v is None else self.v.hull(v)


def significand_range(first, last):
    """The significands m in [1, 2) that take the rows first ... last: m = 1 + f with
    f in [(j - 1/2) / 1024, (j + 1/2) / 1024], cut to [0, 1)."""
    lo = max(Fraction(0), Fraction(2 * first - 1, 2048))
    hi = min(Fraction(1) - TWO**-52, Fraction(2 * last + 1, 2048))
    return lo, hi


def pieces_of(lo, hi, count):
    step = (hi - lo) / count
    return [(1 + lo + step * s, 1 + lo + step * (s + 1)) for s in range(count)]


def geometric_ranges(lo, hi, ratio):
    """Positive [lo, hi] in pieces whose ends are in at most this ratio."""
    ranges, a = [], lo
    while a < hi:
        b = min(hi, a * ratio)
        ranges.append((a, b))
        a = b
    return ranges


def log_cell(rows, k, epsilon):
    """Bounds of one cell: the rows and their significands, and the exponent k in k = (lo, hi).
    Returns (d, the least |log2 x|), with d >= |w + w_lo - log2 x|."""
    name = f"rows {rows.first}-{rows.last}, k in {k}"
    v_exact = rows.v
    product = v_exact + L
    require(product.lo >= 1 and product.hi < 2, f"{name}: rcp m leaves [1, 2)")
    # p = RN(rcp m) is a multiple of 2^-52 in [1, 2), and so is q = p - L (exact by Sterbenz's
    # lemma); e = rcp m - p exactly, since rcp m is a multiple of 2^-75 and |e| <= 2^-53.
    q = Interval(v_exact.lo - mpfr(2) ** -53, v_exact.hi + mpfr(2) ** -53)
    e = Interval(-(mpfr(2) ** -53), mpfr(2) ** -53)
    v = rounded(v_exact, 0)

    o = Interval(k[0], k[1]) + rows.head  # exact: 11 bits above the point, 41 below
    if k == (0, 0) and rows.head_is_zero:
        # t = q exactly, and t + e = v_exact, so t2 = v.
        err_t = Interval(0)
        t2 = v.value
    else:
        require(
            (o.lo > 0 and o.lo >= q.magnitude()) or (o.hi < 0 and -o.hi >= q.magnitude()),
            f"{name}: k + T.hi does not lead q",
        )
        exact_t = o + q
        h = half_ulp(exact_t.magnitude())
        t, err_t = Interval(exact_t.lo - h, exact_t.hi + h), Interval(-h, h)
        require(t.lo >= mpfr(2) ** -53 or t.hi <= -(mpfr(2) ** -53), f"{name}: t does not lead e")
        exact_t2 = t + e
        t2 = Interval(exact_t2.lo - half_ulp(exact_t2.magnitude()),
                      exact_t2.hi + half_ulp(exact_t2.magnitude()))
    h = half_ulp(t2.magnitude())
    err_t2 = Interval(-h, h)

    series = mul(horner(v, C), v)
    low = add(add(add(Fl(err_t2), Fl(err_t)), Fl(rows.tail)), series)
    require(
        t2.lo > 0 and t2.lo >= low.magnitude() or t2.hi < 0 and -t2.hi >= low.magnitude(),
        f"{name}: t2 does not lead the low part",
    )

    log_of_series = interval_log2(1 + v_exact / L)
    logarithm = Interval(*k) + rows.exact + log_of_series
    require(logarithm.lo > 0 or logarithm.hi < 0, f"{name}: log2 x may vanish")
    d = up(lambda: low.error + rows.table + epsilon * log_of_series.magnitude())
    return d, min(abs(logarithm.lo), abs(logarithm.hi))


def logarithm_cells():
    """(rows, k, use the series' own error near 1) for every cell of the domain of x.

    k > 0 and k < 0 take each 32 rows at once: there |log2 x| > 0.4. With k = 0 the rows go one
    by one where |T_j| < 2^-4, in 8 pieces, and by 4 elsewhere. In the rows 0 and 1024 with k = 0,
    x is within 2^-11 of 1 and log2 x is nearly v / (L ln2): there the cells follow v down to its
    least value, L 2^-52, each ending 1/256 above its start, 1/32 below 2^-13 and 1/2 below 2^-14."""
    rows = log_rows()
    cells = []
    for first in range(0, 1025, 32):
        group = rows[first : first + 32]
        for k in ((1, 1024), (-1074, -1)):
            cells.append((Rows(group), k, False))
    j = 1
    while j < 1024:
        if rows[j][4].magnitude() < mpfr(2) ** -4:
            for m in pieces_of(*significand_range(j, j), 8):
                cells.append((Rows([rows[j]], m), (0, 0), False))
            j += 1
        else:
            last = min(j + 3, 1023, 511 if j < 512 else 1023)
            if rows[last][4].magnitude() < mpfr(2) ** -4:
                last = j
            cells.append((Rows(rows[j : last + 1]), (0, 0), False))
            j = last + 1
    # Near 1: x = 1 + f above it (row 0), f up to 2^-11, and x = (2 - f')/2 below it (row 1024).
    for j, lowest, highest in ((0, TWO**-52, TWO**-11), (1024, TWO**-53, TWO**-12)):
        ranges = geometric_ranges(lowest, TWO**-14, Fraction(3, 2))
        ranges += geometric_ranges(TWO**-14, TWO**-13, Fraction(33, 32))
        ranges += geometric_ranges(TWO**-13, highest, Fraction(257, 256))
        for a, b in ranges:
            m = (1 + a, 1 + b) if j == 0 else (2 - 2 * b, 2 - 2 * a)
            cells.append((Rows([rows[j]], m), (0, 0), True))
    return cells


def logarithm_bounds():
    """(the largest d / |log2 x|, and the largest min(Z d / |log2 x|, 2^19 d) with Z = 1076)."""
    cells = logarithm_cells()
    v_ranges = [cell[0].v for cell in cells]
    v_all = v_ranges[0]
    for v in v_ranges:
        v_all = v_all.hull(v)
    near = [i for i, cell in enumerate(cells) if cell[2]]
    found = sollya_relative_errors(
        [(float_down(v_all.lo), float_up(v_all.hi))]
        + [(float_down(v_ranges[i].lo), float_up(v_ranges[i].hi)) for i in near]
    )
    epsilons = [found[0]] * len(cells)
    for place, i in enumerate(near):
        epsilons[i] = found[1 + place]

    relative, outside, worst = mpfr(0), mpfr(0), None
    for (rows, k, _), epsilon in zip(cells, epsilons):
        d, smallest = log_cell(rows, k, mpfr(epsilon.numerator) / epsilon.denominator)
        ratio = up(lambda: d / smallest)
        if ratio > relative:
            relative, worst = ratio, (rows.first, float(rows.v.lo), k)
        outside = max(outside, min(up(lambda: Z_ALL * ratio), up(lambda: LARGE_Y * d)))
    require(relative < mpfr(2) ** -40, "the logarithm is less accurate than assumed")
    return relative, outside, worst


def float_down(x):
    return Fraction(*mpfr(x).as_integer_ratio()) - Fraction(1, 2**200)


def float_up(x):
    return Fraction(*mpfr(x).as_integer_ratio()) + Fraction(1, 2**200)


# The product with y ---------------------------------------------------------------------------


def product_bounds(z):
    """(R, the error of r, the bound of |r_tail|) where |y log2 x| <= z.

    r = ((((w_tl y_lo + w_tl y_hi) + y_lo w_hi) + w_lo y) + r_hi), where w_hi y_hi = D is exact
    (26 bits each) and r_hi = D - n/128 exactly, |r_hi| <= 2^-8 (the shifter 3 2^44 leaves D + K
    in the binade of K, so that n/128 is D rounded to a multiple of 2^-7). The tails are cut: |w_tl|
    <= 2^-25 |w|, |y_lo| <= 2^-25 |y|, and |w_lo| <= 2^-53 |w|, while |w y| <= z (1 + 2^-40) since
    w is within 2^-40 of log2 x. (A subnormal y has |y log2 x| < 2^-1011, and every term and
    rounding then lies far below these bounds.) D may be subnormal, and lose up to 2^-1075."""
    wy = Interval(z) * (1 + Interval(TWO**-40))
    term = lambda scale: rounded(wy * Interval(-scale, scale), 0)
    p1 = term(TWO**-50)
    p2 = term(TWO**-25)
    s1 = add(p1, p2)
    s2 = add(s1, term(TWO**-25))
    r_tail = add(s2, term(TWO**-53))
    r = add(r_tail, Fl.within(TWO**-8, mpfr(2) ** -1075))
    # The errors of r against y (w + w_lo) - n/128.
    return r.magnitude(), r.error, r_tail.magnitude(), r_tail.error


# The exponential ------------------------------------------------------------------------------


def exp_series_errors(R):
    """Bounds over |r| <= R of |p(r) / 2^r - 1| (Sollya's supnorm), where p(r) = 1 + e1 r + ...,
    and of |S(r) - ln2 2^r|, where p(r) = 1 + r S(r)."""
    series = "0"
    for e in reversed(EXP_SERIES):
        series = f"({e} + x*{series})"
    epsilon = rigorous.supnorm(f"1 + x*{series}", "2^x", -R, R, relative=True)
    slope = mpfr(0)
    pieces = 64
    for s in range(pieces):
        r = Interval(-R + 2 * R * Fraction(s, pieces), -R + 2 * R * Fraction(s + 1, pieces))
        value = Interval(0)
        for e in reversed(E):
            value = value * r + Interval(e)
        ln2 = Interval(2).log()
        slope = max(slope, abs(value - ln2 * (r * ln2).exp()).magnitude())
    return mpfr(epsilon.numerator) / epsilon.denominator, slope


def exp2_rise(r, head, tail):
    """(head + tail) 2^r - head, from the smallest terms up, as the kernel sums it."""
    e1, e2, e3, e4, e5 = (const(e) for e in E)
    high = mul(mul(mul(mul(add(mul(e5, r), e4), r), r), r), r)
    middle = mul(mul(add(mul(e3, r), e2), r), r)
    return add(add(add(mul(high, head), tail), mul(middle, head)), mul(mul(r, e1), head))


def cut(x, kept):
    """x cut toward zero to `kept` significant bits, and the rest, both exact. The head is taken
    as its own ideal, so that the rest carries all of x's error."""
    m = x.magnitude()
    head = Fl(Interval(min(x.value.lo, 0), max(x.value.hi, 0)))
    rest = Fl.within(up(lambda: m * mpfr(2) ** (1 - kept)), x.error)
    return head, rest


def cut_number(x, kept):
    """A double cut toward zero to `kept` significant bits, and the rest."""
    unit = mpfr(2) ** (gmpy2.get_exp(x) - kept)
    head = gmpy2.trunc(x / unit) * unit
    return head, x - head


def exp_rows(R, shift, err_r_error):
    """For each i: 2^(i/128) as an interval, the error of head + tail, the leading 5 bits of
    the head, and bounds of |s - (head + tail) 2^r| for the three forms of the significand s
    before its last rounding, with |r| <= R.

    The form for normal results near underflow adds back the rounding of r itself, at most
    `shift`, as err_r = r_tail - (r - r_head), computed to within err_r_error; its target is
    (head + tail) 2^(r + that rounding)."""
    epsilon, slope_error = exp_series_errors(R)
    rows = []
    r = Fl.within(R)
    for i, (head, tail) in enumerate(real_power.pow_exp2_128()):
        head, tail = mpfr(head, 53), mpfr(tail, 53)
        power = (Interval(i) / 128 * Interval(2).log()).exp()
        table = abs((Interval(head) + Interval(tail)) / power - 1).magnitude()
        h, t = const(head), const(tail)
        size = up(lambda: head + abs(tail))
        grow = up(lambda: 2**R)  # 2^|r|
        series = up(lambda: size * grow * epsilon)
        rise_of_one = up(lambda: grow * (1 + epsilon) - 1)  # |p(r) - 1|
        dropped = up(lambda: abs(tail) * rise_of_one)  # tail (p(r) - 1)

        # The fast form: head + rise.
        rise = exp2_rise(r, h, t)
        fast = up(lambda: rise.error + dropped + series)

        # Normal results near underflow: (head + tail)(1 + rise) + head slope err_r, in pieces.
        slope = horner(r, E)
        rise2 = mul(slope, r)
        bulk, rest_of_rise = cut(rise2, 29)
        err_r = Fl.within(up(lambda: shift + err_r_error), err_r_error)
        rest = add(mul(slope, err_r), rest_of_rise)
        upper, lower = (const(v) for v in cut_number(head, 21))
        small = add(t, add(add(mul(rise2, t), mul(lower, rest)), mul(rest, upper)))
        # Its last sum is the rounding of the result.
        total = add(add(add(small, mul(lower, bulk)), mul(bulk, upper)), h, exact=True)
        require(i == 0 or total.value.lo >= 1, "a normal result near underflow may be subnormal")
        # (head + tail)(1 + rise*) + head S err = (head + tail) 2^(r + err) but for these:
        linear = up(
            lambda: shift * (head * slope_error + abs(tail) * grow)
            + size * grow * (shift * mpfr("0.7")) ** 2
        )
        normal_tiny = up(lambda: total.error + series + linear)

        # Subnormal results: ((rise.tail + trailing) + rise.head) 2^F + leading 2^F.
        leading, trailing = cut_number(head, 5)
        trailing = const(trailing)
        rise_head, rise_tail = cut(rise, 21)
        sum_ = add(add(rise_tail, trailing), rise_head)
        subnormal = up(lambda: sum_.error + dropped + series)

        rows.append((power, table, leading, fast, normal_tiny, subnormal))
    return rows


# The whole ---------------------------------------------------------------------------------


def in_ulps(rows, shift_of_r, shift_of_subnormal_r, R):
    """The bounds in ulps of the true result, for an error of the exponent up to shift_of_r, or
    shift_of_subnormal_r where the result is subnormal (|y log2 x| up to 1076 there):
    (normal results, subnormal results from 2^-1070 up, those below, and those below 2^-1074).

    With X = 2^(i/128) 2^(y log2 x - n/128) the true significand, s the computed one before its
    last rounding, and d = |s - X| / ulp(X) < 1, the result is off by at most d + 1/2 ulps: if s
    passes into the binade above X, it rounds to its start, between X and s. Since X / ulp(X) <
    2^53, d < 2^53 |s - X| / X. The same holds where X 2^F reaches 2^1024, an infinity being taken
    as 2^1024, and where it rounds to the largest number although the true result is above it,
    by a factor 1 + 2^-40 at most.

    Subnormal results are measured in units of 2^-1074: their last rounding, of (s - leading) 2^F,
    is half a unit; leading 2^F is exact from F = -1070 up and the sum too, and X 2^F is at most
    2^51 X units below F = -1022, which only i = 0 reaches, with at most 2^52 X. Below F = -1070,
    leading 2^F rounds as well; at F = -1075 the scale 2^F itself rounds to 0, so that only
    leading 2^F is left, rounded to 0 or 2^-1074."""
    wrong = [up(lambda: 2**s - 1) for s in (shift_of_r, shift_of_subnormal_r)]
    reach = R + max(shift_of_r, shift_of_subnormal_r)
    normal = subnormal = tiny = mpfr(0)
    zero_scale = mpfr(0)
    for i, (power, table, leading, fast, normal_tiny, sub) in enumerate(rows):
        least = (power * (Interval(-reach) * Interval(2).log()).exp()).lo
        most = (power * (Interval(reach) * Interval(2).log()).exp()).hi
        relative = lambda e, w=wrong[0]: up(lambda: table + (1 + table) * w + e / least)
        normal = max(normal, relative(fast), relative(normal_tiny))
        units = up(lambda: relative(sub, wrong[1]) * most)
        subnormal = max(subnormal, up(lambda: units * 2**51))
        if i == 0:
            subnormal = max(subnormal, up(lambda: units * 2**52))
        tiny = max(tiny, up(lambda: units * 2**3))
        zero_scale = max(zero_scale, up(lambda: most / 2) if leading == 1 else 1 - least / 2)
    d = up(lambda: normal * 2**53 * (1 + mpfr(2) ** -40))
    require(d < 1, "the significand is off by an ulp or more")
    half = mpfr("0.5")
    return (
        up(lambda: half + d),
        up(lambda: half + subnormal),
        up(lambda: 2 * half + tiny),
        zero_scale,
    )


def prove():
    rigorous.check_written([L, *C, *E], "real_power")
    relative, outside_log, _ = logarithm_bounds()
    R, r_error, r_tail, r_tail_error = product_bounds(Z_ALL)
    # err_r = r_tail - (r - r_head): r - r_head and the difference round at most once each.
    shift = half_ulp(R)
    first = half_ulp(up(lambda: r_tail + shift))
    err_r_error = up(lambda: first + half_ulp(up(lambda: shift + first)))
    rows = exp_rows(R, shift, err_r_error)

    everywhere = in_ulps(
        rows,
        up(lambda: Z_NORMAL * relative + r_error),
        up(lambda: Z_ALL * relative + r_error),
        R,
    )
    outside_shift = up(lambda: outside_log + r_error)
    outside = in_ulps(rows, outside_shift, outside_shift, R)
    # Powx with c = 2 multiplies x by itself: half an ulp.
    figure = max(*everywhere, mpfr("0.5"))
    # Outside the region: no result below 2^-1069, so the last two do not arise.
    outside_figure = max(outside[:2])
    where = (
        f"|y| > 2^19, where the error of log2 x, up to {float(relative):.3g} of it, is "
        "magnified by |y log2 x|; and results below 2^-1069, rounded in two parts"
    )
    bound = rigorous.Bound(figure=fraction(figure), outside=fraction(outside_figure), where=where)
    return {name: bound for name in EXPORTS}

