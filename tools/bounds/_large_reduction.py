"""The relative error of the remainder that the reduction of |x| >= 2^30 by the bits of 4/pi hands
over, bounded for every double of every binade from its own operations.

Units are octants (multiples of pi/4): the scalings by 2^-200 and 2^200 cancel in every product,
and the products are |x| times slices S_j of 4/pi, S_j holding the bits of weights 2^(25 - 25j) to
2^(1 - 25j). For a binade 2^e, e = 30 + 25 b + p with 0 <= p < 25, the reduction starts at slice b;
with the head of |x| as h 2^(e-25) (26 bits) and its tail as t 2^(e-52) (t < 2^27), and s_m the
integer of slice b + m,

    high(m) = h s_m 2^(p + 6 - 25m),  low(m) = t s_m 2^(p - 21 - 25m),

so every product is exact and lies on a known grid. The slices before b and high(0) add multiples
of 16. What the reduction keeps of |x| 4/pi, less those, less the cleared bits C and the even k, is
the exact remainder F (in octants), and |F| >= phi_min, the least distance of the binade's doubles
to a multiple of pi/2, over pi/4.

Every value is bounded by an affine function alpha + beta |F|, and every rounding by half an ulp
of its bound, or shown exact: a double is a multiple of a known grid g (rounding keeps that), so a
result that is a multiple of g below 2^53 g is exact; a fast two-sum a + b hands over its error
exactly when a - s is exact, that is when the exponent of a is not below that of b, when a lies on
the grid of ulp(b), or when |b| + ulp(s)/2 < 2^53 g. A multiple of g that is at most u (alpha +
beta |F|) vanishes unless |F| reaches (g/u - alpha)/beta; above that threshold alpha is a part of
beta, which makes the errors that only large remainders carry relative ones. Before the integer
part is dropped, every step must be exact; after it, the pair head + tail is F less what is still
to be added, plus the errors so far, which bounds the head without the cancellation that its
intervals would lose.
"""

from fractions import Fraction

from .rigorous import ProofError, floor_log2, significant_bits

U = Fraction(1, 2**53)
TOP = Fraction(2**53)


# The shape of the reduction that this proof follows: the head of |x| 2^-200 cut to 26 bits, the
# slices of 25 bits, the head of the first sum cleared below its 37 + p leading bits (p being
# (e - 30) mod 25), and the remainder's head cut from z by the splitter 1.5 2^26. The slices
# start at the binade 2^30.
SHAPE = {"head bits": 26, "slice bits": 25, "cleared": 37, "splitter": Fraction(3, 2) * 2**26,
         "first binade": 30}


def check_shape(**shape):
    """Raises unless the kernel's reduction has the shape that this proof follows."""
    for name, value in shape.items():
        name = name.replace("_", " ")
        if SHAPE[name] != value:
            raise ProofError(f"the reduction by multiplication now has {value} for its {name}, "
                             f"and its proof follows {SHAPE[name]}")


def pow2(n):
    return Fraction(2) ** n


def ulp_of(bound):
    """The largest ulp of a double of magnitude at most `bound`."""
    return pow2(floor_log2(bound) - 52) if bound > 0 else Fraction(0)


class Affine:
    """alpha + beta |F|, both nonnegative."""

    def __init__(self, alpha, beta=Fraction(0)):
        self.alpha, self.beta = Fraction(alpha), Fraction(beta)

    def __add__(self, other):
        other = other if isinstance(other, Affine) else Affine(other)
        return Affine(self.alpha + other.alpha, self.beta + other.beta)

    __radd__ = __add__

    def __mul__(self, c):
        return Affine(self.alpha * c, self.beta * c)

    __rmul__ = __mul__

    def at(self, phi):
        return self.alpha + self.beta * phi


class Reduction:
    """The bounds of one binade."""

    def __init__(self, slices, p, phi_min):
        self.s, self.p, self.phi_min = slices, p, phi_min
        self.phi_max = None  # known once the integer part is dropped

    def top(self, a):
        """The largest value of `a` over the remainders."""
        return a.at(self.phi_max) if self.phi_max is not None else a.alpha

    def vanishing(self, a, g):
        """A bound of a multiple of g that is at most a."""
        top = self.top(a)
        if top < g:
            return Affine(0)
        if a.alpha < g and a.beta > 0:
            threshold = (g - a.alpha) / a.beta
            if threshold > self.phi_min:
                return Affine(0, a.beta + a.alpha / threshold)
        return a

    def rounding(self, magnitude, g):
        """The error of rounding a multiple of g of at most `magnitude`: zero where it fits."""
        if self.top(magnitude) < TOP * g:
            return Affine(0)
        return magnitude * U

    def fast_sum_exact(self, a_grid, b, b_grid, s_top):
        """Whether the fast two-sum s = a + b, |s| <= s_top, hands over its error exactly: where
        a is on the grid of ulp(b) (if |a| > |b| the exponents suffice; else a + b is on that grid
        below 2^54 ulp(b), and a - s = -(b + its rounding) fits in 53 bits), or where a - s, at
        most |b| + ulp(s)/2, is a multiple of the common grid below 2^53 of it."""
        g = min(a_grid, b_grid)
        b_top = self.top(b)
        if a_grid >= ulp_of(b_top):
            return True
        return b_top + U * s_top < TOP * g

    def product(self, m, high):
        s = self.s[m]
        if high:
            lo, hi, g = 2**25 * s, (2**26 - 1) * s, pow2(self.p + 6 - 25 * m)
        else:
            lo, hi, g = 0, (2**27 - 1) * s, pow2(self.p - 21 - 25 * m)
        return Fraction(lo) * g, Affine(hi * g), g


