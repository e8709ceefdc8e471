// The extended-precision routines by themselves. Rounding to Flt64 would hide all but the grossest
// fault in a coefficient or a table.
#include <gtest/gtest.h>

#include "complex_elem/ext/asin_acos.h"
#include "complex_elem/ext/atan.h"
#include "complex_elem/ext/hyperbolic.h"
#include "complex_elem/ext/inverse_hyperbolic.h"
#include "complex_elem/ext/tan.h"
#include "tests/support/catalogue.h"

namespace zelvm::test {
namespace {

using namespace ext;

// In units of Flt80's last place. Zeros, infinities and NaNs must be exact.
Flt80 error_of(Flt80 got, Big& exact) {
  // Measuring from the rounded reference makes a correctly rounded result count 0 and its
  // neighbour 1, so the limits below are distances between representable values.
  const Flt80 nearest = mpfr_get_ld(exact, MPFR_RNDN);
  if (std::isnan(nearest)) return std::isnan(got) ? 0 : INFINITY;
  // A wrong sign counts as an infinite error, even on a zero, so it fails every limit.
  if (std::isnan(got) || std::signbit(got) != std::signbit(nearest)) return INFINITY;
  if (nearest == 0 || std::isinf(nearest)) return got == nearest ? 0 : INFINITY;
  // Near 1 the last place is 2^-63, so a difference of that size gives 1. The floor at -16382
  // holds the unit at 2^-16445 for subnormals, whose spacing no longer shrinks.
  return std::ldexp(std::abs(got - nearest), 63 - std::max(std::ilogb(nearest), -16382));
}

Flt80 draw(Random& random, int low, int high) {
  // Setting the top bit makes a full 64-bit significand, which Flt80 holds exactly. Scaling by e -
  // 63 then gives a magnitude from 2^e up to just under 2^(e + 1).
  const auto significand = static_cast<Flt80>(random.bits() | 1ULL << 63);
  return random.sign() * std::ldexp(significand, random.integer(low, high) - 63);
}

constexpr Flt80 special_values[] = {0.0L, -0.0L, 1, -1, infinity80, -infinity80, NAN};

// Every band of every routine lies at some distance from 0 or from 1.
std::vector<Flt80> arguments() {
  Random random(80);
  std::vector<Flt80> all(std::begin(special_values), std::end(special_values));
  for (int i = 0; i < 1000; ++i) {
    // The last of the four lies around 1 or -1, at a distance between 2^-20 and 1, for routines
    // such as log and acosh that are delicate there.
    all.insert(all.end(), {draw(random, -80, 80), draw(random, -20, 20), draw(random, -8, 5),
                           random.sign() * (1 + draw(random, -20, -1))});
    // The first draw spans the exponents from the smallest subnormal to the largest finite value.
    // The second has magnitudes from 8192 to 16384, around 11356, where e^x leaves the range. With
    // these the list has 7 + 4000 + 250 = 4257 points.
    if (i % 8 == 0) all.insert(all.end(), {draw(random, -16445, 16383), draw(random, 13, 13)});
  }
  return all;
}

TEST(complex_elem, ExtendedRoutines_Accuracy) {
  const struct {
    const char* name;
    Flt80 (*routine)(Flt80);
    int (*reference)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
    int limit;
  } routines[] = {
      {"exp", own_zels_expl_scalar, mpfr_exp, 1},
      {"sinh", own_zels_sinhl_scalar, mpfr_sinh, 1},
      {"cosh", own_zels_coshl_scalar, mpfr_cosh, 1},
      {"paired sinh", [](Flt80 x) { return own_zels_sinhcoshl_scalar(x).first; }, mpfr_sinh, 1},
      {"paired cosh", [](Flt80 x) { return own_zels_sinhcoshl_scalar(x).second; }, mpfr_cosh, 1},
      {"tanh", own_zels_tanhl_scalar, mpfr_tanh, 2},
      {"sin", own_zels_sinl_scalar, mpfr_sin, 4},
      {"cos", own_zels_cosl_scalar, mpfr_cos, 4},
      {"paired sin", [](Flt80 x) { return own_zels_sincosl_scalar(x).first; }, mpfr_sin, 4},
      {"paired cos", [](Flt80 x) { return own_zels_sincosl_scalar(x).second; }, mpfr_cos, 4},
      {"tan", own_zels_tanl_scalar, mpfr_tan, 5},
      {"sqrt", own_zels_sqrtl_scalar, mpfr_sqrt, 1},
      {"log", own_zels_logl_scalar, mpfr_log, 20},
      {"log1p", own_zels_log1pl_scalar, mpfr_log1p, 10},
      {"asinh", own_zels_asinhl_scalar, mpfr_asinh, 3},
      {"acosh", own_zels_acoshl_scalar, mpfr_acosh, 2},
      {"atanh", own_zels_atanhl_scalar, mpfr_atanh, 5},
      {"asin", own_zels_asinl_scalar, mpfr_asin, 2},
      {"acos", own_zels_acosl_scalar, mpfr_acos, 1},
      {"atan", own_zels_atanl_scalar, mpfr_atan, 1},
  };
  const std::vector<Flt80> points = arguments();
  Big exact(80);
  for (const auto& [name, routine, reference, limit] : routines) {
    std::pair<Flt80, Flt80> worst = {0, 0};
    for (const Flt80 x : points) {
      // The argument is loaded afresh for each point and routine because the reference call
      // overwrites it with the result.
      mpfr_set_ld(exact, x, MPFR_RNDN);
      reference(exact, exact, MPFR_RNDN);
      // Pairs compare by error first, so the argument that goes with the largest error is kept for
      // the message.
      worst = std::max(worst, {error_of(routine(x), exact), x});
    }
    EXPECT_LE(worst.first, limit) << name << " of " << std::hexfloat << worst.second;
  }
}

TEST(complex_elem, ExtendedRoutines_Atan2) {
  std::vector<Pair<Flt80>> points;
  // All 49 pairs of special values cover the signed zeros and infinities, where the signs alone
  // choose the quadrant or axis.
  for (const Flt80 y : special_values) {
    for (const Flt80 x : special_values) points.push_back({y, x});
  }
  Random random(2);
  for (const Flt80 y : arguments()) {
    // A small spread keeps |x| and |y| comparable; the large one also brings angles very close to
    // an axis. The sign of the factor decides whether x and y share a sign.
    const int spread = random.coin() ? 3 : 80;
    points.push_back({y, y * draw(random, -spread, spread)});
  }
  Big exact(80), abscissa(64);
  for (const auto [y, x] : points) {
    mpfr_set_ld(exact, y, MPFR_RNDN);
    mpfr_set_ld(abscissa, x, MPFR_RNDN);
    mpfr_atan2(exact, exact, abscissa, MPFR_RNDN);
    // The routine and mpfr_atan2 both take y before x. The assertion stops at the first pair that
    // is too far off.
    ASSERT_LE(error_of(own_zels_atan2l_scalar(y, x), exact), 3) << std::hexfloat << y << ", " << x;
  }
}

}  // namespace
}  // namespace zelvm::test
