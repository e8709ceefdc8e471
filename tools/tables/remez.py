"""Minimax polynomials by the Remez exchange, on a fixed grid of points."""

import gmpy2
from gmpy2 import mpfr


def evaluate(coefficients, x):
    """The polynomial with these coefficients, constant term first."""
    total = mpfr(0)
    for c in reversed(coefficients):
        total = total * x + c
    return total


def _solve(matrix):
    """Gaussian elimination on rows that end with their right-hand side."""
    n = len(matrix)
    for k in range(n):
        pivot = max(range(k, n), key=lambda i: abs(matrix[i][k]))
        matrix[k], matrix[pivot] = matrix[pivot], matrix[k]
        for i in range(k + 1, n):
            factor = matrix[i][k] / matrix[k][k]
            matrix[i] = [a - factor * b for a, b in zip(matrix[i], matrix[k])]
    solution = [0] * n
    for k in reversed(range(n)):
        known = sum(matrix[k][j] * solution[j] for j in range(k + 1, n))
        solution[k] = (matrix[k][n] - known) / matrix[k][k]
    return solution


def _alternating_peaks(errors, wanted):
    """The indices of `wanted` peaks of alternating sign, the largest among them."""
    peaks = []
    for i, e in enumerate(errors):
        if not peaks or (e > 0) != (errors[peaks[-1]] > 0):
            peaks.append(i)
        elif abs(e) > abs(errors[peaks[-1]]):
            peaks[-1] = i
    while len(peaks) > wanted:
        peaks.pop(0 if abs(errors[peaks[0]]) < abs(errors[peaks[-1]]) else -1)
    return peaks


class Fit:
    """The approximation of f on [low, high] by polynomials of a given degree.

    The error is weight(x, f(x)) * (p(x) - f(x)), by default the relative one. f is evaluated once
    at each of the grid's Chebyshev points, `density` of them for each swing of the error.
    """

    def __init__(self, f, low, high, degree, weight=lambda x, y: 1 / y, density=8):
        steps = density * (degree + 1)
        middle, radius = (mpfr(low) + high) / 2, (mpfr(high) - low) / 2
        self.degree = degree
        self.xs = [middle - radius * gmpy2.cos(gmpy2.const_pi() * i / steps)
                   for i in range(steps + 1)]
        self.ys = [f(x) for x in self.xs]
        self.weights = [abs(weight(x, y)) for x, y in zip(self.xs, self.ys)]

    def _errors(self, coefficients):
        return [w * (evaluate(coefficients, x) - y)
                for x, y, w in zip(self.xs, self.ys, self.weights)]

    def error(self, coefficients):
        """The worst error of a polynomial on the grid."""
        return max(map(abs, self._errors(coefficients)))

    def best(self, higher=(), lower=()):
        """The minimax coefficients, constant term first, given that they end with `higher` and
        begin with `lower`.

        With n coefficients given from below, what is left to fit is x^n q(x). Its error is the
        sign of x^n times that of q as an approximation of (f - given) / x^n, weighted by |x|^n,
        and it is the latter that alternates at the best q."""
        free = self.degree + 1 - len(higher) - len(lower)
        fixed = list(lower) + [0] * free + list(higher)
        powers = range(len(lower), len(lower) + free)
        signs = [(-1 if x < 0 else 1) ** len(lower) for x in self.xs]
        nodes = [k * (len(self.xs) - 1) // free for k in range(free + 1)]
        for _ in range(20):
            system = [[self.xs[i] ** k for k in powers]
                      + [(-1) ** n * signs[i] / self.weights[i],
                         self.ys[i] - evaluate(fixed, self.xs[i])]
                      for n, i in enumerate(nodes)]
            coefficients = list(lower) + _solve(system)[:free] + list(higher)
            errors = [s * e for s, e in zip(signs, self._errors(coefficients))]
            peaks = _alternating_peaks(errors, free + 1)
            if peaks == nodes or len(peaks) <= free:
                break
            nodes = peaks
        return coefficients

    def rounded(self, rounding, target, lower=()):
        """The fit with coefficient k rounded by rounding(k, c), asserted to err by at most `target`.
        The first coefficients may be given as `lower`, already rounded.

        Rounding goes from the highest coefficient down. Where a rounding error is noticeable, the
        lower coefficients are fitted anew, so that they take up what they can of it; but not where
        the lowest are given, for the weight |x|^n of best() vanishes at 0, and the exchange may
        then go round in circles. The coefficients are only rounded then.
        """
        done = self.best(lower=lower)
        unnoticed = self.error(done) / max(self.weights) / 1000
        reach = max(map(abs, self.xs))
        for k in reversed(range(len(lower), self.degree + 1)):
            exact, done[k] = done[k], rounding(k, done[k])
            if not lower and k > 0 and abs(done[k] - exact) * reach**k > unnoticed:
                done = self.best(done[k:])
        error = self.error(done)
        assert error <= target, f"error {error:.3g} on [{self.xs[0]:.6g}, {self.xs[-1]:.6g}]"
        return done