def binade_bound(slices, p, phi_min, q_head, q_tail):
    """For the binade with the slices s_0..s_8 of its reduction and p = (e - 30) mod 25, where
    |F| >= phi_min in octants: (a bound of |r_c - (q_head + q_tail) F| as an affine function of
    |F|, the largest |F|), r_c the remainder head + tail in radians."""
    R = Reduction(slices, p, phi_min)
    lo_of, hi_of, grid_of = {}, {}, {}
    for m in range(9):
        for high in (True, False):
            lo_of[m, high], hi_of[m, high], grid_of[m, high] = R.product(m, high)

    def hi(m, high):
        return hi_of[m, high].alpha

    # low(0) + high(1) in a fast two-sum: both on the grid of low(0), and |a - s| <= high(1) + the
    # rounding, below 2^53 of that grid.
    g = min(grid_of[0, False], grid_of[1, True])
    s_top = (hi(0, False) + hi(1, True)) * (1 + U)
    if not R.fast_sum_exact(grid_of[0, False], Affine(hi(1, True)), grid_of[1, True], s_top):
        raise ProofError("the first sum of the reduction may lose its error")
    tail, tail_grid = Affine(U * s_top), g
    # The pair stays at least 0 below (the cleared head is, and high(2) outweighs a negative
    # tail), so y below is too, and its truncation is its floor.
    if lo_of[2, True] <= U * s_top:
        raise ProofError("the reduction's sum may fall below 0 before its integer part is taken")
    # The cleared bits C of the head are a multiple of 2^(E - 15 - p), E its exponent; the head is
    # at least high(1) (all products are positive). C must be whole turns.
    e_lo, e_hi = floor_log2(lo_of[1, True]), floor_log2(s_top)
    if e_lo - 15 - p < 3:
        raise ProofError("the cleared bits of the reduction may not be whole turns")
    head = Affine(pow2(e_hi - 15 - p))
    head_grid = max(g, pow2(e_lo - 52))

    def plus(head, head_grid, tail, tail_grid, term, term_grid, what):
        s_top = (R.top(head) + R.top(term)) * (1 + U)
        if not R.fast_sum_exact(head_grid, term, term_grid, s_top):
            raise ProofError(f"the fast sum with {what} may lose its error")
        g = min(head_grid, term_grid)
        err = R.vanishing(Affine(U * s_top), g)
        new_tail = err + tail
        rounded = R.rounding(new_tail, min(g, tail_grid))
        if rounded.alpha or rounded.beta:
            raise ProofError(f"the tail after {what} may round before the integer part is gone")
        return Affine(s_top), g, new_tail, min(g, tail_grid)

    head, head_grid, tail, tail_grid = plus(head, head_grid, tail, tail_grid, hi_of[1, False],
                                            grid_of[1, False], "low(1)")
    head, head_grid, tail, tail_grid = plus(head, head_grid, tail, tail_grid, hi_of[2, True],
                                            grid_of[2, True], "high(2)")

    # The integer part: y = ((head + tail) + low(2)) + high(3) rounds thrice, y >= 0 (every
    # rounded sum of values whose exact sum is not negative), whole = floor y.
    y_top = (R.top(head) + R.top(tail) + hi(2, False) + hi(3, True)) * (1 + U) ** 3
    y_error = 3 * U * y_top
    rest_after = sum(hi(m, False) + hi(m + 1, True) for m in range(3, 8)) + hi(8, False) \
        + pow2(p - 168)
    # F before the parity step is y - whole (in [0, 1)) less y's error, plus what y leaves out.
    eps = y_error + rest_after
    R.phi_max = 1 + eps
    # head - whole: |.| <= 1 + |tail| + low(2) + high(3) + y's error, on the grid of the head.
    diff = 1 + R.top(tail) + hi(2, False) + hi(3, True) + y_error
    if diff >= TOP * min(head_grid, Fraction(1)):
        raise ProofError("head - whole may round")
    s_top = (diff + R.top(tail)) * (1 + U)
    if not R.fast_sum_exact(head_grid, tail, tail_grid, s_top):
        raise ProofError("the fast sum after the integer part may lose its error")
    g = min(head_grid, tail_grid)
    if (s_top + 1) >= TOP * min(g, Fraction(1)):
        raise ProofError("the parity step may round")
    tail = R.vanishing(Affine(U * s_top), g)
    tail_grid = g
    head_grid = g
    error = Affine(0)

    # From here the pair is F - rest + error, rest the exact terms still to add.
    terms = []
    for m in range(2, 5):
        terms.append(((m, False),))
        terms.append(((m + 1, True),))
    for m in range(5, 7):
        terms.append(((m, False), (m + 1, True)))

    def remaining(k):
        later = sum((hi(*t) for group in terms[k + 1:] for t in group), Fraction(0))
        return later + hi(7, False) + hi(8, True) + hi(8, False) + pow2(p - 168)

    for k, group in enumerate(terms):
        exact = sum(hi(*t) for t in group)
        term_grid = min(grid_of[t] for t in group)
        term = Affine(exact)
        if len(group) == 2:
            # low(m) + high(m + 1), rounded once
            rounding = R.rounding(term, term_grid)
            error = error + rounding
            term = Affine(exact * (1 + U))
        # s + err = F - rest + error - tail
        near = Affine(remaining(k), 1) + error + tail
        s = near * (1 / (1 - U))
        if not R.fast_sum_exact(head_grid, term, term_grid, R.top(s)):
            raise ProofError(f"the fast sum with term {group} may lose its error")
        g = min(head_grid, term_grid)
        err = R.vanishing(s * U, g)
        sum_bound = err + tail
        new_grid = min(g, tail_grid)
        rounding = R.rounding(sum_bound, new_grid)
        if rounding.alpha or rounding.beta:
            # at most |err| too, as tail is a double
            if err.alpha / R.phi_min + err.beta < rounding.alpha / R.phi_min + rounding.beta:
                rounding = err
        error = error + rounding
        tail = (sum_bound + rounding)
        head_grid, tail_grid = g, new_grid

    # (sum + last) pi/4
    last_exact = hi(7, False) + hi(8, True)
    last_grid = min(grid_of[7, False], grid_of[8, True])
    error = error + R.rounding(Affine(last_exact), last_grid)
    last = last_exact * (1 + U)
    omitted = hi(8, False) + pow2(p - 168)
    # z = head + last (1 + d): z = F - omitted + error - tail + rounding(last) + d z
    delta = Affine(omitted) + error + tail
    z_top = (Affine(0, 1) + delta) * (1 / (1 - U))  # |z| <= z_top
    delta_z = delta + z_top * U  # |z - F| <= delta_z
    z_least = R.phi_min - delta_z.at(R.phi_min)
    if delta_z.beta >= Fraction(1, 8) or z_least <= 4 * last:
        raise ProofError("the remainder's head may not dominate the last terms")
    # The head cut from z by the splitter has at most 28 bits and lies within 2^-26 |z| of z; its
    # product with the head of pi/4 is exact. sum.head - head is exact (Sterbenz: both within
    # 1/4 + 2^-25 of z, relatively).
    if 28 + significant_bits(q_head) > 53:
        raise ProofError("the product with the head of pi/4 may round")
    cut = Fraction(1, 2**26)
    t1 = z_top * (U + cut)
    d1 = t1 * U * (1 + U)
    t2 = (t1 + d1 + tail) * (1 + U)
    d2 = t2 * U
    head_z = z_top * (1 + cut)
    d3 = t2 * q_head * U
    a2 = (t2 + head_z) * (1 + U)
    d4 = a2 * U * q_tail
    d5 = a2 * q_tail * U * (1 + U)
    rest = (t2 * q_head * (1 + U) + a2 * q_tail * (1 + U)) * (1 + U)
    d6 = rest * U
    # The final fast sum: the product with the head of pi/4 outweighs the rest in exponent.
    for phi in (R.phi_min, R.phi_max):
        p_least = (phi - delta_z.at(phi)) * (1 - cut) * q_head
        if rest.at(phi) * 2 > p_least:
            raise ProofError("the remainder's last fast sum may lose its error")
    # head_z + t2 = F - omitted + error + d1 + d2 (the tail is in the pair), then pi/4 in parts
    q = q_head + q_tail
    return (Affine(omitted) + error + d1 + d2) * q + d3 + d4 + d5 + d6, R.phi_max


