/*
 * Computes true results with the row's reference, and measures how far an export's results lie
 * from them. A Judge gathers the exceptions for its export once, then works out the terms for each
 * point and takes the worse error of the parts. Judge::worst runs the same points in several
 * arrangements, since an element's result can depend on its neighbours and on the length of the
 * call, and keeps the verdict that takes the largest share of its limit. refined_error then
 * repeats a measurement at higher precision where can_refine allows it.
 */
#include "tests/support/judge.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <utility>

namespace zelvm::test {

Exact exact_results(const Entry& entry, const Point& point, const Mode& mode) {
  // 53 bits hold any double exactly, and 64 are the significand of an x87 long double.
  Big x0(53), x1(53), x2(53), x3(53), y0(64), y1(64);
  const mpfr_ptr x[] = {x0, x1, x2, x3};
  const mpfr_ptr y[] = {y0, y1};
  for (int k = 0; k < 4; ++k) mpfr_set_d(x[k], point[k], MPFR_RNDN);
  // Ordered as the rounding field of MXCSR counts. Upward has 0x5F80, whose field is 0x4000;
  // divided by 0x2000 that gives 2, MPFR_RNDU.
  constexpr mpfr_rnd_t by_field[] = {MPFR_RNDN, MPFR_RNDD, MPFR_RNDU, MPFR_RNDZ};
  entry.row->reference.compute(y, x, by_field[(mode.sse & mxcsr::rounding) / mxcsr::downward]);
  // A reference with one result leaves y1 as the NaN it was initialised to. Zero is returned
  // instead, so that the hypot of both parts is still the size of the first.
  return {mpfr_get_ld(y0, MPFR_RNDN), entry.shape.results() == 2 ? mpfr_get_ld(y1, MPFR_RNDN) : 0};
}

// What is promised at one point.
struct Judge::Terms {
  double limit;
  bool of_magnitude = false;
  bool early_overflow = false;
  bool any_zero_sign = false;
};

Judge::Judge(const Export& judged, const Mode& mode)
    : export_(judged), row_(*entry_of(judged).row), mode_(mode) {
  for (const Exception& exception : exceptions()) {
    for (const std::string& name : exception.exports) {
      // Compares addresses, so the judged export must be an element of all_exports(); a copy would
      // get no exceptions.
      if (std::ranges::count(exports_named(name), &judged) != 0) exceptions_.push_back(&exception);
    }
  }
}

double Judge::class_limit() const {
  if (export_.accuracy == EP) return export_.shape.precision.is_single() ? 0x1p-11 : 0x1p-26;
  return row_.limit.value_or(export_.accuracy == HA ? 1 : 4);
}

Judge::Terms Judge::terms_at(const Point& point) const {
  Terms terms = {class_limit()};
  double factor = 1;
  for (const Exception* e : exceptions_) {
    if (e->where != nullptr && !e->where(point, export_.shape.precision)) continue;
    // An exception can only widen the limit here. Where several apply, the largest limit counts
    // and their growth factors multiply.
    terms.limit = std::max(terms.limit, e->limit.value_or(0));
    if (e->growth != nullptr) factor *= e->growth(point, export_.shape.precision);
    terms.of_magnitude |= e->of_magnitude;
    terms.early_overflow |= e->early_overflow;
    terms.any_zero_sign |= e->any_zero_sign;
  }
  // Directed modes get three times the limit: a high-accuracy export with 1 ulp and no exception
  // is allowed 3.
  terms.limit *= mode_.is_directed() ? 3 * factor : factor;
  terms.early_overflow |= mode_.is_directed();
  terms.any_zero_sign |= mode_.is_directed() || terms.of_magnitude;
  return terms;
}

// `size` is what the error is relative to.
double Judge::error_of(double got, long double exact, long double size, const Terms& terms) const {
  const Precision& p = export_.shape.precision;
  if (std::isnan(got) || std::isnan(exact))
    return std::isnan(got) == std::isnan(exact) ? 0 : INFINITY;
  if (got == 0 && std::signbit(got) != std::signbit(exact) && !terms.any_zero_sign) return INFINITY;
  if (exact == 0 && got != 0 && !terms.of_magnitude && !mode_.is_directed()) return INFINITY;

  // An infinity stands for the first power of two beyond the largest number, and for all above it.
  const long double beyond = p.is_single() ? 0x1p128L : 0x1p1024L;
  long double value = got;
  if (std::isinf(got) || mode_.is_directed()) exact = std::clamp(exact, -beyond, beyond);
  if (std::isinf(got)) {
    // step(INFINITY, 0) is the largest finite number. An infinity for a true result within it
    // fails outright, unless early overflow is allowed.
    if (std::abs(exact) <= p.step(INFINITY, 0) && !terms.early_overflow) return INFINITY;
    value = std::copysign(beyond, value);
  }
  // Keeps the size just below the power of two, so that the unit remains that of the largest
  // numbers: in double precision 2^(1023 - 53 + 1) = 2^971.
  if (!terms.of_magnitude || std::isinf(size)) size = std::min(size, beyond * (1 - 0x1p-64L));
  // Below the least normal number the spacing no longer shrinks. In double precision the unit
  // stops at 2^(-1022 - 53 + 1) = 2^-1074.
  size = std::max<long double>(size, p.is_single() ? 0x1p-126 : 0x1p-1022);
  const long double unit =
      export_.accuracy == EP ? size : std::ldexp(1.0L, std::ilogb(size) - p.digits + 1);
  return static_cast<double>(std::abs(value - exact) / unit);
}

// Nothing is promised under flush-to-zero where an argument or a result is
// subnormal.
bool Judge::is_flushed(const Point& point, const Exact& exact) const {
  const double least = std::ldexp(1, export_.shape.precision.least_exponent);
  return std::ranges::any_of(point, [&](double x) { return x != 0 && std::abs(x) < least; }) ||
         std::ranges::any_of(exact, [&](long double y) { return y != 0 && std::abs(y) < least; });
}

Verdict Judge::operator()(const Point& point, const std::array<double, 2>& got,
                          const Exact& exact) const {
  const Terms terms = terms_at(point);
  Verdict verdict = {0, terms.limit, point, got, exact};
  // The error is still 0 here, so a point for which nothing is promised passes.
  if (std::isinf(terms.limit) || (mode_.flushes() && is_flushed(point, exact))) return verdict;
  for (int k = 0; k < export_.shape.results(); ++k) {
    const long double size =
        terms.of_magnitude ? std::hypot(exact[0], exact[1]) : std::abs(exact[k]);
    verdict.error = std::max(verdict.error, error_of(got[k], exact[k], size, terms));
  }
  return verdict;
}

Verdict Judge::worst(const std::vector<Point>& points, const std::vector<Exact>& exact) const {
  constexpr std::size_t intruder = SIZE_MAX;
  const Shape& shape = export_.shape;
  Verdict worst;
  // The bits last seen for each point, so that a result is judged again only when an arrangement
  // changes it. The start value differs in its two halves, which a single result, stored twice,
  // never does.
  std::vector<std::array<std::uint64_t, 2>> judged(points.size(), {~0ULL - 1, 0});

  const auto try_order = [&](const std::vector<std::size_t>& order, std::size_t longest_call) {
    Batch batch(shape, order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
      // An intruder copies the point before it and replaces only the first argument. A scalar
      // operand thus stays the same, and Batch::run does not split the call there.
      Point point = points[order[order[i] == intruder ? i - 1 : i]];
      if (order[i] == intruder) point[0] = NAN;
      batch.set(i, point);
    }
    {
      // The mode covers only the calls. The judge's own arithmetic must run after the default mode
      // is back.
      const InMode in(mode_);
      batch.run(export_.call, longest_call);
    }
    const int last = shape.results() - 1;
    for (std::size_t i = 0; i < order.size(); ++i) {
      const std::size_t at = order[i];
      const std::array bits = {batch.result_bits(i, 0), batch.result_bits(i, last)};
      if (at == intruder || std::exchange(judged[at], bits) == bits) continue;
      worst.keep_worse((*this)(points[at], {batch.result(i, 0), batch.result(i, last)}, exact[at]));
    }
  };

  std::vector<std::size_t> order(points.size());
  std::iota(order.begin(), order.end(), 0);
  try_order(order, SIZE_MAX);
  // Calls of at most three elements exercise short arrays.
  try_order(order, 3);

  // A NaN in every block sends its neighbours the slow way.
  std::vector<std::size_t> with_intruders;
  for (std::size_t at : order) {
    with_intruders.push_back(at);
    // Gives 0, 1, 2, NaN, 3, 4, 5, NaN and so on. This relies on the order not being shuffled yet.
    if (at % 3 == 2) with_intruders.push_back(intruder);
  }
  try_order(with_intruders, SIZE_MAX);

  // The constant seed gives the same shuffle on each run, so that a failure can be repeated.
  Random random(1);
  for (std::size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[random.bits() % i]);
  try_order(order, SIZE_MAX);
  return worst;
}

std::string Judge::describe(const Verdict& v) const {
  char text[200];
  if (export_.accuracy == EP) {
    std::snprintf(text, sizeof text, "2^%.2f (limit 2^%.2f)", std::log2(v.error),
                  std::log2(v.limit));
  } else {
    std::snprintf(text, sizeof text, "%.3f ulp (limit %g)", v.error, v.limit);
  }
  // The qualification is needed because the member describe hides the free function.
  std::string line = export_.name + "(" + test::describe(v.point, export_.shape) + "), " +
                     mode_.name + ": " + text;
  for (int k = 0; k < export_.shape.results(); ++k) {
    std::snprintf(text, sizeof text, "; got %.17g for %.20Lg", v.got[k], v.exact[k]);
    line += text;
  }
  return line;
}

bool can_refine(const Entry&, const Export& e) {
  return e.shape.results() == 1 && !e.shape.precision.is_single() && e.accuracy != EP;
}

// The error again, against a reference of 160 bits. The judge's is rounded to 64, which leaves its
// figure uncertain by some 2^-11 ulp of double: as much as bounds just above one ulp differ by.
// Real results of double precision are measured so, in ulps.
double refined_error(const Entry& entry, const Export& e, const Verdict& v) {
  const Precision& p = e.shape.precision;
  if (!can_refine(entry, e) || !std::isfinite(v.error) || !std::isfinite(v.got[0])) return v.error;
  Big x0(53), x1(53), x2(53), x3(53), y0(160), y1(160);
  const mpfr_ptr x[] = {x0, x1, x2, x3};
  const mpfr_ptr y[] = {y0, y1};
  for (int k = 0; k < 4; ++k) mpfr_set_d(x[k], v.point[k], MPFR_RNDN);
  // Rounds to nearest whatever mode the verdict was made in.
  entry.row->reference.compute(y, x, MPFR_RNDN);
  // Zeros, infinities and NaNs have no exponent to derive a unit from.
  if (!mpfr_regular_p(y0)) return v.error;
  // MPFR's significand lies in [1/2, 1), so 1 has exponent 1 and its unit is 2^(1 - 53) = 2^-52,
  // the same as in error_of. The second term is the subnormal spacing.
  const long unit = std::max<long>(mpfr_get_exp(y0) - p.digits, p.least_exponent - p.digits + 1);
  Big difference(160);
  mpfr_sub_d(difference, y0, v.got[0], MPFR_RNDN);
  mpfr_abs(difference, difference, MPFR_RNDN);
  mpfr_mul_2si(difference, difference, -unit, MPFR_RNDN);
  const double error = mpfr_get_d(difference, MPFR_RNDN);
  // Anything further off is no rounding of the reference, but a judgement of another kind.
  return std::abs(error - v.error) < 0x1p-9 ? error : v.error;
}

}  // namespace zelvm::test
