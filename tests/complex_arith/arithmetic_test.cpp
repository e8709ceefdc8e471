/*
 * Checks complex addition, subtraction, conjugation, multiplication and division against
 * written-out operands and results, chiefly signed zeros, infinities, NaNs, overflow and
 * cancellation. A case lists its operands as real and imaginary parts, then the expected result
 * and, where one is due, a status; a lone expected value stands for both parts. Cases that suit
 * both widths run over a list of names, and those tied to one format's limits or bit patterns name
 * their exports. Rounding or flushing modes are passed as a last argument, and expect_reports
 * checks which elements of a longer run raise a warning.
 */
#include "tests/support/cases.h"

namespace zelvm::test {
namespace {

using Names = std::vector<std::string>;

// The high-accuracy kernels serve low accuracy too.
const Names mul = {"Mul_32fc_A24", "Mul_64fc_A53"};
// These multiply the first operand by the conjugate of the second: 2 by 3i gives -6i here and 6i
// from `mul`.
const Names mul_by_conj = {"MulByConj_32fc_A24", "MulByConj_64fc_A53"};
const Names div = {"Div_32fc_A24", "Div_64fc_A53"};

constexpr Value nan = any_nan;
// `quieted` is `signalling` with the top bit of the fraction set and the sign and payload kept,
// which is what arithmetic does to a signalling NaN.
constexpr Value signalling = bits(0xFFF0000000000123), quieted = bits(0xFFF8000000000123);
// `other_nan` differs in sign and payload, so a result shows which operand's NaN came through.
// `default_nan` is what x86 produces when an invalid operation has no NaN operand.
constexpr Value other_nan = bits(0x7FF8000000000456), default_nan = bits(0xFFF8000000000000);

TEST(complex_arith, Add_OverflowsUnlessAnOperandIsInfinite) {
  // Twice `big` exceeds the format in either width: 6e38 against 3.4e38, and 2e308 against
  // 1.8e308. An infinite part anywhere silences the warning, even if the other part overflows, as
  // in {big, 1, big, inf}; a NaN part does not.
  for (const auto& [type, big] : {std::pair{"_32fc", 3e38}, {"_64fc", 1e308}}) {
    expect_cases({std::string("Add") + type},
                 {
                     {{big, 0.0, big, 0.0}, {inf, 0.0}, VmWarnOverflow},
                     {{nan, big, 0.0, big}, {nan, inf}, VmWarnOverflow},
                     {{inf, big, 0.0, big}, {inf, inf}},
                     {{big, 1, big, inf}, {inf, inf}},
                     {{inf, 0.0, -inf, 0.0}, {nan, 0.0}},
                 });
    expect_cases({std::string("Sub") + type},
                 {{{0.0, -big, 0.0, big}, {0.0, -inf}, VmWarnOverflow}});
  }
  // Rounded toward zero, an overflowing sum stops at the largest finite float instead of becoming
  // infinite.
  expect_cases({"Add_32fc"}, {{{3e38, 0.0, 3e38, 0.0}, {0x1.fffffep127, 0.0}}}, toward_zero);
  // The real parts are both NaN and the first operand's wins; in the imaginary parts the only NaN
  // is the second operand's. Either way the result is that NaN made quiet.
  expect_cases({"Add_64fc", "Sub_64fc"}, {{{signalling, 1, other_nan, signalling}, quieted}});
}

TEST(complex_arith, Conj_TurnsOneBit) {
  expect_cases({"Conj"}, {{{1, 0.0}, {1, -0.0}}, {{-0.0, -inf}, {-0.0, inf}}});
  // Signalling NaNs must come through without being quieted, so just the sign bit of the imaginary
  // part may change: 0x7F800123 becomes 0xFF800123. Passing the value through arithmetic would set
  // the quiet bit as well.
  expect_cases({"Conj_32fc"},
               {{{bits(0x7F800123), bits(0x7F800123)}, {bits(0x7F800123), bits(0xFF800123)}}});
  expect_cases({"Conj_64fc"}, {{{signalling, signalling}, {signalling, bits(0x7FF0000000000123)}}});
}

TEST(complex_arith, Mul_SpecialOperands) {
  // Where the textbook formula leaves both parts NaN, an infinite operand can still give
  // infinities: 2i times (inf, inf) is expected as (-inf, inf). If one part is already infinite,
  // the other stays NaN, as for (inf, -inf) times (1, 1). A NaN beside a finite part in the other
  // factor leaves both NaN.
  const struct {
    Values operands, product, by_conjugate;
  } cases[] = {
      {{-0.0, 0.0, -0.0, 0.0}, {0.0, -0.0}, {0.0, 0.0}},
      {{-0.0, 0.0, 2, 3}, {-0.0, 0.0}, {0.0, 0.0}},
      {{2, -0.0, -0.0, 3}, {0.0, 6}, {-0.0, -6}},
      {{2, 0.0, inf, 0.0}, {inf, nan}, {inf, nan}},
      {{-2, 3, -inf, 0.0}, {inf, -inf}, {inf, -inf}},
      {{0.0, 2, inf, inf}, {-inf, inf}, {inf, inf}},
      {{inf, -inf, 1, 1}, {inf, nan}, {nan, -inf}},
      {{inf, nan, 2, 3}, {inf, inf}, {inf, -inf}},
      {{inf, nan, inf, nan}, {inf, nan}, {inf, nan}},
      {{inf, 0.0, nan, 2}, nan, nan},
      {{0.0, 0.0, inf, 2}, nan, nan},
  };
  for (const auto& [operands, product, by_conjugate] : cases) {
    expect_cases(mul, {{operands, product}});
    expect_cases(mul_by_conj, {{operands, by_conjugate}});
  }
  // These expectations depend on exact 64-bit NaN patterns or on a double underflowing, as -1e-400
  // does to -0, so the 32-bit exports are left out.
  expect_cases({"Mul_64fc_A53", "MulByConj_64fc_A53"},
               {
                   {{inf, 0.0, 0.0, 0.0}, default_nan},
                   {{inf, 0.0, 0.0, signalling}, quieted},
                   {{other_nan, signalling, 1, 2}, {other_nan, quieted}},
                   {{-1e-200, 0.0, 1e-200, 0.0}, {-0.0, anything}},
               });
}

// For a zero divisor the sign of its real part counts: (1, 2) over (-0, 0) gives -inf twice. A
// zero part in the dividend gives NaN instead, being multiplied by infinity. Finite cases anchor
// the formula: (3 + 4i) / 2i is 2 - 1.5i.
TEST(complex_arith, Div_SpecialOperands) {
  expect_cases(div, {
                        {{1, 2, -0.0, 0.0}, -inf},
                        {{1, 0.0, 0.0, 0.0}, {inf, nan}},
                        {{0.0, 0.0, 0.0, 0.0}, nan},
                        {{nan, 1, 0.0, 0.0}, nan},
                        {{inf, nan, 0.0, 0.0}, {inf, nan}},
                        {{0.0, -0.0, -1, 2}, {-0.0, 0.0}},
                        {{-0.0, -0.0, 1, 0.0}, {-0.0, 0.0}},
                        {{3, 4, 0.0, 2}, {2, -1.5}},
                        {{0.0, 1, 2, 3}, {3.0 / 13, 2.0 / 13}},
                        {{inf, 1, 0.0, 2}, {nan, -inf}},
                        {{-inf, 1, 2, -3}, -inf},
                        {{1, 2, -inf, 3}, -0.0},
                        {{-1, 2, inf, nan}, {-0.0, 0.0}},
                        {{inf, 1, inf, 1}, nan},
                        {{inf, 0.0, nan, 1}, nan},
                        {{1, 2, nan, 0.0}, nan},
                    });
  expect_cases({"Div_64fc_A53"}, {
                                     {{other_nan, signalling, 1, 2}, {other_nan, quieted}},
                                     {{inf, 1, 0.0, signalling}, {default_nan, quieted}},
                                     {{1e308, -1e308, inf, inf}, {0.0, -0.0}},
                                 });
  // The sums of the numerator overflow.
  expect_cases({"Div_32fc_A24"}, {{{0x1.fffffep127, 1, inf, inf}, {0.0, -0.0}}}, upward);
  // Rounded upward, the largest double plus 1 is already infinite, and infinity times the zero
  // left by an infinite divisor would be NaN. The quotient must still be a signed zero.
  expect_cases({"Div_64fc_A53"}, {{{0x1.fffffffffffffp1023, 1, inf, inf}, {0.0, -0.0}}}, upward);
}

TEST(complex_arith, Mul_CancelsExactly) {
  // The products p * r and q * s are near 3.5e30 and differ by 1. A double of that size has steps
  // of 2^49, so the difference is lost unless the rounding errors of the products are carried
  // along.
  constexpr double p = 5918976038225886, q = 6665460200614799;
  constexpr double r = 592167407570891, s = 525848867225575;
  expect_cases({"Mul_64fc_A53"}, {
                                     {{p, q, r, s}, {1, accurate}},
                                     {{p * 0x1p600, q * 0x1p600, r, s}, {0x1p600, accurate}},
                                     {{1 + 0x1p-30, 1, 1 - 0x1p-30, 1}, {-0x1p-60, 2}},
                                 });
  // Negating s makes the conjugate product the same as the one above, and the numerator of the
  // quotient cancels in the same way.
  expect_cases({"MulByConj_64fc_A53", "Div_64fc_A53"}, {{{p, q, r, -s}}});
}

TEST(complex_arith, Mul_KeepsSubnormalTermsWhenFlushing) {
  // The real part is 2^-125 - 2^-127 = 3 * 2^-127, a normal float, although the term subtracted is
  // subnormal. Flushing that term would give 2^-125 instead.
  expect_cases({"Mul_32fc"}, {{{0x1p-63, 0x1p-64, 0x1p-62, 0x1p-63}, {0x3p-127, 0x1p-125}}},
               flushing);
  expect_cases({"Mul_64fc"},
               {{{-3.1287412049048591e-146, -2.2132072022246372e-146, -2.1070196766842798e-146,
                  2.9752155397218388e-146}}},
               flushing);
}

TEST(complex_arith, Div_HugeDivisors) {
  expect_cases({"Div_64fc_A53"}, {{{2.1754487396268794e-146, 2.2136311466485205e-146,
                                    2.627011374499451e+145, -2.5816986684040913e+145}}});
  // The divisor's squared magnitude is 7.2e307, whose reciprocal, about 1.4e-308, is subnormal. In
  // this mode such a reciprocal would be flushed, and a quotient formed with it would be 0 instead
  // of 1.
  expect_cases({"Div_64fc_A53"}, {{{6e153, 6e153, 6e153, 6e153}, {1, 0.0}}}, flushing);
}

// The dividend's window takes in every part whose high word is that of 2^511.
TEST(complex_arith, Div_WindowEndsAfterTheBinadeOf2To511Begins) {
  // `re` is slightly above 2^511 yet shares its upper 32 bits, so a test of the high word cannot
  // tell them apart. The second case halves all four parts, which leaves the quotient unchanged
  // but puts the dividend in the binade below.
  constexpr double re = 0x1.00000956012fcp+511, im = 0x1.a1696b95748d8p+505;
  constexpr double b_re = 0x1.23928d8b49d12p+0, b_im = 0x1.db69b8ddfc5dp-6;
  expect_cases({"Div_64fc_A53"},
               {
                   {{re, im, b_re, b_im}, {0x1.c188ff1c90c57p+510, accurate}},
                   {{re / 2, im / 2, b_re / 2, b_im / 2}, {0x1.c188ff1c90c57p+510, accurate}},
               });
}

TEST(complex_arith, Mul_Div_OverflowOnlyWithOrdinaryParts) {
  for (const auto& [type, big] : {std::pair{"_32fc_A24", 3e38}, {"_64fc_A53", 1e308}}) {
    const Values ordinary = {1, 2, 3, 4};
    // The silent operands overflow just as the others do, but a zero part keeps them from being
    // reported.
    const Values product = {big, 1, big, 1}, silent_product = {big, 0.0, big, 0.0};
    const Values quotient = {big, 1, 1e-30, 1e-30}, silent_quotient = {big, 0.0, 1e-30, 1e-30};
    // Positions count from zero, so the reports fall on the three elements with ordinary parts,
    // while the silent one at position 2 must be absent.
    const std::vector<Reported> reports = {
        {1, VmWarnOverflow}, {3, VmWarnOverflow}, {5, VmWarnOverflow}};
    expect_reports({std::string("Mul") + type, std::string("MulByConj") + type},
                   {ordinary, product, silent_product, product, ordinary, product}, reports, "");
    expect_reports({std::string("Div") + type},
                   {ordinary, quotient, silent_quotient, quotient, ordinary, quotient}, reports,
                   "");
  }
  expect_cases({"Mul_32fc_A11"}, {{{3e38, 1, 3e38, 1}, inf}});
  // The square of 1e-30 is 1e-60, which is zero in a float. The expected result is therefore
  // infinite, although the quotient 1e30 would fit.
  expect_cases({"Div_32fc_A11"}, {{{1, 0.0, 1e-30, 0.0}, {inf, nan}}});
}

}  // namespace
}  // namespace zelvm::test
