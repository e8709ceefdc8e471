// Every export keeps its limit, by default and under the caller's other modes.
#include "tests/shared/shared_test.h"
#include "tests/support/judge.h"
#include "tests/support/samples.h"

namespace zelvm::test {
namespace {

void expect_limits(const Entry& entry, int samples, std::initializer_list<Mode> modes) {
  Random random(samples);
  const std::vector<Point> points = sample_points(entry, samples / entry.row->cost, random);
  std::vector<Exact> exact;
  for (const Mode& mode : modes) {
    if (exact.empty() || entry.row->follows_mode) {
      const Mode& reference_mode = entry.row->follows_mode ? mode : to_nearest;
      exact.clear();
      for (const Point& point : points)
        exact.push_back(exact_results(entry, point, reference_mode));
    }
    for (const Export* e : entry.exports) {
      const Judge judge(*e, mode);
      const Verdict worst = judge.worst(points, exact);
      EXPECT_TRUE(worst.passes()) << judge.describe(worst);
    }
  }
}

const SharedTest accuracy("Accuracy", [](const Entry& entry) {
  expect_limits(entry, ZELVM_SAMPLES, {to_nearest});
});

const SharedTest modes("Modes", [](const Entry& entry) {
  expect_limits(entry, ZELVM_SAMPLES / 4, {upward, downward, toward_zero, flushing});
});

TEST(Exceptions, NameExportsThatExist) {
  for (const Exception& exception : exceptions()) {
    for (const std::string& name : exception.exports)
      EXPECT_FALSE(exports_named(name).empty()) << name;
  }
}

}  // namespace
}  // namespace zelvm::test