def relative_bound(slices_of, least_octants, quarter_pi, quarter_pi_error, quarter_pi_lo):
    """The largest relative error over the binades 2^30 to 2^1023. slices_of(b) gives the integers
    of slices b..b+8, least_octants(e) the least |F| over binade e, quarter_pi the two parts
    q_head and q_tail of pi/4 by which the remainder turns into radians, quarter_pi_error a bound
    of |pi/4 - (q_head + q_tail)|, quarter_pi_lo a lower bound of pi/4. Returns the bound, the
    binade where it is largest, and a bound of |F| (so |r| <= that pi/4)."""
    worst, worst_e, widest = Fraction(0), None, Fraction(0)
    for e in range(30, 1024):
        b, p = divmod(e - 30, 25)
        phi_min = least_octants(e)
        absolute, phi_max = binade_bound(slices_of(b), p, phi_min, *quarter_pi)
        # r_c - F pi/4 = F (q - pi/4) + the rest, and |r| = |F| pi/4 >= phi_min pi/4
        delta_r = absolute + Affine(0, quarter_pi_error)
        relative = (delta_r.alpha / phi_min + delta_r.beta) / quarter_pi_lo
        if relative > worst:
            worst, worst_e = relative, e
        widest = max(widest, phi_max)
    return worst, worst_e, widest
