// The complex functions that go through the extended-precision routines.
//
// MPC rounds each part correctly, which takes it seconds where the parts differ greatly in size. So
// it serves only at infinities and NaNs, and elsewhere the references are formulas in which nothing
// cancels, worked to 160 bits.
#include "tests/support/plain_loop.h"

namespace zelvm::test {
namespace {

// A 160-bit MPFR number with ordinary operators, so that the formulas below read as mathematics.
// Each operation rounds to nearest at 160 bits. Construction from double and from MPFR pointers is
// implicit, which lets constants and a test's arguments stand directly in an expression.
class Real {
 public:
  Real(double x = 0) { mpfr_set_d(value_, x, MPFR_RNDN); }
  Real(mpfr_srcptr x) { mpfr_set(value_, x, MPFR_RNDN); }
  Real(const Real& x) : Real(x.get()) {}

  mpfr_srcptr get() const { return value_; }
  double rounded() const { return mpfr_get_d(value_, MPFR_RNDN); }

  // Takes any MPFR function whose destination comes first and whose rounding mode comes last, with
  // however many operands lie between.
  static Real of(auto function, const auto&... x) {
    Real y;
    function(y.value_, x.get()..., MPFR_RNDN);
    return y;
  }

 private:
  mutable Big value_{160};
};

Real operator-(const Real& a) { return Real::of(mpfr_neg, a); }
Real operator+(const Real& a, const Real& b) { return Real::of(mpfr_add, a, b); }
Real operator-(const Real& a, const Real& b) { return Real::of(mpfr_sub, a, b); }
Real operator*(const Real& a, const Real& b) { return Real::of(mpfr_mul, a, b); }
Real operator/(const Real& a, const Real& b) { return Real::of(mpfr_div, a, b); }
Real abs(const Real& a) { return Real::of(mpfr_abs, a); }
Real copy_sign(const Real& a, const Real& b) { return Real::of(mpfr_copysign, a, b); }
Real atan2(const Real& y, const Real& x) { return Real::of(mpfr_atan2, y, x); }

// Beyond this an exponential would leave the range in which results are judged.
Real clamped(const Real& x) {
  // e^5000 is about 10^2171, so even when multiplied by the least subnormal Flt64 a clamped
  // exponential still overflows that format, as the unclamped one would.
  return Real::of(mpfr_max, Real::of(mpfr_min, x, Real(5e3)), Real(-5e3));
}

struct Z {
  Real re, im;
};

Z times_i(const Z& z) { return {-z.im, z.re}; }
Z over_i(const Z& z) { return {z.im, -z.re}; }

// Computes f(iz) / i, which makes sin of sinh, tan of tanh, asinh of asin and atan of atanh. The
// turns only swap parts and flip signs, so they add no error.
template <Z f(const Z&)>
Z turned(const Z& z) {
  return over_i(f(times_i(z)));
}

// Built from z alone; the default initialisers fill in the rest. They read z, so it must stay the
// first member.
struct Factors {
  Z z;
  Real sinh = Real::of(mpfr_sinh, clamped(z.re)), cosh = Real::of(mpfr_cosh, clamped(z.re));
  Real sin = Real::of(mpfr_sin, z.im), cos = Real::of(mpfr_cos, z.im);
};

Z sinh(const Z& z) {
  const Factors f = {z};
  return {f.sinh * f.cos, f.cosh * f.sin};
}

Z cosh(const Z& z) {
  const Factors f = {z};
  return {f.cosh * f.cos, f.sinh * f.sin};
}

Z cos(const Z& z) { return cosh(times_i(z)); }

// The denominator is |cosh z|^2 written as a sum of two squares, so it cannot cancel near a pole,
// where both terms are small.
Z tanh(const Z& z) {
  const Factors f = {z};
  const Real d = f.sinh * f.sinh + f.cos * f.cos;
  return {f.sinh * f.cosh / d, f.sin * f.cos / d};
}

// The larger part comes from a sum of nonnegative terms and the smaller by division. For -3 + 4i,
// large = sqrt((3 + 5) / 2) = 2 and small = 4 / 4 = 1; the negative real part puts them in the
// order 1 + 2i.
Z sqrt(const Z& z) {
  const Real large = Real::of(mpfr_sqrt, (abs(z.re) + Real::of(mpfr_hypot, z.re, z.im)) / 2);
  // Only z = 0 gets here. Returning early avoids 0 / 0 and keeps the sign of a zero imaginary
  // part.
  if (mpfr_zero_p(large.get())) return {large, z.im};
  const Real small = abs(z.im) / (2 * large);
  if (mpfr_signbit(z.re.get())) return {small, copy_sign(large, z.im)};
  return {large, copy_sign(small, z.im)};
}

// Kahan's formulas, from sqrt(1 - z) and sqrt(1 + z).
struct Roots {
  Z z;
  // The sign of z.im, even of a zero, reaches both roots and so selects the side of the branch
  // cut.
  Z p = sqrt({1 - z.re, -z.im}), q = sqrt({1 + z.re, z.im});
  // The imaginary parts of p and q never have the same strict sign, so the two products add in
  // size and do not cancel. The same holds for the real part of p q in asin.
  Real logarithm = Real::of(mpfr_asinh, p.re* q.im - p.im * q.re);
};

Z asin(const Z& z) {
  const Roots r = {z};
  return {atan2(z.re, r.p.re * r.q.re - r.p.im * r.q.im), r.logarithm};
}

// For z = 2 + 0i, p = -i and q = sqrt(3), so the logarithm is asinh(1.732) = 1.317 and the result
// is 0 - 1.317i. From that acosh makes 1.317 + 0i.
Z acos(const Z& z) {
  const Roots r = {z};
  return {2 * atan2(r.p.re, r.q.re), -r.logarithm};
}

// acosh z is i acos z or its negative; the signs are set to give a nonnegative real part and an
// imaginary part on z's side of the cut.
Z acosh(const Z& z) {
  const Z w = acos(z);
  return {abs(w.im), copy_sign(w.re, z.im)};
}

Z atanh(const Z& z) {
  const Real a = abs(z.re);
  // Uses |1 + z|^2 / |1 - z|^2 = 1 + 4a / |1 - z|^2 for a real part a >= 0. For z = 0.5 that is
  // log1p(2 / 0.25) = ln 9 = 2.197, and a quarter of it is 0.549.
  const Real log = Real::of(mpfr_log1p, 4 * a / ((1 - a) * (1 - a) + z.im * z.im));
  return {copy_sign(log / 4, z.re), atan2(2 * z.im, (1 - a) * (1 + a) - z.im * z.im) / 2};
}

Z log(const Z& z) {
  const Real large = Real::of(mpfr_max, abs(z.re), abs(z.im));
  const Real small = Real::of(mpfr_min, abs(z.re), abs(z.im));
  // The 1 must go before the small square is added. For 1 + 2^-100 i, the sum 1 + 2^-200 would
  // round to 1 in 160 bits and the logarithm to 0, whereas log1p receives 2^-200 whole.
  const Real log_norm = large.rounded() > 0.5
                            ? Real::of(mpfr_log1p, (large * large - 1) + small * small)
                            : Real::of(mpfr_log, large * large + small * small);
  return {log_norm / 2, atan2(z.im, z.re)};
}

Z log10(const Z& z) {
  const Real ln10 = Real::of(mpfr_log, Real(10));
  const Z w = log(z);
  return {w.re / ln10, w.im / ln10};
}

void put(Reference::Results y, const Z& z) {
  mpfr_set(y[0], z.re.get(), MPFR_RNDN);
  mpfr_set(y[1], z.im.get(), MPFR_RNDN);
}

template <Z finite(const Z&), int otherwise(mpc_ptr, mpc_srcptr, mpc_rnd_t)>
void reference(Reference::Results y, Reference::Arguments x, mpfr_rnd_t rounding) {
  // Finite arguments take the formula; an infinity or NaN in either part goes to MPC's function.
  if (mpfr_number_p(x[0]) && mpfr_number_p(x[1])) return put(y, finite({x[0], x[1]}));
  Reference(otherwise).compute(y, x, rounding);
}

// z^w = e^(w ln z), split into magnitude and angle. For i^i, ln z = i pi/2, so the magnitude is
// e^(-pi/2) = 0.208 and the angle is 0.
void power(Reference::Results y, Reference::Arguments x, mpfr_rnd_t) {
  const Z l = log({x[0], x[1]});
  const Z w = {x[2], x[3]};
  const Real magnitude = Real::of(mpfr_exp, clamped(w.re * l.re - w.im * l.im));
  const Real angle = w.re * l.im + w.im * l.re;
  put(y, {magnitude * Real::of(mpfr_cos, angle), magnitude * Real::of(mpfr_sin, angle)});
}

// On the unit circle or at any small distance from it, at any angle or very near an axis.
Point near_unit_circle(Random& random, const Precision& p) {
  const double angle = random.coin() ? random.uniform(0, M_PI_2) : random.magnitude(-p.digits, -1);
  // Distances too small to change a double 1 leave the radius at exactly 1, so the circle itself
  // is drawn too.
  const double radius = 1 + random.sign() * random.magnitude(-2 * p.digits, -5);
  Point z = {random.sign() * radius * std::cos(angle), random.sign() * radius * std::sin(angle)};
  if (random.coin()) std::swap(z[0], z[1]);
  return z;
}

// One part is next to a multiple of pi/2.
Point near_zero_or_pole(Random& random, const Precision& p) {
  Point z = {std::round(random.magnitude(0, 34)) * M_PI_2 * random.sign(),
             random.sign() * random.magnitude(-p.digits - 8, 4)};
  // Circular functions have their zeros and poles along the real part and hyperbolic ones along
  // the imaginary part; the swap lets one generator serve both.
  if (random.coin()) std::swap(z[0], z[1]);
  return z;
}

// An exponent that takes the power anywhere in the range, however near 1 the base.
Point power_in_range(Random& random, const Precision& p) {
  Point z = random.coin() ? near_unit_circle(random, p)
                          : Point{random.sign() * random.magnitude(-30, 30), random.uniform(-2, 2)};
  // 0.7 is slightly more than ln 2, so the magnitude can go a little beyond 2^largest_exponent
  // either way.
  const std::complex<double> product = {random.uniform(-0.7, 0.7) * p.largest_exponent,
                                        random.sign() * random.magnitude(-4, 9)};
  // The base is rounded to the tested precision first, because near 1 that rounding can change its
  // logarithm greatly and the power would miss its target.
  const auto w = product / std::log(std::complex(p.round(z[0]), p.round(z[1])));
  return {z[0], z[1], w.real(), w.imag()};
}

// The defaults for every row here; the three functions below start from it and override fields.
Row row(const char* name, Reference reference, PlainLoops plain) {
  return {.name = name,
          .complex = true,
          .family = "complex_elem",
          .reference = reference,
          .plain = plain,
          .everyday = {{-10, 10}},
          .crafted = near_unit_circle,
          .cost = 8,
          .limit = 0.55,
          .flags = [](const Export&) { return Flags::Kept; }};
}

Row periodic(const char* name, Reference reference, PlainLoops plain,
             std::vector<VmStatus> warnings = {}) {
  Row r = row(name, reference, plain);
  r.warnings = warnings;
  r.awkward = {0x1p-5, 0.5, M_PI_4, M_PI_2, 26.166015625, 512, 2048, 0x1p17, 0x1p30};
  r.awkward32 = {89.4159863};
  // The second is the Flt64 nearest to a multiple of pi/2.
  r.awkward64 = {710.47586007394386, 0x1.6ac5b262ca1ffp849};
  r.crafted = near_zero_or_pole;
  return r;
}

Row inverse(const char* name, Reference reference, PlainLoops plain) {
  Row r = row(name, reference, plain);
  r.everyday = {{-3, 3}};
  r.awkward = {0.5, 0.6417, 0.9, 1.25, 1.5};
  return r;
}

// Passes `power` directly, without the dispatch to MPC that `reference` makes for the other rows.
Row general_power(const char* name, PlainLoops plain) {
  Row r = row(name, power, plain);
  r.warnings = {VmWarnOverflow};
  r.everyday = {{-10, 10}, {-10, 10}, {-3, 3}};
  r.crafted = power_in_range;
  r.limit = {};
  return r;
}

// The lambda is variadic so that the same macro fits functions of one argument and the
// two-argument power.
#define PLAIN(Name, function)                                \
  plain_loops<zels##Name##_32fc_A24, zels##Name##_64fc_A53>( \
      [](auto... z) { return function(z...); })

const Rows rows = {
    row("Log10", reference<log10, mpc_log10>, PLAIN(Log10, std::log10)),
    general_power("Pow", PLAIN(Pow, std::pow)),
    general_power("Powx", PLAIN(Powx, std::pow)),
    periodic("Sin", reference<turned<sinh>, mpc_sin>, PLAIN(Sin, std::sin), {VmWarnOverflow}),
    periodic("Cos", reference<cos, mpc_cos>, PLAIN(Cos, std::cos), {VmWarnOverflow}),
    periodic("Tan", reference<turned<tanh>, mpc_tan>, PLAIN(Tan, std::tan)),
    periodic("Sinh", reference<sinh, mpc_sinh>, PLAIN(Sinh, std::sinh), {VmWarnOverflow}),
    periodic("Cosh", reference<cosh, mpc_cosh>, PLAIN(Cosh, std::cosh), {VmWarnOverflow}),
    periodic("Tanh", reference<tanh, mpc_tanh>, PLAIN(Tanh, std::tanh)),
    inverse("Asin", reference<asin, mpc_asin>, PLAIN(Asin, std::asin)),
    inverse("Acos", reference<acos, mpc_acos>, PLAIN(Acos, std::acos)),
    inverse("Atan", reference<turned<atanh>, mpc_atan>, PLAIN(Atan, std::atan)),
    inverse("Asinh", reference<turned<asin>, mpc_asinh>, PLAIN(Asinh, std::asinh)),
    inverse("Acosh", reference<acosh, mpc_acosh>, PLAIN(Acosh, std::acosh)),
    inverse("Atanh", reference<atanh, mpc_atanh>, PLAIN(Atanh, std::atanh)),
};

}  // namespace
}  // namespace zelvm::test
