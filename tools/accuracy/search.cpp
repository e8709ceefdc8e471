/*
 * Measures how far each export strays from a reference and keeps the worst verdict with its
 * argument. Sampling judges drawn points and then closes in on the worst of them; the sweep walks
 * every single-precision bit pattern, screening against a double-precision result and calling the
 * judge only where that screen finds something worse. Both cut their work into numbered tasks,
 * which run_tasks spreads over the cores and merges into the findings. Verdicts and findings are
 * matched by index, so everything follows the order of `entry.exports`.
 */
#include "tools/accuracy/search.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>
#include <thread>

#include "tests/support/samples.h"

namespace zelvm::test {
namespace {

// Each task gives a verdict for each export, and `findings` keep the worst.
void run_tasks(const std::string& label, int tasks, Findings& findings,
               const std::function<std::vector<Verdict>(int)>& task) {
  const bool terminal = isatty(STDERR_FILENO) != 0;
  // One slot for each task, made before the threads start, so that they can write their results
  // without a lock.
  std::vector<std::vector<Verdict>> verdicts(tasks);
  std::atomic<int> next = 0;
  {
    // The inner block matters: leaving it destroys the jthreads, which joins them, so the verdicts
    // are complete before they are merged. hardware_concurrency may return 0, hence at least one
    // thread.
    std::vector<std::jthread> threads(std::max(1U, std::thread::hardware_concurrency()));
    for (std::jthread& thread : threads) {
      thread = std::jthread([&] {
        for (int k = next++; k < tasks; k = next++) {
          if (terminal) std::fprintf(stderr, "%s %d%%\r", label.c_str(), 100 * k / tasks);
          verdicts[k] = task(k);
        }
      });
    }
  }
  if (terminal) std::fputs("\033[K", stderr);
  // Merged in the order of the tasks, not in that of their finishing, so the number of threads
  // does not change the outcome.
  for (const auto& of_task : verdicts) {
    for (std::size_t e = 0; e < findings.size(); ++e) findings[e].worst.keep_worse(of_task[e]);
  }
}

std::vector<Exact> exact_at(const Entry& entry, const std::vector<Point>& points,
                            const Mode& mode) {
  std::vector<Exact> exact;
  for (const Point& point : points) {
    // The exact results follow the rounding mode only for rows marked so; the others are held to
    // rounding to nearest even when the kernel runs under another mode.
    exact.push_back(exact_results(entry, point, entry.row->follows_mode ? mode : to_nearest));
  }
  return exact;
}

// An error in ulps or relative, as the class has it, quickly. It is a NaN, or errs upward, wherever
// the judge has to look closer.
double rough_error(float got, double wide, bool relative) {
  // A NaN on one side only passes through to the result, and a zero of the wrong sign is made a
  // NaN, so that the caller's comparison fails and the judge decides.
  if (std::isnan(got) && std::isnan(wide)) return 0;
  if (std::isinf(got) && got == static_cast<float>(wide)) return 0;
  if (got == 0 && std::signbit(got) != std::signbit(wide)) return NAN;
  const double size = std::max(std::abs(wide), 0x1p-126);
  // Clearing the 52 fraction bits leaves the power of two at or below the size: 1.5 becomes 1,
  // whose ulp in single precision is 2^-23, so a result off by 2^-24 counts as 0.5. The floor of
  // 2^-126 above is the least normal number.
  const auto binade = std::bit_cast<double>(std::bit_cast<std::uint64_t>(size) >> 52 << 52);
  return std::abs(got - wide) / (relative ? size : binade * 0x1p-23);
}

// The C library's function where there is one, since it shares no fault with the kernels.
Loop wide_reference(const Entry& entry) {
  if (entry.row->plain.binary64 != nullptr) return entry.row->plain.binary64;
  return exports_named(entry.row->name + "_64f").front()->call;
}

// `length` must be a multiple of the chunk, as whole chunks are run: a stretch of 2^22 takes 4096
// of them.
std::vector<Verdict> sweep_stretch(const Entry& entry, std::uint32_t first, std::uint32_t length) {
  constexpr int chunk = 1024;
  const Loop reference = wide_reference(entry);
  const int results = entry.shape.results();
  std::vector<Judge> judges;
  for (const Export* e : entry.exports) judges.emplace_back(*e);
  std::vector<Verdict> worst(judges.size());

  float x[chunk], y[2][chunk] = {};
  double wide_x[chunk], wide_y[2][chunk] = {};
  for (std::uint32_t done = 0; done < length; done += chunk) {
    for (int i = 0; i < chunk; ++i) wide_x[i] = x[i] = std::bit_cast<float>(first + done + i);
    reference(wide_x, nullptr, wide_y[0], wide_y[1], chunk);
    for (std::size_t e = 0; e < judges.size(); ++e) {
      entry.exports[e]->call(x, nullptr, y[0], y[1], chunk);
      const bool relative = entry.exports[e]->accuracy == EP;
      for (int k = 0; k < results; ++k) {
        for (int i = 0; i < chunk; ++i) {
          // Written so that a NaN does not skip: its comparison is false and the judge is asked.
          // Once a large error is known, nearly all arguments end here, which makes trying 2^32 of
          // them affordable.
          if (rough_error(y[k][i], wide_y[k][i], relative) <= worst[e].error) continue;
          const Verdict v = judges[e]({x[i]}, {y[0][i], y[1][i]}, {wide_y[0][i], wide_y[1][i]});
          if (v.error > worst[e].error) worst[e] = v;
        }
      }
    }
  }
  for (std::size_t e = 0; e < judges.size(); ++e) {
    Verdict& v = worst[e];
    // The verdict so far rests on the double-precision result, so the kept point and output are
    // judged again by the exact reference. An error of zero means no point was kept.
    if (v.error != 0) v = judges[e](v.point, v.got, exact_results(entry, v.point));
  }
  return worst;
}

}  // namespace

std::vector<Point> points_around(const Point& centre, const Shape& shape, int runs,
                                 Random& random) {
  std::vector<Point> points;
  for (int run = 0; run < runs; ++run) {
    // Each run draws its own scale, so some stay close to the centre and others reach far: a scale
    // of 10 keeps every step within 1024 ulps.
    const int scale = random.integer(2, shape.precision.digits - 4);
    const std::size_t first = points.size();
    for (int i = 0; i < run_length; ++i) {
      Point point = centre;
      for (int k = 0; k < shape.arguments(); ++k) {
        const auto ulps = static_cast<std::int64_t>(std::ldexp(random.uniform(-1, 1), scale));
        // Where the second operand is a scalar, a run shares one value of it: the first point
        // draws it and the rest copy it. Components that are zero in the centre stay zero.
        const bool constant = shape.scalar_operand && k >= shape.operand_parts && i > 0;
        if (centre[k] != 0)
          point[k] = constant ? points[first][k] : shape.precision.step(centre[k], ulps);
      }
      points.push_back(point);
    }
  }
  return points;
}

Findings search_by_sampling(const Entry& entry, int samples, const Mode& mode) {
  constexpr int per_task = 8192;
  constexpr int closing_rounds = 4;
  // Costly references get fewer points: a cost of 4 leaves 2048 for a task. The number of tasks
  // depends on `samples` alone, 8 for 65536, and is at least one, so a small request still runs a
  // full task.
  const int count = per_task / entry.row->cost;

  Findings findings;
  for (const Export* e : entry.exports) findings.push_back({e});
  run_tasks(entry.name + ", sampling", std::max(1, samples / per_task), findings, [&](int task) {
    // Seeded by the task's number, so a run can be repeated with the same points whatever thread
    // takes the task.
    Random random(1000003 * (task + 1ULL));
    const std::vector<Point> points = sample_points(entry, count, random);
    const std::vector<Exact> exact = exact_at(entry, points, mode);
    std::vector<Verdict> verdicts;
    for (const Export* e : entry.exports) {
      const Judge judge(*e, mode);
      Verdict worst = judge.worst(points, exact);
      // Each round centres on the worst found so far, so the search can climb from point to point.
      // Without an error there is nothing to centre on.
      for (int round = 0; round < closing_rounds && worst.error != 0; ++round) {
        const auto near =
            points_around(worst.point, entry.shape, count / 8 / run_length + 1, random);
        worst.keep_worse(judge.worst(near, exact_at(entry, near, mode)));
      }
      verdicts.push_back(worst);
    }
    return verdicts;
  });
  return findings;
}

bool can_sweep(const Entry& entry) {
  return !entry.row->complex && entry.shape.precision.is_single() && entry.shape.arguments() == 1;
}

void sweep(const Entry& entry, Findings& findings) {
  constexpr int stretch_bits = 22;
  // 1024 tasks of 2^22 patterns make up all 2^32. The task number is taken as unsigned, because
  // 1023 << 22 would overflow an int. The results join those of the sampling, which tried other
  // neighbours.
  run_tasks(
      entry.name + ", all arguments", 1 << (32 - stretch_bits), findings,
      [&](std::uint32_t k) { return sweep_stretch(entry, k << stretch_bits, 1U << stretch_bits); });
  for (Finding& finding : findings) finding.exhaustive = true;
}

}  // namespace zelvm::test
