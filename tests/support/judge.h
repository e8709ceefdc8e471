// Measures errors against the reference, and holds them against the promised limits.
#pragma once

#include "tests/support/catalogue.h"
#include "tests/support/environment.h"

namespace zelvm::test {

// True results, to 64 bits: that resolves 2^-11 ulp in double precision.
using Exact = std::array<long double, 2>;

Exact exact_results(const Entry& entry, const Point& point, const Mode& mode = to_nearest);

// An error in the export's own unit: ulps, or for enhanced performance a relative error.
struct Verdict {
  double error = 0;
  double limit = 0;
  Point point = {};
  std::array<double, 2> got = {};
  Exact exact = {};

  bool passes() const { return error <= limit; }
  // How much of its limit the error takes.
  double share() const { return error == 0 ? 0 : error / limit; }
  void keep_worse(const Verdict& other) {
    if (other.share() > share()) *this = other;
  }
};

class Judge {
 public:
  explicit Judge(const Export& judged, const Mode& mode = to_nearest);

  // The limit where no exception applies.
  double class_limit() const;

  Verdict operator()(const Point& point, const std::array<double, 2>& got,
                     const Exact& exact) const;

  // The worst over the points, each tried among its like, among unlike ones, and in a short array.
  Verdict worst(const std::vector<Point>& points, const std::vector<Exact>& exact) const;

  std::string describe(const Verdict& verdict) const;

 private:
  struct Terms;

  Terms terms_at(const Point& point) const;
  double error_of(double got, long double exact, long double size, const Terms& terms) const;
  bool is_flushed(const Point& point, const Exact& exact) const;

  const Export& export_;
  const Row& row_;
  Mode mode_;
  std::vector<const Exception*> exceptions_;
};

// A single real result of double precision, outside enhanced performance, can be measured against
// MPFR at 160 bits, which refined_error does.
bool can_refine(const Entry& entry, const Export& e);

// The error of the verdict again, against a reference of 160 bits, where that can be done.
double refined_error(const Entry& entry, const Export& e, const Verdict& v);

}  // namespace zelvm::test
