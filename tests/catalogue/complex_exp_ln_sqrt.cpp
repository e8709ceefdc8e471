// The complex exponential, logarithm and square root.
#include <algorithm>
#include <numbers>

#include "tests/support/plain_loop.h"

namespace zelvm::test {
namespace {

using Results = Reference::Results;
using Arguments = Reference::Arguments;

// The references are formulas in which nothing cancels. MPC's own functions round correctly, and so
// crawl where the parts are far apart in size.
void exponential(Results y, Arguments z, mpfr_rnd_t) {
  Big x(53), e(96), cos(96), sin(96);
  mpfr_set_d(x, std::clamp(mpfr_get_d(z[0], MPFR_RNDN), -2000.0, 2000.0), MPFR_RNDN);
  mpfr_exp(e, x, MPFR_RNDN);
  mpfr_sin_cos(sin, cos, z[1], MPFR_RNDN);
  mpfr_mul(y[0], e, cos, MPFR_RNDN);
  mpfr_mul(y[1], e, sin, MPFR_RNDN);
}

void logarithm(Results y, Arguments z, mpfr_rnd_t) {
  const int larger = mpfr_cmpabs(z[0], z[1]) >= 0 ? 0 : 1;
  Big sum(256);
  mpfr_sqr(sum, z[larger], MPFR_RNDN);
  const bool near = mpfr_cmp_d(sum, 0.25) > 0 && mpfr_cmp_d(sum, 2) < 0;
  if (near) mpfr_sub_ui(sum, sum, 1, MPFR_RNDN);
  mpfr_fma(sum, z[1 - larger], z[1 - larger], sum, MPFR_RNDN);
  (near ? mpfr_log1p : mpfr_log)(y[0], sum, MPFR_RNDN);
  mpfr_div_2ui(y[0], y[0], 1, MPFR_RNDN);
  mpfr_atan2(y[1], z[1], z[0], MPFR_RNDN);
}

// Imaginary parts next to the zeros of the sine and the cosine.
Point near_an_axis(Random& random, const Precision& p) {
  // Now and then the worst argument known for low accuracy, so that the report shows it.
  if (random.integer(0, 255) == 0) return {83.852005, 2288.58667};
  const double y = random.integer(1, random.coin() ? 325 : 6366) * (std::numbers::pi / 2);
  return {random.uniform(-80, 80), random.sign() * p.step(y, random.integer(-2, 2))};
}

// Points of the unit circle as nearly as the precision allows, many of them next to an axis, where
// the distance can be far below an ulp; and points on the borders of the argument's sectors.
Point on_a_curve(Random& random, const Precision& p) {
  double u = 0, v = 0;
  if (random.integer(0, 3) == 0) {
    constexpr double slopes[] = {0.375,  0.4375, 0.5,  0.6875, 0.72,   1,
                                 1.1875, 1.5,    1.75, 2,      2.4375, 2.6875};
    u = random.magnitude(-3, 3);
    v = u * slopes[random.integer(0, std::size(slopes) - 1)] *
        (1 + random.sign() * random.magnitude(-p.digits, -6));
  } else {
    u = p.round(1 - random.magnitude(-p.digits, -2));
    v = p.step(std::sqrt((1 - u) * (1 + u)), random.integer(-2, 2));
  }
  if (random.coin()) std::swap(u, v);
  return {random.sign() * u, random.sign() * v};
}

// Parts so far apart that the root's smaller part is nearly or just subnormal.
Point lopsided(Random& random, const Precision& p) {
  const int exponent = random.integer(0, p.largest_exponent);
  const int other = p.least_exponent + exponent / 2 + random.integer(-p.digits, p.digits + 16);
  return {random.sign() * random.magnitude(exponent, exponent),
          random.sign() * random.magnitude(other, other)};
}

const Rows rows = {
    {
        .name = "Exp",
        .complex = true,
        .family = "complex_elem",
        .reference = exponential,
        .plain =
            plain_loops<zelsExp_32fc_A24, zelsExp_64fc_A53>([](auto z) { return std::exp(z); }),
        .warnings = {VmWarnOverflow},
        .everyday = {{-20, 20}},
        .awkward = {512},
        .awkward32 = {87.3365478515625, 88.7228394, 103.972, 10000},
        .awkward64 = {708.39641853226419, 709.78271289338409, 745.13321910194122},
        .crafted = near_an_axis,
        .extended =
            [](const Point& x) {
              const long double size = expl(x[0]);
              return std::array{size * cosl(x[1]), size * sinl(x[1])};
            },
    },
    {
        .name = "Ln",
        .complex = true,
        .family = "complex_elem",
        .reference = logarithm,
        .plain = plain_loops<zelsLn_32fc_A24, zelsLn_64fc_A53>([](auto z) { return std::log(z); }),
        .everyday = {{-10, 10}},
        .awkward32 = {0x1p-125, 0.98488578, 1.01488916, 0x1p123},
        .awkward64 = {0x1p-500, 0.6846531968814576, 0.96824583655185426, 1.0307764064044151,
                      0x1p500},
        .crafted = on_a_curve,
    },
    {
        .name = "Sqrt",
        .complex = true,
        .family = "complex_elem",
        .reference = mpc_sqrt,
        .plain =
            plain_loops<zelsSqrt_32fc_A24, zelsSqrt_64fc_A53>([](auto z) { return std::sqrt(z); }),
        .everyday = {{-100, 100}},
        .awkward32 = {0x1p-30, 0x1p31, 0x1p127},
        .awkward64 = {0x1p-1021, 0x1p-968, 0x1p-459, 0x1p-58, 0x1p58, 0x1p511},
        .crafted = lopsided,
    },
};

}  // namespace
}  // namespace zelvm::test
