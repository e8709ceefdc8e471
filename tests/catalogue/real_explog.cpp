// Real exponentials, logarithms and hyperbolic functions.
#include "tests/support/plain_loop.h"

namespace zelvm::test {
namespace {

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
};

}  // namespace
}  // namespace zelvm::test
