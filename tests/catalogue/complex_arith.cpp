// Complex arithmetic.
#include <algorithm>

#include "tests/support/plain_loop.h"

namespace zelvm::test {
namespace {

using Results = Reference::Results;
using Arguments = Reference::Arguments;

// Each part is rounded once, and a zero has the sign that the textbook formula gives it.
void product(Results y, Arguments x, mpfr_rnd_t) {
  mpfr_fmms(y[0], x[0], x[2], x[1], x[3], MPFR_RNDN);
  mpfr_fmma(y[1], x[1], x[2], x[0], x[3], MPFR_RNDN);
}

void product_by_conjugate(Results y, Arguments x, mpfr_rnd_t) {
  mpfr_fmma(y[0], x[0], x[2], x[1], x[3], MPFR_RNDN);
  mpfr_fmms(y[1], x[1], x[2], x[0], x[3], MPFR_RNDN);
}

void quotient(Results y, Arguments x, mpfr_rnd_t mode) {
  Big re(128), im(128), norm(128);
  const mpfr_ptr numerator[] = {re, im};
  product_by_conjugate(numerator, x, mode);
  mpfr_fmma(norm, x[2], x[2], x[3], x[3], MPFR_RNDN);
  for (int k = 0; k < 2; ++k) {
    if (mpfr_zero_p(norm)) {
      mpfr_div(y[k], x[k], x[2], MPFR_RNDN);
    } else {
      mpfr_div(y[k], numerator[k], norm, MPFR_RNDN);
    }
  }
}

// Operands (p, q) and (r, s) with p r - q s = +-1, from two successive convergents of a continued
// fraction: no products of that length cancel more deeply. Signs and order are drawn, so that the
// cancellation falls on either part of each function, and the scales favour the ends of the window
// within which double precision suffices.
Point cancelling(Random& random, const Precision& precision) {
  const double bound =
      std::ldexp(1, precision.digits - (random.coin() ? 0 : random.integer(0, 20)));
  double p = 1, q = 0, s = 0, r = 1;
  for (int term = 1; term * p + s < bound && term * q + r < bound; term = random.integer(1, 4)) {
    s = std::exchange(p, term * p + s);
    r = std::exchange(q, term * q + r);
  }
  if (random.coin()) std::swap(r, s);

  const int half = precision.largest_exponent / 2;
  const auto scale = [&](double x, double y) {
    const int near_end = half - random.integer(0, 2 * precision.digits);
    const int exponent = random.coin() ? random.integer(-half - 40, half + 40)
                                       : (random.coin() ? near_end : -near_end);
    return std::ldexp(1, exponent - std::ilogb(std::max(x, y)));
  };
  const double a = scale(p, q), b = scale(r, s);
  return {p * a * random.sign(), q * a * random.sign(), r * b * random.sign(),
          s * b * random.sign()};
}

Row part_by_part(const char* name, Reference reference, PlainLoops plain,
                 std::vector<VmStatus> warnings) {
  return {.name = name,
          .complex = true,
          .family = "complex_arith",
          .reference = reference,
          .plain = plain,
          .warnings = warnings,
          .everyday = {{-100, 100}},
          .cost = 4,
          .limit = 0.5};
}

Row multiplicative(const char* name, Reference reference, PlainLoops plain,
                   Flags (*flags)(const Export&) = nullptr) {
  return {.name = name,
          .complex = true,
          .family = "complex_arith",
          .reference = reference,
          .plain = plain,
          .warnings = {VmWarnOverflow},
          .everyday = {{-100, 100}},
          .awkward32 = {0x1p-63, 0x1p64},
          .awkward64 = {0x1p-511, 0x1p-484, 0x1p400, 0x1p511, 0x1p512},
          .crafted = cancelling,
          .flags = flags};
}

const Rows rows = {
    part_by_part(
        "Add", mpc_add,
        plain_loops<zelsAdd_32fc_A24, zelsAdd_64fc_A53>([](auto a, auto b) { return a + b; }),
        {VmWarnOverflow}),
    part_by_part(
        "Sub", mpc_sub,
        plain_loops<zelsSub_32fc_A24, zelsSub_64fc_A53>([](auto a, auto b) { return a - b; }),
        {VmWarnOverflow}),
    part_by_part("Conj", mpc_conj,
                 plain_loops<zelsConj_32fc_A24, zelsConj_64fc_A53>([](auto z) { return conj(z); }),
                 {}),
    multiplicative(
        "Mul", product,
        plain_loops<zelsMul_32fc_A24, zelsMul_64fc_A53>([](auto a, auto b) { return a * b; })),
    multiplicative("MulByConj", product_by_conjugate,
                   plain_loops<zelsMulByConj_32fc_A24, zelsMulByConj_64fc_A53>(
                       [](auto a, auto b) { return a * conj(b); })),
    multiplicative(
        "Div", quotient,
        plain_loops<zelsDiv_32fc_A24, zelsDiv_64fc_A53>([](auto a, auto b) { return a / b; }),
        [](const Export& e) {
          return e.type == "32fc" && e.accuracy != EP ? Flags::Kept : Flags::Cleared;
        }),
};

}  // namespace
}  // namespace zelvm::test
