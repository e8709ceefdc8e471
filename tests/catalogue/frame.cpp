// Real arithmetic and rounding.
#include "tests/support/plain_loop.h"

namespace zelvm::test {
namespace {

// Half an ulp is the most that correct rounding to nearest can err, and IEEE arithmetic rounds
// each of these single operations correctly.
Row arithmetic(const char* name, Reference reference, PlainLoops plain) {
  return {.name = name,
          .family = "frame",
          .reference = reference,
          .plain = plain,
          .everyday = {{-100, 100}},
          .cost = 4,
          .limit = 0.5};
}

// The export goes unread because the answer is the same for both precisions; the parameter is
// there to fit the function pointer that rounding() takes.
Flags restored(const Export&) { return Flags::Restored; }

// The limit is 0 because an integral result needs no rounding of its own. The ties tell the rules
// apart: 0.5, 1.5 and 2.5 become 1, 2 and 3 away from zero, as in std::round, but 0, 2 and 2 to
// even. From 2^23 in single and 2^52 in double neighbours are at least 1 apart, so each number
// there is its own result.
Row rounding(const char* name, Reference reference, PlainLoops plain,
             Flags (*flags)(const Export&) = nullptr) {
  return {.name = name,
          .family = "frame",
          .reference = reference,
          .plain = plain,
          .everyday = {{-1000, 1000}},
          .awkward = {0.5, 1.5, 2.5},
          .awkward32 = {0x1p22, 0x1p23, 0x1p24},
          .awkward64 = {0x1p51, 0x1p52, 0x1p53},
          .cost = 4,
          .limit = 0,
          .follows_mode = true,
          .flags = flags};
}

const Rows rows = {
    arithmetic("Abs", mpfr_abs,
               plain_loops<zelsAbs_32f_A24, zelsAbs_64f_A53>([](auto x) { return std::abs(x); })),
    arithmetic("Add", mpfr_add,
               plain_loops<zelsAdd_32f_A24, zelsAdd_64f_A53>([](auto x, auto y) { return x + y; })),
    arithmetic("Sub", mpfr_sub,
               plain_loops<zelsSub_32f_A24, zelsSub_64f_A53>([](auto x, auto y) { return x - y; })),
    arithmetic("Mul", mpfr_mul,
               plain_loops<zelsMul_32f_A24, zelsMul_64f_A53>([](auto x, auto y) { return x * y; })),
    arithmetic("Sqr", mpfr_sqr,
               plain_loops<zelsSqr_32f_A24, zelsSqr_64f_A53>([](auto x) { return x * x; })),
    rounding("Ceil", mpfr_rint_ceil,
             plain_loops<zelsCeil_32f, zelsCeil_64f>([](auto x) { return std::ceil(x); }),
             restored),
    rounding("Floor", mpfr_rint_floor,
             plain_loops<zelsFloor_32f, zelsFloor_64f>([](auto x) { return std::floor(x); }),
             restored),
    rounding("Trunc", mpfr_rint_trunc,
             plain_loops<zelsTrunc_32f, zelsTrunc_64f>([](auto x) { return std::trunc(x); }),
             restored),
    rounding("Round", mpfr_rint_round,
             plain_loops<zelsRound_32f, zelsRound_64f>([](auto x) { return std::round(x); })),
    rounding("Rint", mpfr_rint,
             plain_loops<zelsRint_32f, zelsRint_64f>([](auto x) { return std::rint(x); })),
    rounding("NearbyInt", mpfr_rint, plain_loops<zelsNearbyInt_32f, zelsNearbyInt_64f>([](auto x) {
               // Gives the value of std::rint, hence the same reference, but does not raise the
               // inexact flag.
               return std::nearbyint(x);
             })),
    rounding("Modf", mpfr_modf, plain_loops<zelsModf_32f, zelsModf_64f>([](auto x) {
               decltype(x) whole;
               // Has to come before the pair is built, since this call is what sets whole.
               const auto fraction = std::modf(x, &whole);
               // The integer part goes first, as in the outputs of mpfr_modf, although std::modf
               // returns the fraction: -2.75 gives (-2, -0.75).
               return std::pair(whole, fraction);
             }),
             restored),
};

}  // namespace
}  // namespace zelvm::test
