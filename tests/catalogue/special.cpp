// Error functions, the normal distribution, and their inverses.
#include <numbers>

#include "tests/support/plain_loop.h"

namespace zelvm::test {
namespace {

// Enough for a result of 64 bits after the tails have magnified the argument's rounding error.
constexpr mpfr_prec_t working_bits = 80;
// This is the derivative of erf at zero, about 1.128. At t it has to be multiplied by exp(-t * t),
// as `solve` does.
constexpr long double erf_slope = 2 * std::numbers::inv_sqrtpi_v<long double>;

// Sets y to -x times the root of 2, rounded to nearest whatever mode the caller uses. The
// arguments may be the same variable, which cdf_norm_inv relies on.
void times_minus_root_2(mpfr_ptr y, mpfr_srcptr x) {
  Big root(working_bits);
  mpfr_sqrt_ui(root, 2, MPFR_RNDN);
  mpfr_mul(y, x, root, MPFR_RNDN);
  mpfr_neg(y, y, MPFR_RNDN);
}

// Uses cdf(x) = erfc(-x / sqrt(2)) / 2. For x = 1, z is -0.7071, erfc gives 1.6827 and the half is
// 0.8413. Starting from erfc instead of 1 + erf avoids cancellation in the left tail.
int cdf_norm(mpfr_ptr y, mpfr_srcptr x, mpfr_rnd_t mode) {
  Big z(working_bits);
  times_minus_root_2(z, x);
  // Half of -x * sqrt(2) is -x / sqrt(2). Halving changes just the exponent, so it adds no
  // rounding error.
  mpfr_div_2ui(z, z, 1, mode);
  mpfr_erfc(y, z, mode);
  return mpfr_div_2ui(y, y, 1, mode);
}

// The x >= 0 with erf(x) = p and erfc(x) = q, solved for whichever is smaller and so is exact. The
// C library brings Newton's method near, and MPFR takes the last step, which doubles the good bits.
void solve(mpfr_ptr x, long double p, long double q) {
  // The negated test also catches NaN. A q of zero is the pole and gives +inf; a negative q comes
  // from an argument outside the domain, such as erf_inv(2) with p = 2 and q = -1, and gives NaN.
  if (!(q > 0)) return q == 0 ? mpfr_set_inf(x, 1) : mpfr_set_nan(x);
  const bool central = p < q;
  const auto slope = [](long double t) { return erf_slope * std::exp(-t * t); };
  // In the tail erfc(t) falls roughly like exp(-t * t), which gives the starting point. For q =
  // 1e-10 it is 4.80, and the solution is about 4.57.
  long double t = central ? p : std::sqrt(-std::log(q));
  for (int step = 0; step < 5; ++step) {
    const long double value = central ? std::erf(t) : std::erfc(t);
    // The central case is Newton's method on erf. The tail applies it to the logarithm of erfc,
    // whose derivative is -slope / value; stepping on erfc itself could overshoot badly, because
    // the curve is so flat there.
    t += (central ? p - value : std::log(value / q) * value) / slope(t);
  }

  // From here on `miss` is the function at x less its target. It is measured at x but the
  // correction is added to t, so x must be wide enough to hold t exactly.
  Big miss(working_bits);
  mpfr_set_ld(x, t, MPFR_RNDN);
  (central ? mpfr_erf : mpfr_erfc)(miss, x, MPFR_RNDN);
  mpfr_sub_d(miss, miss, static_cast<double>(central ? p : q), MPFR_RNDN);
  // The sign differs because erf rises and erfc falls. If erf(x) is too large, x has to shrink; if
  // erfc(x) is too large, x has to grow.
  mpfr_set_ld(x, t + (central ? -1 : 1) * mpfr_get_ld(miss, MPFR_RNDN) / slope(t), MPFR_RNDN);
}

// erf is odd, so the size is solved for |x| and the sign copied back: -1 gives q = 0, then inf,
// then -inf. For p of at least 1/2, where q is the value solved for, 1 - p is exact.
int erf_inv(mpfr_ptr y, mpfr_srcptr x, mpfr_rnd_t mode) {
  const long double p = std::abs(mpfr_get_ld(x, mode));
  solve(y, p, 1 - p);
  return mpfr_copysign(y, y, x, mode);
}

// Arguments u and 2 - u have opposite results, so `solve` gets the distance from 1 and the
// distance from the nearer pole. For u = 1.5 both are 0.5, and the result is negated because u >=
// 1. At u = 1 this yields -0, which cdf_norm_inv turns into +0.
int erfc_inv(mpfr_ptr y, mpfr_srcptr x, mpfr_rnd_t mode) {
  const long double u = mpfr_get_ld(x, mode);
  solve(y, std::abs(1 - u), std::min(u, 2 - u));
  return mpfr_setsign(y, y, u >= 1, mode);
}

// Inverts cdf_norm as -sqrt(2) * erfc_inv(2x). For 0.975, u is 1.95, erfc_inv gives -1.3859 and
// the result is 1.96. At 0 the pole's +inf becomes -inf.
int cdf_norm_inv(mpfr_ptr y, mpfr_srcptr x, mpfr_rnd_t mode) {
  Big u(working_bits);
  mpfr_mul_2ui(u, x, 1, mode);
  erfc_inv(y, u, mode);
  times_minus_root_2(y, y);
  return 0;
}

// Any argument whose result is neither saturated nor zero, which everyday ones do not reach.
template <int bound32, int bound64>
Point up_to(Random& random, const Precision& p) {
  // The bounds are per width because the results run out at different places. Those for Erfc, 11
  // and 28, lie just past 10.054 and 27.226, where erfc is about half the least positive float and
  // double.
  return {random.sign() * random.uniform(0, p.is_single() ? bound32 : bound64)};
}

// The inverses have table rows for each binade of the distance from a pole.
template <int low, int high>
Point near_poles(Random& random, const Precision& p) {
  // Distances go below the last digit of the format. Beside a pole at 0 they survive, while beside
  // one at 1 the smallest can round away and leave the pole itself as the argument.
  const double distance = random.magnitude(-p.digits - 2, -1);
  return {random.coin() ? low + distance : high - distance};
}

// The three inverses have no plain loop: the C++ standard library offers no inverse error
// functions to fill it with.
const Rows rows = {
    {
        .name = "Erf",
        .family = "special",
        .reference = mpfr_erf,
        .plain = plain_loops<zelsErf_32f_A24, zelsErf_64f_A53>([](auto x) { return std::erf(x); }),
        .everyday = {{-4, 4}},
        // Besides the thresholds, the result changes its binade at 0.2253 and 0.4769.
        .awkward = {0.03125, 0.125, 0.22531205501217810, 0.47693627620446987, 3, 4, 6},
        .awkward64 = {0x1p-1015},
        .crafted = up_to<4, 6>,
        .extended =
            [](const Point& x) {
              return std::array{erfl(x[0]), 0.0L};
            },
    },
    {
        .name = "Erfc",
        .family = "special",
        .reference = mpfr_erfc,
        .plain =
            plain_loops<zelsErfc_32f_A24, zelsErfc_64f_A53>([](auto x) { return std::erfc(x); }),
        .warnings = {VmWarnUnderflow},
        .everyday = {{-4, 6}},
        .awkward = {0.25},
        .awkward32 = {0x1p-27, 0.015625, 3.8325066566467285, 9.194549560546875, 10.054195404052734},
        .awkward64 = {0x1p-55, 16, 20, 26.543243408203125, 26.543258454250978, 27.226017111108366,
                      27.226028442382812},
        .crafted = up_to<11, 28>,
        .cost = 2,
    },
    {
        .name = "CdfNorm",
        .family = "special",
        .reference = cdf_norm,
        .plain = plain_loops<zelsCdfNorm_32f_A24, zelsCdfNorm_64f_A53>(
            [](auto x) { return std::erfc(x * (-std::numbers::sqrt2_v<decltype(x)> / 2)) / 2; }),
        .warnings = {VmWarnUnderflow},
        .everyday = {{-6, 6}},
        .awkward32 = {0x1p-48, 0x1p-32, 5.41998291015625, 12.9499531, 14.1640625,
                      14.170185089111328, 14.1875},
        .awkward64 = {0x1p-128, 8.292361075813595, 37.5193793471445, 38.485408335567335, 38.5},
        .crafted = up_to<15, 39>,
        .cost = 2,
    },
    {
        .name = "ErfInv",
        .family = "special",
        .reference = erf_inv,
        .warnings = {VmWarnPole, VmWarnDomain},
        .everyday = {{-1, 1}},
        .awkward = {0.5},
        .awkward32 = {0x1p-24},
        .awkward64 = {2.5107269871883538e-308, 0x1p-54, 0x1.00001p-53},
        .crafted = near_poles<-1, 1>,
        .cost = 2,
    },
    {
        .name = "ErfcInv",
        .family = "special",
        .reference = erfc_inv,
        .warnings = {VmWarnPole, VmWarnDomain},
        .everyday = {{0, 2}},
        .awkward = {0.5, 2},
        .awkward32 = {0x1p-24},
        .awkward64 = {0x1p-53},
        .crafted = near_poles<0, 2>,
        .cost = 2,
    },
    {
        .name = "CdfNormInv",
        .family = "special",
        .reference = cdf_norm_inv,
        .warnings = {VmWarnPole, VmWarnDomain},
        .everyday = {{0, 1}},
        .awkward = {0.25, 0.5},
        .awkward32 = {0x1p-25},
        .awkward64 = {0x1p-54},
        .crafted = near_poles<0, 1>,
        .cost = 2,
    },
};

}  // namespace
}  // namespace zelvm::test
