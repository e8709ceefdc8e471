/*
 * Runs exports over tables of arguments and compares results, status and reports with what the
 * tables ask for. expect_cases tries each case at several places in a batch through
 * expect_case_at, which has fault_in_results describe wrong results. expect_reports makes one
 * batch of all elements and looks only at the reports and the status. Both turn names into exports
 * with resolve.
 */
#include "tests/support/cases.h"

#include <sstream>

#include "tests/support/judge.h"
#include "tests/support/reports.h"
#include "tests/support/samples.h"

namespace zelvm::test {

std::ostream& operator<<(std::ostream& out, const Reported& r) {
  return out << "status " << r.code << " at " << r.index;
}

namespace {

// An unknown name counts as a failure; otherwise a misspelt one would test nothing and pass.
std::vector<const Export*> resolve(const std::vector<std::string>& names) {
  std::vector<const Export*> all;
  for (const std::string& name : names) {
    const auto found = exports_named(name);
    EXPECT_FALSE(found.empty()) << "no export is called " << name;
    all.insert(all.end(), found.begin(), found.end());
  }
  return all;
}

std::uint64_t pattern_of(const Value& v, const Precision& p) {
  // A given pattern skips the conversion from double, which could quiet a signalling NaN or change
  // its payload.
  if (v.kind == Value::Bits) return v.pattern;
  return p.bits_of(v.kind == Value::AnyNan ? NAN : v.number);
}

Point place(Batch& batch, int i, const Values& arguments, const Shape& shape) {
  EXPECT_EQ(std::ssize(arguments.list), shape.arguments());
  Point point = {};
  for (int k = 0; k < shape.arguments(); ++k) {
    const std::uint64_t pattern = pattern_of(arguments.list.at(k), shape.precision);
    batch.set_bits(i, k, pattern);
    // The point is read back from the stored pattern, so the judge sees the argument after
    // rounding to the export's precision: 0.1 becomes 0.100000001490116 in single.
    point[k] = shape.precision.from_bits(pattern);
  }
  return point;
}

// Gives what is wrong with element i, or an empty text.
std::string fault_in_results(const Export& e, const Case& c, const Mode& mode, const Point& point,
                             const Batch& batch, int i) {
  const Precision& p = e.shape.precision;
  std::ostringstream fault;
  fault.precision(17);
  for (int k = 0; k < e.shape.results(); ++k) {
    // A list shorter than the results is reused from its start, so one listed value serves both
    // results. Plain numbers are compared by pattern, and -0.0 does not pass for 0.0.
    const Value& want = c.results.list[k % c.results.list.size()];
    const double got = batch.result(i, k);
    if (want.kind == Value::Accurate) {
      const Entry& entry = entry_of(e);
      const Exact exact = exact_results(entry, point, entry.row->follows_mode ? mode : to_nearest);
      // The other result is filled in with the rounded exact value, so that a fault found here
      // belongs to result k.
      std::array parts = {p.round(static_cast<double>(exact[0])),
                          p.round(static_cast<double>(exact[1]))};
      parts[k] = got;
      const Judge judge(e, mode);
      if (const Verdict v = judge(point, parts, exact); !v.passes()) fault << judge.describe(v);
    } else if (want.kind == Value::AnyNan) {
      if (!std::isnan(got)) fault << "result " << k << " is " << got << ", not a NaN. ";
    } else if (want.kind != Value::Anything && batch.result_bits(i, k) != pattern_of(want, p)) {
      fault << "result " << k << " is " << got << std::hex << " (0x" << batch.result_bits(i, k)
            << "), not 0x" << pattern_of(want, p) << std::dec << ". ";
    }
  }
  return fault.str();
}

// `at` is the place of the case among `count` elements; the others are everyday ones or its copies.
bool expect_case_at(const Export& e, const Case& c, const Mode& mode, int count, int at,
                    bool copies) {
  Random random(count + at);
  Batch batch(e.shape, everyday_points(entry_of(e), count, random));
  Point point = {};
  for (int i = 0; i < count; ++i) {
    if (copies || i == at) point = place(batch, i, c.arguments, e.shape);
  }
  // A scalar operand is read from the front of its array, so the case's value is moved there from
  // place `at`, and the neighbours are computed with it too.
  if (e.shape.scalar_operand) {
    std::memmove(&batch.src[1][0], &batch.src[1][at * e.shape.operand_size()],
                 e.shape.operand_size());
  }

  Recording recording;
  VmStatus status;
  {
    const InMode in(mode);
    status = batch.call(e.call);
  }
  std::string fault = fault_in_results(e, c, mode, point, batch, at);

  std::vector<VmStatus> codes;
  for (const Report& report : recording.reports) {
    if (report.index == at) codes.push_back(report.code);
  }
  // A case with VmOk wants no report at its element, any other status exactly one with that code.
  // The call's own status is checked only among copies, since other neighbours could bring a
  // status of their own.
  if (codes != std::vector(c.status == VmOk ? 0 : 1, c.status) || (copies && status != c.status)) {
    fault += "Status " + std::to_string(status) + " with reports " + testing::PrintToString(codes) +
             ", not " + std::to_string(c.status) + ".";
  }
  if (fault.empty()) return true;
  ADD_FAILURE() << e.name << "(" << describe(point, e.shape) << "), " << mode.name << ", element "
                << at << " of " << count << (copies ? " copies: " : ": ") << fault;
  return false;
}

}  // namespace

void expect_cases(const std::vector<std::string>& names, const std::vector<Case>& cases,
                  const Mode& mode) {
  constexpr struct {
    int count, at;
    bool copies;
  } places[] = {{1, 0, true}, {35, 2, true}, {35, 0, false}, {35, 23, false}, {35, 33, false}};

  for (const Export* e : resolve(names)) {
    for (const Case& c : cases) {
      for (const auto& [count, at, copies] : places) {
        // One failing place is enough for a case; the next case still runs.
        if (!expect_case_at(*e, c, mode, count, at, copies)) break;
      }
    }
  }
}

void expect_reports(const std::vector<std::string>& names, const std::vector<Values>& elements,
                    const std::vector<Reported>& expected, const std::string& report_name) {
  for (const Export* e : resolve(names)) {
    SCOPED_TRACE(e->name);
    Batch batch(e->shape, elements.size());
    for (int i = 0; i < std::ssize(elements); ++i) place(batch, i, elements[i], e->shape);

    Recording recording;
    // The call returns the code of the last report, so `expected` must list the reports in the
    // order they are made.
    EXPECT_EQ(batch.call(e->call), expected.empty() ? VmOk : expected.back().code);
    std::vector<Reported> made;
    for (const Report& report : recording.reports) {
      made.push_back({report.index, report.code});
      EXPECT_EQ(report.name, report_name);
    }
    EXPECT_EQ(made, expected);
  }
}

}  // namespace zelvm::test
