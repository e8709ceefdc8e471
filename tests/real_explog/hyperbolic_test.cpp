#include "tests/support/cases.h"
#include "tests/support/random.h"

namespace zelvm::test {
namespace {

constexpr Value signalling32 = bits(0xFF800123), signalling64 = bits(0xFFF0000000000123);
constexpr Value quiet32 = bits(0xFFC00123), quiet64 = bits(0xFFF8000000000123);
constexpr Value all_ones = bits(0xFFFFFFFFFFFFFFFF), positive_ones = bits(0x7FFFFFFFFFFFFFFF);

TEST(real_explog, Sinh_Cosh_SpecialValues) {
  expect_cases({"Sinh_32f", "Sinh_64f"},
               {{0.0, 0.0}, {-0.0, -0.0}, {inf, inf}, {-inf, -inf}, {-1000, -inf, VmWarnOverflow}});
  expect_cases({"Cosh_32f", "Cosh_64f"},
               {{0.0, 1}, {-0.0, 1}, {inf, inf}, {-inf, inf}, {-1000, inf, VmWarnOverflow}});
  expect_cases({"Sinh_32f", "Cosh_32f"}, {{signalling32, quiet32}});
  expect_cases({"Sinh_64f_A53", "Cosh_64f_A53"}, {{any_nan, all_ones}});
  expect_cases({"Sinh_64f_A50"}, {{signalling64, signalling64}});
  expect_cases({"Cosh_64f_A50"}, {{signalling64, bits(0x7FF8000000000123)}});
}

TEST(real_explog, Sinh_Cosh_Thresholds) {
  expect_cases({"Sinh_32f", "Cosh_32f"},
               {
                   {-89.4159851, accurate},  // the shortest scheme errs upward here
                   {89.4159927, inf, VmWarnOverflow},
               });
  expect_cases({"Sinh_64f", "Cosh_64f"},
               {{-710.47586007394386, accurate}, {710.47586007394398, inf, VmWarnOverflow}});
  expect_cases({"Sinh_32f"}, {{1e-20, accurate}}, upward);
  expect_cases({"Sinh_64f", "Cosh_64f"}, {{708.395, accurate}, {710.468, accurate}}, upward);
}

// The high-accuracy cosh adds the products of the negated multiple with the two parts of ln2/64: in
// a directed rounding the tail's product rounds the other way from a subtracted one. The second
// argument of each mode lies beyond the bound where only e^a is left.
TEST(real_explog, Cosh_DirectedRounding) {
  expect_cases({"Cosh_32f_A24"}, {{0x1.b526fap+0, 0x1.6c9e1p+1}, {0x1.648c44p+6, 0x1.835866p+127}},
               upward);
  expect_cases({"Cosh_32f_A24"}, {{0x1.5ffc3cp+0, 0x1.0d4b02p+1}, {0x1.648c44p+6, 0x1.835862p+127}},
               downward);
}

TEST(real_explog, Sinh_Cosh_Reports) {
  const std::vector<Values> x = {0.5, 1000, inf, -1000, 2, 3, 4, 5, 1000};
  const std::vector<Reported> reports = {
      {1, VmWarnOverflow}, {3, VmWarnOverflow}, {8, VmWarnOverflow}};
  for (const std::string name : {"Sinh", "Cosh"}) {
    expect_reports({name + "_32f"}, x, reports, "ks" + name);
    expect_reports({name + "_64f"}, x, reports, "kd" + name);
  }
}

TEST(real_explog, Tanh_SpecialValues) {
  expect_cases({"Tanh_32f", "Tanh_64f"},
               {{0.0, 0.0}, {-0.0, -0.0}, {bits(1), bits(1)}, {19.5, 1}, {-20, -1}, {-inf, -1}});
  expect_cases({"Tanh_32f"}, {{9.99, 1}, {signalling32, quiet32}});
  expect_cases({"Tanh_64f"}, {{signalling64, signalling64}});
  // c1 + t p(t) carries into the next binade, so that its correction counts its rounding error a
  // second time, rounded to the last place of c1: the last bit moves.
  expect_cases({"Tanh_64f_A53"}, {{1.2581071220662607, bits(0x3FEB37A2A45E840C)}});
}

TEST(real_explog, Asinh_SpecialValues) {
  expect_cases({"Asinh_32f", "Asinh_64f"},
               {{0.0, 0.0}, {-0.0, -0.0}, {bits(1), bits(1)}, {inf, inf}, {-inf, -inf}});
  expect_cases({"Asinh_32f_A24"}, {{signalling32, quiet32}});
  expect_cases({"Asinh_32f_A21", "Asinh_32f_A11"}, {{signalling32, signalling32}});
  expect_cases({"Asinh_64f"}, {{signalling64, quiet64}});
}

// The elements whose results differ, bit for bit, between `mode` and rounding to nearest.
template <class Function>
int differences_from_nearest(Function* f, const std::vector<float>& x, const Mode& mode) {
  const auto results = [&](const Mode& m) {
    std::vector<float> y(x.size());
    const InMode in(m);
    f(x.data(), y.data(), static_cast<int>(x.size()));
    return y;
  };
  const std::vector<float> nearest = results(to_nearest), y = results(mode);
  int differ = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    differ += std::memcmp(&y[i], &nearest[i], sizeof(float)) != 0;
  }
  return differ;
}

// A block with an element at most 4 goes whole to the scalar routine, which works in the x87 unit
// at the precision and rounding that the kernel sets. The caller's rounding does not reach it.
// The last elements at most 4 go there one by one.
TEST(real_explog, Asinh_Acosh_HighAccuracyScalarRoutineIgnoresTheCallersRounding) {
  Random random(13);
  std::vector<float> asinh_x(4096 + 7), acosh_x(asinh_x.size());
  for (std::size_t i = 0; i < asinh_x.size(); ++i) {
    const bool tail = i >= 4096, low = i % 8 == i / 8 % 8;
    asinh_x[i] = low && !tail
                     ? 0.0F
                     : static_cast<float>(random.sign() * random.magnitude(-30, tail ? 1 : 100));
    acosh_x[i] =
        low && !tail ? 1.0F : static_cast<float>(1 + random.magnitude(-30, tail ? 0 : 100));
  }
  for (const Mode& mode : {upward, downward, toward_zero}) {
    EXPECT_EQ(differences_from_nearest(zelsAsinh_32f_A24, asinh_x, mode), 0) << mode.name;
    EXPECT_EQ(differences_from_nearest(zelsAcosh_32f_A24, acosh_x, mode), 0) << mode.name;
  }
}

TEST(real_explog, Acosh_SpecialValues) {
  expect_cases({"Acosh_32f", "Acosh_64f"}, {{1, 0.0}, {inf, inf}});
  for (const double x : {1 - 0x1p-24, -0.0, -5.0, -inf}) {
    expect_cases({"Acosh_32f_A24"}, {{x, bits(0x7FFFFFFF), VmWarnDomain}});
    expect_cases({"Acosh_32f_A21", "Acosh_32f_A11"}, {{x, bits(0xFFC00000), VmWarnDomain}});
    expect_cases({"Acosh_64f_A53"}, {{x, positive_ones, VmWarnDomain}});
    expect_cases({"Acosh_64f_A50"}, {{x, bits(0xFFF8000000000000), VmWarnDomain}});
  }
  expect_cases({"Acosh_32f"}, {{signalling32, quiet32}});
  expect_cases({"Acosh_32f_A21", "Acosh_32f_A11"}, {{bits(0x7F800123), bits(0x7F800123)}});
  expect_cases({"Acosh_64f"}, {{bits(0x7FF0000000000123), bits(0x7FF8000000000123)}});
  expect_cases({"Acosh_64f_A53"}, {{signalling64, positive_ones}});
}

// w = 1.25 + sqrt(1.25^2 - 1) = 2 exactly, and the cubic of the first row is 0 at m = 1, so the
// scalar routine gives ln 2 rounded twice to nearest, not the Flt32 below it.
TEST(real_explog, Acosh_HighAccuracyScalarRoutineRoundsToNearest) {
  for (const Mode& mode : {downward, toward_zero}) {
    expect_cases({"Acosh_32f_A24"}, {{1.25, bits(0x3F317218)}}, mode);
  }
}

// For x = 2^k above 10^19, w = x has the significand 1, so that the estimate meets only zeros and
// ln x is k ln2 as a head and a tail; ln 2 is added last. The vector path rounds as the caller does.
TEST(real_explog, Acosh_HighAccuracyVectorPathFollowsTheCallersRounding) {
  constexpr float ln2_head = 0x1.62p-1F, ln2_tail = 0x1.c85fep-10F, ln2 = 0x1.62e43p-1F;
  std::vector<float> x(64 + 3);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = std::ldexp(1.0F, 64 + static_cast<int>(i % 64));
  for (const Mode& mode : {to_nearest, upward, downward, toward_zero}) {
    std::vector<float> y(x.size());
    const InMode in(mode);
    zelsAcosh_32f_A24(x.data(), y.data(), static_cast<int>(x.size()));
    int differ = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
      volatile float k = static_cast<float>(std::ilogb(x[i])), tail = k * ln2_tail;
      volatile float logarithm = k * ln2_head + tail, want = logarithm + ln2;
      differ += y[i] != want;
    }
    EXPECT_EQ(differ, 0) << mode.name;
  }
}

