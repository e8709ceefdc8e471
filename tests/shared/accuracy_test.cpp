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

// The worst error that a search found for a proven bound comes again from its whole call, and stays
// within the bound.
TEST(Exceptions, WorstFoundComesAgain) {
  for (const Exception& exception : exceptions()) {
    for (const WorstFound& worst : exception.worst_found) {
      const auto named = exports_named(worst.export_name);
      ASSERT_EQ(named.size(), 1u) << worst.export_name;
      ASSERT_LT(worst.at, worst.call.size()) << worst.export_name;
      const Export& e = *named.front();
      const Entry& entry = entry_of(e);
      Batch batch(e.shape, worst.call);
      {
        const InMode in(to_nearest);
        batch.call(e.call);
      }
      const Point& point = worst.call[worst.at];
      const int last = e.shape.results() - 1;
      const Judge judge(e);
      Verdict v = judge(point, {batch.result(worst.at, 0), batch.result(worst.at, last)},
                        exact_results(entry, point));
      v.error = refined_error(entry, e, v);
      // The figures are written with six decimals, and measured to many more.
      EXPECT_NEAR(v.error, worst.error, 0x1p-16) << judge.describe(v);
      EXPECT_TRUE(v.passes()) << judge.describe(v);
    }
  }
}

}  // namespace
}  // namespace zelvm::test
