// Tables of cases: special values, thresholds, statuses, reports and regressions.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/environment.h"
#include "tests/support/exports.h"

namespace zelvm::test {

// An argument or an expected result. A number is rounded to the element type and must come out bit
// for bit, sign of zero included.
struct Value {
  enum Kind { Number, Bits, Accurate, AnyNan, Anything };

  constexpr Value(double x) : number(x) {}
  constexpr Value(Kind which, std::uint64_t bits) : kind(which), pattern(bits) {}

  Kind kind = Number;
  double number = 0;
  std::uint64_t pattern = 0;
};

constexpr Value bits(std::uint64_t pattern) { return {Value::Bits, pattern}; }

inline constexpr double inf = INFINITY;
inline constexpr Value accurate = {Value::Accurate, 0};  // within the export's limit
inline constexpr Value any_nan = {Value::AnyNan, 0};     // as an argument, a positive quiet one
inline constexpr Value anything = {Value::Anything, 0};

// One value, or several in braces, ordered as in a Point.
struct Values {
  Values(double x) : list{Value(x)} {}
  Values(Value x) : list{x} {}
  Values(std::initializer_list<Value> values) : list(values) {}

  std::vector<Value> list;
};

struct Case {
  Values arguments;
  Values results = accurate;  // a single value stands for both of two
  VmStatus status = VmOk;
};

// Tries each case on the exports with these names (see exports_named): alone, in an array full of
// it, and at several places among everyday neighbours. A warning must come with one report of the
// element.
void expect_cases(const std::vector<std::string>& names, const std::vector<Case>& cases,
                  const Mode& mode = to_nearest);

struct Reported {
  int index;
  VmStatus code;

  bool operator==(const Reported&) const = default;
};

// One call on these elements makes just these reports, in this order and under this name.
void expect_reports(const std::vector<std::string>& names, const std::vector<Values>& elements,
                    const std::vector<Reported>& expected, const std::string& report_name);

}  // namespace zelvm::test
