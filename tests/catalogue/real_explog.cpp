// Real exponentials, logarithms and hyperbolic functions.
#include "tests/support/plain_loop.h"

namespace zelvm::test {
namespace {

// Where the result is small, so that the errors of the reduction weigh most.
Point near_one(Random& random, const Precision&) {
  // Both sides of 1 are drawn, with offsets spread by binade so that the small ones get their
  // share. For x = 1 + 2^-12 the logarithm is about 2^-12, while acosh is about the square root of
  // 2^-11, or 0.022. Acosh uses these points too, and for it those below 1 lie outside the domain
  // and give NaN.
  return {1 + random.sign() * random.magnitude(-12, -2)};
}

// Drawn by binade because the small arguments would otherwise be rare: an even draw from -5 to 5
// falls within 0.125 of zero only once in 40 times. Only positive x are made here; tanh is odd,
// and the everyday range covers negative ones.
Point across_tanh_intervals(Random& random, const Precision&) { return {random.magnitude(-6, 4)}; }

// The warnings follow the mathematics: Ln, Log10, Log1p and Atanh have both a pole and a domain,
// Acosh only a domain since acosh(1) = 0, and Tanh and Asinh can neither overflow nor leave their
// domain. Expm1 lists no underflow, as it tends to -1 where Exp tends to 0. Many awkward values
// are range ends: Exp overflows in double past 709.7827, and Sinh and Cosh, being about e^x / 2
// there, ln 2 later, near 710.4759. Expm1 alone chooses its flags by export name: those ending in
// A53 keep them, the others clear them.
const Rows rows = {
    {
        .name = "Exp",
        .family = "real_explog",
        .reference = mpfr_exp,
        .plain = plain_loops<zelsExp_32f_A24, zelsExp_64f_A53>([](auto x) { return std::exp(x); }),
        .warnings = {VmWarnOverflow, VmWarnUnderflow},
        .everyday = {{-20, 20}},
        .awkward32 = {87.25, 87.3365479, 88.7228394, 103.278938, 160},
        .awkward64 = {708.39599609375, 708.39641853226419, 709.77729768103586, 709.78000528720997,
                      709.78271289338409, 745.13321910194122},
    },
    {
        .name = "Expm1",
        .family = "real_explog",
        .reference = mpfr_expm1,
        .plain =
            plain_loops<zelsExpm1_32f_A24, zelsExpm1_64f_A53>([](auto x) { return std::expm1(x); }),
        .warnings = {VmWarnOverflow},
        .everyday = {{-5, 5}},
        .awkward = {0x1p-57, 0x1p-8, 0.2999999523162842, 36.44183349609375, 40.202545166015625,
                    43.05426025390625, 86.64337158203125},
        .awkward32 = {88.7228394},
        .awkward64 = {708, 709.5, 709.78271289338409},
        .flags =
            [](const Export& e) { return e.name.ends_with("A53") ? Flags::Kept : Flags::Cleared; },
    },
    {
        .name = "Ln",
        .family = "real_explog",
        .reference = mpfr_log,
        .plain = plain_loops<zelsLn_32f_A24, zelsLn_64f_A53>([](auto x) { return std::log(x); }),
        .warnings = {VmWarnPole, VmWarnDomain},
        .everyday = {{0.01, 100}},
        .awkward = {0.75, 1.5, 2},
        .awkward32 = {0.9921875, 1.0078125, 1.015625, 0.70710677, 1.41421354},
        .awkward64 = {1 - 0x1p-11, 1 + 0x1p-10, 1 + 0x1p-9},
        .crafted = near_one,
    },
    {
        .name = "Log10",
        .family = "real_explog",
        .reference = mpfr_log10,
        .plain =
            plain_loops<zelsLog10_32f_A24, zelsLog10_64f_A53>([](auto x) { return std::log10(x); }),
        .warnings = {VmWarnPole, VmWarnDomain},
        .everyday = {{0.01, 100}},
        .awkward = {0.75, 1.5, 2, 10},
        .awkward32 = {0.994140625, 1.00390625, 1.0078125, 0.70710677, 1.41421354},
        .awkward64 = {1 - 0x1p-11, 1 + 0x1p-10, 1 + 0x1p-9},
        .crafted = near_one,
    },
    {
        .name = "Log1p",
        .family = "real_explog",
        .reference = mpfr_log1p,
        .plain =
            plain_loops<zelsLog1p_32f_A24, zelsLog1p_64f_A53>([](auto x) { return std::log1p(x); }),
        .warnings = {VmWarnPole, VmWarnDomain},
        .everyday = {{-0.9, 3}},
        .awkward = {0x1p-57, 0x1p-13, 0x1p-6, 0.0712890625, 2, 0x1p55},
    },
    {
        .name = "Sinh",
        .family = "real_explog",
        .reference = mpfr_sinh,
        .plain =
            plain_loops<zelsSinh_32f_A24, zelsSinh_64f_A53>([](auto x) { return std::sinh(x); }),
        .warnings = {VmWarnOverflow},
        .everyday = {{-10, 10}},
        .awkward32 = {0.216, 16, 89.4105606, 89.4159927},
        .awkward64 = {0.034999996423721313, 0.125, 0.2474665641784668, 708.39892578125,
                      708.4018337446123, 710.47044486159575, 710.47586007394398},
    },
    {
        .name = "Cosh",
        .family = "real_explog",
        .reference = mpfr_cosh,
        .plain =
            plain_loops<zelsCosh_32f_A24, zelsCosh_64f_A53>([](auto x) { return std::cosh(x); }),
        .warnings = {VmWarnOverflow},
        .everyday = {{-10, 10}},
        .awkward32 = {16, 88.0242691, 89.4105606, 89.4159927},
        .awkward64 = {708.39892578125, 708.4018337446123, 710.47044486159575, 710.47586007394398},
        .extended =
            [](const Point& x) {
              // The argument is exact in long double, so only coshl itself adds an error. With the
              // 64-bit significand of Flt80 one of its ulps is 1/2048 of a double's, small enough
              // to measure errors of a few ulp. There is one real result, so the second element is
              // zero; it needs the suffix L because std::array deduces its type only from elements
              // that all agree.
              return std::array{coshl(x[0]), 0.0L};
            },
    },
    {
        .name = "Tanh",
        .family = "real_explog",
        .reference = mpfr_tanh,
        .plain =
            plain_loops<zelsTanh_32f_A24, zelsTanh_64f_A53>([](auto x) { return std::tanh(x); }),
        .everyday = {{-5, 5}},
        .awkward = {0.125},
        .awkward32 = {0.03125, 10},
        .awkward64 = {16, 20},
        .crafted = across_tanh_intervals,
    },
    {
        .name = "Asinh",
        .family = "real_explog",
        .reference = mpfr_asinh,
        .plain =
            plain_loops<zelsAsinh_32f_A24, zelsAsinh_64f_A53>([](auto x) { return std::asinh(x); }),
        .everyday = {{-10, 10}},
        .awkward32 = {0x1p-27, 1.2, 4, 1e19, 0x1p64},
        .awkward64 = {0x1p-9, 0.5625, 1e154, 0x1p512},
    },
    {
        .name = "Acosh",
        .family = "real_explog",
        .reference = mpfr_acosh,
        .plain =
            plain_loops<zelsAcosh_32f_A24, zelsAcosh_64f_A53>([](auto x) { return std::acosh(x); }),
        .warnings = {VmWarnDomain},
        .everyday = {{1, 20}},
        .awkward32 = {1.5, 4, 1e19, 0x1p64},
        .awkward64 = {1 + 0x1p-11, 1.13001, 0x1p512},
        .crafted = near_one,
    },
    {
        .name = "Atanh",
        .family = "real_explog",
        .reference = mpfr_atanh,
        .plain =
            plain_loops<zelsAtanh_32f_A24, zelsAtanh_64f_A53>([](auto x) { return std::atanh(x); }),
        .warnings = {VmWarnPole, VmWarnDomain},
        .everyday = {{-0.99, 0.99}},
        .awkward = {0.5},
        .awkward32 = {0.6, 0.6875, 0.75},
        .awkward64 = {0x1p-8},
        .extended =
            [](const Point& x) {
              // Has to start from the same double as the function under test: 0.6 is not exact in
              // binary, and atanh is steep enough near 1 to magnify a change in x. At 1 and -1
              // this gives an infinity, and beyond them NaN.
              return std::array{atanhl(x[0]), 0.0L};
            },
    },
};

}  // namespace
}  // namespace zelvm::test
