/*
 * Collects rows from static Rows objects, then joins them to the export table on the first call of
 * catalogue(), whose list entry_of searches. Rows must be added before that call, because the list
 * is built once. The Reference constructors wrap the MPFR and MPC signatures into one callable, so
 * that real and complex functions work on the same arrays of parts.
 */
#include "tests/support/catalogue.h"

#include <algorithm>
#include <deque>
#include <stdexcept>

namespace zelvm::test {
namespace {

// A local static, because Rows objects in other translation units may be constructed before this
// one's globals. Adding at the end of a deque keeps references to earlier rows valid, and
// Entry::row points at them.
std::deque<Row>& rows() {
  static std::deque<Row> all;
  return all;
}

class BigComplex {
 public:
  explicit BigComplex(mpfr_prec_t bits) { mpc_init2(value_, bits); }
  explicit BigComplex(Reference::Arguments parts) : BigComplex(mpfr_get_prec(parts[0])) {
    mpc_set_fr_fr(value_, parts[0], parts[1], MPC_RNDNN);
  }
  ~BigComplex() { mpc_clear(value_); }
  BigComplex(const BigComplex&) = delete;
  operator mpc_ptr() { return value_; }

 private:
  mpc_t value_;
};

// Works at the precision of y[0] and rounds to nearest, whatever mode the reference was given.
template <class F>
void complex_result(Reference::Results y, F compute) {
  BigComplex result(mpfr_get_prec(y[0]));
  compute(result);
  mpc_real(y[0], result, MPFR_RNDN);
  mpc_imag(y[1], result, MPFR_RNDN);
}

}  // namespace

Reference::Reference(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t))
    : compute([f](Results y, Arguments x, mpfr_rnd_t mode) { f(y[0], x[0], mode); }) {}

Reference::Reference(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t))
    : compute([f](Results y, Arguments x, mpfr_rnd_t mode) { f(y[0], x[0], x[1], mode); }) {}

Reference::Reference(int (*f)(mpfr_ptr, mpfr_ptr, mpfr_srcptr, mpfr_rnd_t))
    : compute([f](Results y, Arguments x, mpfr_rnd_t mode) { f(y[0], y[1], x[0], mode); }) {}

Reference::Reference(int (*f)(mpc_ptr, mpc_srcptr, mpc_rnd_t))
    : compute([f](Results y, Arguments x, mpfr_rnd_t) {
        complex_result(y, [&](mpc_ptr w) { f(w, BigComplex(x), MPC_RNDNN); });
      }) {}

Reference::Reference(int (*f)(mpc_ptr, mpc_srcptr, mpc_srcptr, mpc_rnd_t))
    : compute([f](Results y, Arguments x, mpfr_rnd_t) {
        // The parts come as re, im, re, im, so the second operand starts at x + 2.
        complex_result(y, [&](mpc_ptr w) { f(w, BigComplex(x), BigComplex(x + 2), MPC_RNDNN); });
      }) {}

Reference::Reference(int (*f)(mpfr_ptr, mpc_srcptr, mpfr_rnd_t))
    : compute([f](Results y, Arguments x, mpfr_rnd_t mode) { f(y[0], BigComplex(x), mode); }) {}

Rows::Rows(std::initializer_list<Row> more) { rows().insert(rows().end(), more); }

const std::vector<Entry>& catalogue() {
  static const std::vector<Entry> all = [] {
    std::vector<Entry> entries;
    for (const Export& e : all_exports()) {
      const std::string name = e.function + "_" + e.type;
      // Only the last entry is compared, so the classes of one function and type must be adjacent
      // in the export table.
      if (!entries.empty() && entries.back().name == name) continue;
      const auto row = std::ranges::find_if(rows(), [&](const Row& r) {
        return r.name == e.function && r.complex == e.type.ends_with('c');
      });
      if (row == rows().end()) throw std::logic_error(name + " has no row in the catalogue");
      entries.push_back({name, &*row, e.shape, exports_named(name)});
    }
    return entries;
  }();
  return all;
}

const Entry& entry_of(const Export& e) {
  return *std::ranges::find(catalogue(), e.function + "_" + e.type, &Entry::name);
}

}  // namespace zelvm::test
