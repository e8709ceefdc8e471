// Trigonometric functions and their inverses.
#include <numbers>

#include "tests/support/plain_loop.h"

namespace zelvm::test {
namespace {

// Halving a double is exact, so pi / 4 and pi / 2 in the rows below are themselves the doubles
// nearest to those angles.
constexpr double pi = std::numbers::pi;

// A number of this precision, about 2^exponent or less, that is unusually near a multiple of pi/2.
// Its significand is the denominator of a convergent of the continued fraction of ulp / (pi/2).
double nearest_to_a_multiple(int exponent, const Precision& p) {
  // This is the exponent of the lowest bit of a number whose leading bit is 2^exponent. For an
  // exponent of 1 and 53 digits it is -51.
  const int last_place = exponent - p.digits + 1;
  // The ratio can have about last_place bits before its point, and mpfr_frac throws them away. The
  // precision grows by as many, so that about 256 bits of fraction remain however large the
  // exponent is.
  Big rest(std::max(last_place, 0) + 256);
  mpfr_const_pi(rest, MPFR_RNDN);
  mpfr_d_div(rest, std::ldexp(2, last_place), rest, MPFR_RNDN);
  // Each pass takes the next partial quotient a and forms the denominator a * denominator +
  // before. With last_place = 0 the ratio is 2/pi and the denominators run 1, 1, 2, 3, 11; indeed
  // 11 is close to 7 * pi/2 = 10.9956.
  for (double before = 0, denominator = 1;;) {
    mpfr_frac(rest, rest, MPFR_RNDN);
    mpfr_ui_div(rest, 1, rest, MPFR_RNDN);
    const double next = std::floor(mpfr_get_d(rest, MPFR_RNDZ)) * denominator + before;
    // A significand of more than p.digits bits would not fit, so the last denominator below
    // 2^digits is returned, scaled to its place.
    if (next >= std::ldexp(1, p.digits)) return std::ldexp(denominator, last_place);
    // std::exchange stores the new denominator and hands the old one to `before`, which the next
    // pass needs.
    before = std::exchange(denominator, next);
  }
}

// Near the zeros and poles, where a reduction loses most, and midway between them, where the
// polynomials do. Mostly within the fast ranges, so that whole blocks are.
Point hard_angle(Random& random, const Precision& p) {
  const int fast_exponent = p.is_single() ? 11 : 15;
  // Multiples are counted in units of pi/4: even ones are the zeros and poles, odd ones lie
  // midway. In long double the product loses less before it is narrowed.
  const long double multiple = std::floor(random.magnitude(0, fast_exponent + 1));
  const double near = static_cast<double>(multiple * std::numbers::pi_v<long double> / 4);
  // Thirteen draws in sixteen take the default. The other three give one case each to hard
  // reductions of any size, hard reductions up to about 2^32, and ordinary angles beyond the fast
  // range.
  switch (random.integer(0, 15)) {
    case 0:
      return {random.sign() * nearest_to_a_multiple(random.integer(1, p.largest_exponent), p)};
    case 1:
      return {random.sign() * nearest_to_a_multiple(random.integer(1, 32), p)};
    case 2:
      return {random.sign() * random.magnitude(fast_exponent, 32)};
    default:
      return {random.sign() * (random.coin() ? near : near + random.uniform(-0.05, 0.05))};
  }
}

// `complex` marks the row and also empties its list of warnings. The vector types are spelled out
// because a braced list cannot be an operand of the conditional operator.
Row periodic(const char* name, Reference reference, PlainLoops plain, bool complex = false) {
  return {.name = name,
          .complex = complex,
          .family = "trig",
          .reference = reference,
          .plain = plain,
          .warnings = complex ? std::vector<VmStatus>{} : std::vector<VmStatus>{VmWarnDomain},
          .everyday = {{-100, 100}},
          .awkward = {pi / 4, pi / 2, pi, 12800, 0x1p17, 0x1p23, 0x1p30},
          .awkward32 = {4000, 10000},
          .awkward64 = {0x1p-252, 90112, 90112.0625, 128000, 128000.0625},
          .crafted = hard_angle};
}

// Asin and Acos share the domain from -1 to 1, and with it the warning and the everyday range.
Row inverse_sine(const char* name, Reference reference, PlainLoops plain) {
  return {.name = name,
          .family = "trig",
          .reference = reference,
          .plain = plain,
          .warnings = {VmWarnDomain},
          .everyday = {{-1, 1}},
          .awkward = {0.5}};
}

// Slopes at which a kernel changes its centre, and tiny ones, at moderate and at extreme sizes.
Point hard_slope(Random& random, const Precision& p) {
  constexpr double bounds[] = {0.375, 0.4375, 0.6875, 0.72, 1, 1.1875, 1.75, 2.4375, 2.6875};
  // Zero is listed three times to weight the draw: three in five pairs have a moderate size, one
  // in five is near the bottom of the range and one in five is large.
  const int edges[] = {0, 0, 0, p.least_exponent + 2, p.is_single() ? 122 : 255};
  const int exponent = edges[random.integer(0, std::size(edges) - 1)];
  const double x = random.magnitude(exponent - 1, exponent);
  // One slope in eight is tiny. The others start from a bound and move off it by a relative 2^-24
  // to 2^-4, so that a bound of 1 gives slopes from 0.9375 to 1.0625, on either side.
  const double slope = random.integer(0, 7) == 0
                           ? random.magnitude(p.least_exponent - 2, p.least_exponent + 70)
                           : bounds[random.integer(0, std::size(bounds) - 1)] *
                                 (1 + random.sign() * random.magnitude(-24, -4));
  // The two signs are drawn separately, which covers all four quadrants. Atan2 takes the pair as y
  // and x, but Arg takes it as real and imaginary part, so that its ratio is the reciprocal of the
  // slope.
  return {random.sign() * x * slope, random.sign() * x};
}

Row angle(const char* name, Reference reference, PlainLoops plain, bool complex = false) {
  return {.name = name,
          .complex = complex,
          .family = "trig",
          .reference = reference,
          .plain = plain,
          .everyday = {{-100, 100}},
          .awkward32 = {0x1p-125, 0x1p123},
          .awkward64 = {0x1p-1020, 0x1.6a09e667f3bcdp-256, 0x1p256, 0x1p993},
          .crafted = hard_slope,
          .cost = 2};
}

// mpfr_sin_cos takes the destination of the sine first, while a complex result has its real part,
// the cosine, first. Hence y[1] comes before y[0]; an argument of 0 gives (1, 0).
void cis(Reference::Results y, Reference::Arguments x, mpfr_rnd_t mode) {
  mpfr_sin_cos(y[1], y[0], x[0], mode);
}

// The order of paired results differs between rows: SinCos delivers the sine first, CIS the cosine
// first. The reference and the plain loop of a row have to agree on it.
const Rows rows = {
    periodic("Sin", mpfr_sin,
             plain_loops<zelsSin_32f_A24, zelsSin_64f_A53>([](auto x) { return std::sin(x); })),
    periodic("Cos", mpfr_cos,
             plain_loops<zelsCos_32f_A24, zelsCos_64f_A53>([](auto x) { return std::cos(x); })),
    periodic("SinCos", mpfr_sin_cos,
             plain_loops<zelsSinCos_32f_A24, zelsSinCos_64f_A53>(
                 [](auto x) { return std::pair(std::sin(x), std::cos(x)); })),
    with_extended(
        periodic("Tan", mpfr_tan,
                 plain_loops<zelsTan_32f_A24, zelsTan_64f_A53>([](auto x) { return std::tan(x); })),
        [](const Point& x) {
          return std::array{tanl(x[0]), 0.0L};
        }),
    periodic("CIS", cis, plain_loops<zelsCIS_32fc_A24, zelsCIS_64fc_A53>([](auto x) {
               return std::complex(std::cos(x), std::sin(x));
             }),
             true),
    inverse_sine("Asin", mpfr_asin, plain_loops<zelsAsin_32f_A24, zelsAsin_64f_A53>([](auto x) {
                   return std::asin(x);
                 })),
    inverse_sine("Acos", mpfr_acos, plain_loops<zelsAcos_32f_A24, zelsAcos_64f_A53>([](auto x) {
                   return std::acos(x);
                 })),
    {
        .name = "Atan",
        .family = "trig",
        .reference = mpfr_atan,
        .plain =
            plain_loops<zelsAtan_32f_A24, zelsAtan_64f_A53>([](auto x) { return std::atan(x); }),
        .everyday = {{-10, 10}},
        .awkward = {0.4375},
        .awkward32 = {0.72, 2.29, 0x1p126},
        .awkward64 = {0x1.c0001p-2, 0x1.60001p-1, 0x1.30001p0, 0x1.38001p1},
    },
    with_extended(angle("Atan2", mpfr_atan2,
                        plain_loops<zelsAtan2_32f_A24, zelsAtan2_64f_A53>(
                            [](auto y, auto x) { return std::atan2(y, x); })),
                  [](const Point& x) {
                    return std::array{atan2l(x[0], x[1]), 0.0L};
                  }),
    with_extended(angle("Arg", mpc_arg, plain_loops<zelsArg_32fc_A24, zelsArg_64fc_A53>([](auto z) {
                          return std::arg(z);
                        }),
                        true),
                  [](const Point& x) {
                    // The imaginary part is the y of atan2 and stands second in the point, so the
                    // indices are the reverse of those for Atan2.
                    return std::array{atan2l(x[1], x[0]), 0.0L};
                  }),
};

}  // namespace
}  // namespace zelvm::test
