// The catalogue has a row for each function, covering both precisions and all classes. The shared
// tests, the accuracy report and the benchmark all run from it. The rows are in tests/catalogue/.
#pragma once

#include <mpc.h>
#include <mpfr.h>

#include <functional>
#include <optional>

#include "tests/support/exports.h"
#include "tests/support/random.h"

namespace zelvm::test {

// Computes the results `y` of the arguments `x`, both ordered as in a Point; a NaN outside the
// domain. Made from a function of MPFR or MPC, or from anything with such a signature.
struct Reference {
  using Results = const mpfr_ptr*;
  using Arguments = const mpfr_srcptr*;

  Reference(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t));
  Reference(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t));
  Reference(int (*f)(mpfr_ptr, mpfr_ptr, mpfr_srcptr, mpfr_rnd_t));
  Reference(int (*f)(mpc_ptr, mpc_srcptr, mpc_rnd_t));
  Reference(int (*f)(mpc_ptr, mpc_srcptr, mpc_srcptr, mpc_rnd_t));
  Reference(int (*f)(mpfr_ptr, mpc_srcptr, mpfr_rnd_t));
  Reference(void (*f)(Results y, Arguments x, mpfr_rnd_t)) : compute(f) {}

  std::function<void(Results y, Arguments x, mpfr_rnd_t)> compute;
};

// An MPFR number that frees itself.
class Big {
 public:
  explicit Big(mpfr_prec_t bits) { mpfr_init2(value_, bits); }
  ~Big() { mpfr_clear(value_); }
  Big(const Big&) = delete;
  operator mpfr_ptr() { return value_; }
  mpfr_ptr operator->() { return value_; }  // for MPFR's macros

 private:
  mpfr_t value_;
};

// What a user would write without the library: see plain_loop.h.
struct PlainLoops {
  Loop binary32 = nullptr;
  Loop binary64 = nullptr;
};

struct Range {
  double low, high;
};

// What becomes of the SSE flags that a caller with all exceptions masked had raised.
enum class Flags {
  Cleared,   // all but inexact
  Restored,  // and the kernel's own are dropped
  Kept,      // and the kernel's own are added
};

struct Row {
  std::string name;
  bool complex = false;  // the row is for the types 32fc and 64fc
  std::string family;
  Reference reference;
  PlainLoops plain = {};
  std::vector<VmStatus> warnings = {};

  // A range for each argument; the last serves any further ones.
  std::vector<Range> everyday;
  // Thresholds, zeros and poles. Both signs and both sides of each are tried, in every argument.
  std::vector<double> awkward = {};
  std::vector<double> awkward32 = {};
  std::vector<double> awkward64 = {};
  // Draws hard arguments that the other samples would never hit.
  Point (*crafted)(Random&, const Precision&) = nullptr;
  // Divides the number of samples, where the reference is slow.
  int cost = 1;

  // In ulps, where it is less than the class promises.
  std::optional<double> limit = {};
  // The reference itself depends on the rounding mode.
  bool follows_mode = false;
  // By the export's name, where they are not cleared.
  Flags (*flags)(const Export&) = nullptr;
  // The results in extended precision, to some 2^-11 ulp of double: the dense search screens its
  // many arguments with them, and the reference measures only the worst.
  std::array<long double, 2> (*extended)(const Point& x) = nullptr;
};

// The row, with results in extended precision.
inline Row with_extended(Row row, std::array<long double, 2> (*extended)(const Point& x)) {
  row.extended = extended;
  return row;
}

// Adds rows to the catalogue when the program starts.
struct Rows {
  Rows(std::initializer_list<Row> rows);
};

// A row in one precision, and the exports that it covers.
struct Entry {
  std::string name;  // "Exp_64f"
  const Row* row;
  Shape shape;
  std::vector<const Export*> exports;
};

// In the order of the accuracy map. Throws if an export has no row.
const std::vector<Entry>& catalogue();
const Entry& entry_of(const Export& e);

// A published departure from the promised accuracy. They are all in tests/catalogue/exceptions.cpp.
// The worst error that a search found for an export: the whole call, so that the elements that
// share a division with the one that errs are there too.
struct WorstFound {
  std::string export_name;  // one export, as "Tan_64f_A53"
  std::vector<Point> call;  // the elements of the array; for Powx the exponent is y of each
  std::size_t at = 0;       // the element with the error
  double error = 0;         // in the unit of the limit, as MPFR measures it
};

struct Exception {
  std::vector<std::string> exports;  // as for exports_named
  std::string text;
  // The arguments that it concerns, if not all.
  bool (*where)(const Point&, const Precision&) = nullptr;

  // In place of the class's limit, in the same unit; infinite where nothing is promised.
  std::optional<double> limit = {};
  // A factor on the limit.
  double (*growth)(const Point&, const Precision&) = nullptr;
  // The error of each part is measured against the magnitude of the complex result.
  bool of_magnitude = false;
  // A result within its limit of the largest number may be infinite.
  bool early_overflow = false;
  bool any_zero_sign = false;

  // Each draws an argument where the error is made. The accuracy report tries very many of them,
  // with samples of the whole domain, and measures the worst again where the exception holds.
  std::vector<Point (*)(Random&, const Precision&)> search = {};
  // The neighbours in an array change the error, so that they are searched as well.
  bool neighbours_matter = false;

  // Where the limit is a bound that tools/bounds proves, the worst that searches found below it.
  std::vector<WorstFound> worst_found = {};
};

const std::vector<Exception>& exceptions();

}  // namespace zelvm::test
