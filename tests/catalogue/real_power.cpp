// Real powers and roots, and the complex magnitude.
#include "tests/support/plain_loop.h"

namespace zelvm::test {
namespace {

using Results = Reference::Results;
using Arguments = Reference::Arguments;

// The roots below are held to 128 bits, more than twice the 53 of a double, so their own rounding
// is tiny beside that of the final result.
constexpr mpfr_prec_t working_bits = 128;

// The quotient is rounded once, straight into y, so no wider temporary is needed. A zero keeps its
// sign through the division: 1/-0 is -inf.
void inv(Results y, Arguments x, mpfr_rnd_t mode) { mpfr_ui_div(y[0], 1, x[0], mode); }

// Unlike mpfr_rec_sqrt, this keeps the sign of a zero.
void inv_sqrt(Results y, Arguments x, mpfr_rnd_t mode) {
  // This step gives +inf for -0 as well as for +0, so the sign has to be put back afterwards.
  mpfr_rec_sqrt(y[0], x[0], mode);
  // With the sign copied, -0 gives -inf, which is also what 1 / std::sqrt(x) gives. A positive
  // argument is unaffected, and for a negative one the result is already NaN.
  mpfr_copysign(y[0], y[0], x[0], mode);
}

// Takes x^(3/2) as sqrt(x) * x, so that 4 gives 2 * 4 = 8. A negative argument becomes NaN in the
// root and stays NaN in the product. Neither factor is negative otherwise, so rounding both steps
// in the same mode moves the result in one direction.
void pow3o2(Results y, Arguments x, mpfr_rnd_t mode) {
  Big root(working_bits);
  mpfr_sqrt(root, x[0], mode);
  mpfr_mul(y[0], root, x[0], mode);
}

// Gives x^(thirds/3) by raising the cube root to a whole power, which keeps negative arguments
// valid: for -8 the root is -2, so `thirds` of 2 gives 4 and of -1 gives -0.5. A general power
// with a fractional exponent would give NaN there.
template <int thirds>
void power_of_cbrt(Results y, Arguments x, mpfr_rnd_t mode) {
  Big root(working_bits);
  mpfr_cbrt(root, x[0], mode);
  mpfr_pow_si(y[0], root, thirds, mode);
}

// Anywhere in the range of the format, and often at one of its ends.
double result_exponent(Random& random, const Precision& p) {
  // The lower end lies p.digits binades below p.least_exponent, so that results which underflow
  // gradually are drawn too.
  const double least = p.least_exponent - p.digits;
  const double largest = p.largest_exponent + 1;
  if (random.coin()) return random.uniform(least, largest);
  // The middle entry comes back to p.least_exponent, since adding p.digits undoes the subtraction
  // above. The end chosen is then shifted up or down, so that results fall on both sides of it.
  const double ends[] = {least, least + p.digits, largest};
  return ends[random.integer(0, 2)] + random.sign() * random.magnitude(-p.digits, 5);
}

// Legs of any ratio whose sum of squares, or whose hypotenuse, is at an end of the range.
Point hard_legs(Random& random, const Precision& p) {
  // Halving the exponent puts the sum of squares at the end of the range instead of the
  // hypotenuse: from an exponent of 1024 the length becomes 2^512, whose square is 2^1024. The
  // undivided length can exceed a double, hence the long double.
  const long double length = std::exp2l(result_exponent(random, p) / (random.coin() ? 1 : 2));
  const double angle = random.magnitude(-8, -1);
  return {static_cast<double>(length * std::cos(angle)),
          static_cast<double>(length * std::sin(angle))};
}

// Bases near 1 with the large exponents that magnify the logarithm's error, and negative bases.
Point hard_power(Random& random, const Precision& p) {
  // The distance from 1 is at most 2^-2, so these bases lie between 0.75 and 1.25. Half of the
  // draws may come as close as the last digit of the format.
  const double near_one = 1 + random.sign() * random.magnitude(random.coin() ? -12 : -p.digits, -2);
  // The base is rounded before the exponent is derived from it. Close to 1 a change in the last
  // digit alters the logarithm by a large factor, and an exponent computed for the unrounded base
  // would miss the intended result.
  const double x = p.round(random.integer(0, 3) == 0 ? random.magnitude(-20, 20) : near_one);
  // Solves y * log2(x) = e for the exponent e that the result should have. For x = 1.25 and e =
  // 1024, log2(x) is about 0.3219 and y about 3181.
  const double y = result_exponent(random, p) / std::log2(x);
  // A negative base has a real power only for a whole exponent, so y is rounded there. That moves
  // the result's exponent by at most half of log2(x), which is little for a base near 1.
  return random.integer(0, 3) == 0 ? Point{-x, std::round(y)} : Point{x, y};
}

// The one value in braces fills the first element; the second, for which a real function has no
// use, becomes zero.
std::array<long double, 2> extended_power(const Point& x) { return {powl(x[0], x[1])}; }

// Pow and Powx share this row and differ in their name and their two exports. The reference and
// the plain loop stay the same for both.
template <auto export32, auto export64>
Row power(const char* name) {
  return {.name = name,
          .family = "real_power",
          .reference = mpfr_pow,
          .plain = plain_loops<export32, export64>([](auto x, auto y) { return std::pow(x, y); }),
          .warnings = {VmWarnDomain},
          .everyday = {{0.01, 100}, {-10, 10}},
          .awkward = {0.5, 1.5, 2, 3, 4},
          .awkward32 = {0x1p23, 0x1p24},
          .awkward64 = {0x1p13, 0x1p52, 0x1p53},
          .crafted = hard_power,
          .cost = 2};
}

// Designated initialisers must follow the order in which Row declares its fields, and a field left
// out keeps its default. Hypot, for one, names no warnings.
const Rows rows = {
    {
        .name = "Inv",
        .family = "real_power",
        .reference = inv,
        .plain = plain_loops<zelsInv_32f_A24, zelsInv_64f_A53>([](auto x) { return 1 / x; }),
        .warnings = {VmWarnPole},
        .everyday = {{-100, 100}},
        .awkward32 = {0x1p-128, 0x1p126},
        .awkward64 = {0x1p-1024, 0x1.6a09fp-256, 0x1.6a09ep255, 0x1p256, 0x1p1022},
    },
    {
        .name = "Div",
        .family = "real_power",
        .reference = mpfr_div,
        .plain =
            plain_loops<zelsDiv_32f_A24, zelsDiv_64f_A53>([](auto a, auto b) { return a / b; }),
        .warnings = {VmWarnPole},
        .everyday = {{-100, 100}},
        .awkward32 = {0x1p126},
        .awkward64 = {0x1.6a09e667f3bcdp-38, 0x1p32},
        .extended =
            [](const Point& x) {
              // The cast makes the whole division long double. Without it the quotient would be
              // rounded to a double before it was widened.
              return std::array{x[0] / static_cast<long double>(x[1]), 0.0L};
            },
    },
    {
        .name = "Sqrt",
        .family = "real_power",
        .reference = mpfr_sqrt,
        .plain =
            plain_loops<zelsSqrt_32f_A24, zelsSqrt_64f_A53>([](auto x) { return std::sqrt(x); }),
        .warnings = {VmWarnDomain},
        .everyday = {{0, 1000}},
        .awkward = {2, 4},
    },
    {
        .name = "InvSqrt",
        .family = "real_power",
        .reference = inv_sqrt,
        .plain = plain_loops<zelsInvSqrt_32f_A24, zelsInvSqrt_64f_A53>(
            [](auto x) { return 1 / std::sqrt(x); }),
        .warnings = {VmWarnPole, VmWarnDomain},
        .everyday = {{0.001, 1000}},
        .awkward = {2, 4},
    },
    {
        .name = "Pow3o2",
        .family = "real_power",
        .reference = pow3o2,
        .plain = plain_loops<zelsPow3o2_32f_A24, zelsPow3o2_64f_A53>(
            [](auto x) { return x * std::sqrt(x); }),
        .warnings = {VmWarnDomain},
        .everyday = {{0, 1000}},
        .awkward32 = {0x1p-100, 0x1p-84, std::cbrt(0x1p256)},
        .awkward64 = {0x1p-716, 0x1p-682 * std::cbrt(4), 0x1p682 * std::cbrt(4)},
    },
    {
        .name = "Hypot",
        .family = "real_power",
        .reference = mpfr_hypot,
        .plain = plain_loops<zelsHypot_32f_A24, zelsHypot_64f_A53>(
            [](auto a, auto b) { return std::hypot(a, b); }),
        .everyday = {{-100, 100}},
        .awkward = {0x1.6a09e667f3bcdp-34, 0x1p33},
        .awkward32 = {0x1p-62, 0x1p63, 0x1p64},
        .awkward64 = {0x1p-998, 0x1p-510, 0x1p-500, 0x1p511, 0x1p512, 0x1p1023},
        .crafted = hard_legs,
    },
    {
        .name = "Abs",
        .complex = true,
        .family = "real_power",
        .reference = mpc_abs,
        .plain =
            plain_loops<zelsAbs_32fc_A24, zelsAbs_64fc_A53>([](auto z) { return std::abs(z); }),
        .everyday = {{-100, 100}},
        .awkward32 = {0x1p-62, 0x1p63, 0x1p64},
        .awkward64 = {0x1p-510, 0x1p-500, 0x1p511, 0x1p512, 0x1p1023},
        .crafted = hard_legs,
    },
    {
        .name = "Cbrt",
        .family = "real_power",
        .reference = mpfr_cbrt,
        .plain =
            plain_loops<zelsCbrt_32f_A24, zelsCbrt_64f_A53>([](auto x) { return std::cbrt(x); }),
        .everyday = {{-1000, 1000}},
        .awkward = {2, 4},
    },
    {
        .name = "InvCbrt",
        .family = "real_power",
        .reference = power_of_cbrt<-1>,
        .plain = plain_loops<zelsInvCbrt_32f_A24, zelsInvCbrt_64f_A53>(
            [](auto x) { return 1 / std::cbrt(x); }),
        .warnings = {VmWarnPole},
        .everyday = {{-1000, 1000}},
        .awkward = {2, 4},
    },
    {
        .name = "Pow2o3",
        .family = "real_power",
        .reference = power_of_cbrt<2>,
        .plain = plain_loops<zelsPow2o3_32f_A24, zelsPow2o3_64f_A53>([](auto x) {
          // Squaring the root handles negative arguments: -8 gives -2 and then 4.
          const auto root = std::cbrt(x);
          return root * root;
        }),
        .everyday = {{-1000, 1000}},
        .awkward = {2, 4},
    },
    with_extended(power<zelsPow_32f_A24, zelsPow_64f_A53>("Pow"), extended_power),
    with_extended(power<zelsPowx_32f_A24, zelsPowx_64f_A53>("Powx"), extended_power),
};

}  // namespace
}  // namespace zelvm::test