TEST(real_explog, Acosh_Reports) {
  const std::vector<Values> x = {2, -1, any_nan, 5, 5, 0.0, 5, 5, 0.5};
  const std::vector<Reported> reports = {{1, VmWarnDomain}, {5, VmWarnDomain}, {8, VmWarnDomain}};
  expect_reports({"Acosh_32f"}, x, reports, "ksAcosh");
  expect_reports({"Acosh_64f"}, x, reports, "kdAcosh");
}

TEST(real_explog, Atanh_SpecialValues) {
  expect_cases({"Atanh_32f", "Atanh_64f"}, {
                                               {0.0, 0.0},
                                               {-0.0, -0.0},
                                               {bits(1), bits(1)},
                                               {1, inf, VmWarnPole},
                                               {-1, -inf, VmWarnPole},
                                               {-inf, any_nan, VmWarnDomain},
                                           });
  expect_cases({"Atanh_32f"},
               {{1 + 0x1p-23, bits(0xFFC00000), VmWarnDomain}, {signalling32, signalling32}});
  expect_cases({"Atanh_64f_A53"},
               {{1 + 0x1p-52, positive_ones, VmWarnDomain}, {signalling64, all_ones}});
  expect_cases({"Atanh_64f_A50"}, {{1 + 0x1p-52, bits(0xFFF8000000000000), VmWarnDomain},
                                   {signalling64, signalling64}});
}

