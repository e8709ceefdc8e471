/*
 * Pins sqrt(a^2 + b^2) for separate operands and for the absolute value of complex numbers. An
 * infinite operand wins over a NaN, and overflow gives inf without a warning. Other tests fix
 * which of two NaNs survives and cover sums of squares at both ends of the range.
 */
#include "tests/support/cases.h"

namespace zelvm::test {
namespace {

TEST(real_power, Hypot_SpecialValues) {
  expect_cases({"Hypot_32f", "Hypot_64f", "Abs_32fc", "Abs_64fc"},
               {
                   {{inf, any_nan}, inf},
                   {{any_nan, -inf}, inf},
                   {{-inf, 1}, inf},
                   {{any_nan, 1}, any_nan},
                   {{1, any_nan}, any_nan},
                   {{0.0, any_nan}, any_nan},
                   {{-0.0, -0.0}, 0.0},
                   {{bits(1), bits(1)}, bits(1)},
               });
  expect_cases({"Hypot_32f_A24", "Hypot_64f_A53", "Abs_32fc", "Abs_64fc"},
               {{{0.0, -3}, 3}, {{3, 4}, 5}, {{-12, 5}, 13}});
  // 3e38 times sqrt 2 is about 4.2e38, above the largest float, 3.4e38.
  expect_cases({"Hypot_32f", "Abs_32fc"}, {{{3e38, 3e38}, inf}});
  expect_cases({"Hypot_64f", "Abs_64fc"}, {{{1.7e308, 1.7e308}, inf}});
}

// Payloads 1 and 2 tell which operand the result came from, and the top bit whether its sign was
// cleared: 0x7FC00002 is the second operand, quieted and made positive.
TEST(real_power, Hypot_ChoiceOfNan) {
  const Values single = {bits(0xFF800001), bits(0xFF800002)};
  expect_cases({"Hypot_32f_A24", "Hypot_32f_A21"}, {{single, bits(0x7FC00002)}});
  expect_cases({"Hypot_32f_A11"}, {{single, bits(0xFFC00001)}});
  expect_cases({"Abs_32fc"}, {{single, bits(0x7FC00001)}});
  const Values wide = {bits(0xFFF0000000000001), bits(0xFFF0000000000002)};
  expect_cases({"Hypot_64f_A53"}, {{wide, bits(0xFFF8000000000002)}});
  expect_cases({"Hypot_64f_A26", "Abs_64fc"}, {{wide, bits(0xFFF8000000000001)}});
}

TEST(real_power, Hypot_EndsOfTheRange) {
  // The sum of squares is normal, but its low terms are not.
  expect_cases({"Hypot_32f", "Abs_32fc"}, {{{0x1.0fe542p-63, 0x1.c4ad0ep-68}}});
  // The squares are about 3.11 and 1.16 times 2^-1024; their sum, 1.07 * 2^-1022, is just above
  // the smallest normal double.
  expect_cases({"Hypot_64f", "Abs_64fc"}, {{{0x1.c3336f17f1fa6p-512, 0x1.1407160043abfp-512}}});
  // The result is finite, but its largest term need not be.
  expect_cases({"Hypot_64f", "Abs_64fc"}, {{{0x1.68p1023, 0x1.6cp1023}}});
}

}  // namespace
}  // namespace zelvm::test