// Arguments that searches found with errors near the bounds that the exceptions prove, here and
// among neighbours (the worst, with its call, is kept with its exception): Atanh's where
// (1 + x) / (1 - x) nears 4 and the logarithm's alternating terms nearly cancel.
TEST(real_explog, Cosh_Atanh_LargeErrors) {
  expect_cases({"Cosh_64f_A50"}, {{-0x1.09dd821a86b0ap+4}});
  expect_cases({"Atanh_64f_A50"}, {{-0x1.321d940e96e9fp-1}, {0x1.31e09cefa1fafp-1}});
}

// Within a block the poles come last, except in high-accuracy double precision.
TEST(real_explog, Atanh_Reports) {
  const std::vector<Values> x = {0.5, 0.5, 1, -3, 0.5, 0.5, 0.5, 0.5, 1, 2};
  const std::vector<Reported> poles_last = {
      {3, VmWarnDomain}, {2, VmWarnPole}, {8, VmWarnPole}, {9, VmWarnDomain}};
  expect_reports({"Atanh_32f"}, x, poles_last, "ksAtanh");
  expect_reports({"Atanh_64f_A50", "Atanh_64f_A26"}, x, poles_last, "kdAtanh");
  expect_reports({"Atanh_64f_A53"}, x,
                 {{2, VmWarnPole}, {3, VmWarnDomain}, {8, VmWarnPole}, {9, VmWarnDomain}},
                 "kdAtanh");
}

}  // namespace
}  // namespace zelvm::test
