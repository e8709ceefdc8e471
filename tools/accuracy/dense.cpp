// The dense search of the exceptions' regions. Screening in extended precision costs a small
// fraction of the reference, so that billions of arguments can be tried, and only the worst few are
// measured by MPFR: a bound published for all arguments must hold for far more than a sample.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "tests/support/samples.h"
#include "tools/accuracy/search.h"

namespace zelvm::test {
namespace {

// The largest block of any kernel. A group of this many, aligned as in the array, computes as it did
// there.
constexpr int group = 8;

// An argument with the neighbours that it was computed among.
struct Candidate {
  double rank = 0;  // the share of the limit, or where an exception holds the error
  std::array<Point, group> points = {};
  int place = 0;
};

// The best few, by their rank.
class Shortlist {
 public:
  explicit Shortlist(std::size_t size) : size_(size) {}

  double floor() const { return list_.size() < size_ ? 0 : list_.back().rank; }

  void offer(const Candidate& c) {
    if (c.rank <= floor()) return;
    list_.insert(std::ranges::upper_bound(list_, c.rank, std::greater<>(), &Candidate::rank), c);
    if (list_.size() > size_) list_.pop_back();
  }

  void merge(const Shortlist& other) {
    for (const Candidate& c : other.list_) offer(c);
  }

  const std::vector<Candidate>& list() const { return list_; }

 private:
  std::size_t size_;
  std::vector<Candidate> list_;
};

// The worst by share of the limit, and the worst by error where an exception raises the limit: the
// bound that the exception publishes.
struct Shortlists {
  Shortlist overall;
  Shortlist raised;

  void merge(const Shortlists& other) {
    overall.merge(other.overall);
    raised.merge(other.raised);
  }
};

std::vector<const Exception*> searched_exceptions(const Export& e) {
  std::vector<const Exception*> found;
  for (const Exception& exception : exceptions()) {
    for (const std::string& name : exception.exports) {
      if (!exception.search.empty() && std::ranges::count(exports_named(name), &e) != 0) {
        found.push_back(&exception);
      }
    }
  }
  return found;
}

// A run of like arguments from one of the exception's draws. A scalar operand stays as the run's
// first draw has it, and the other arguments stay near that draw's.
void add_run(const Exception& exception, const Shape& shape, Random& random,
             std::vector<Point>& points) {
  const auto draw = exception.search[random.integer(0, exception.search.size() - 1)];
  const Point first = draw(random, shape.precision);
  for (int i = 0; i < run_length; ++i) {
    Point point = i == 0 || !shape.scalar_operand ? draw(random, shape.precision) : first;
    if (i != 0 && shape.scalar_operand) {
      for (int k = 0; k < shape.operand_parts; ++k) {
        const int scale = random.integer(0, shape.precision.digits - 8);
        point[k] = shape.precision.step(
            first[k], static_cast<std::int64_t>(std::ldexp(random.uniform(-1, 1), scale)));
      }
    }
    points.push_back(point);
  }
}

// Screens the points as one array, and offers each to the shortlists.
void screen(const Entry& entry, const Export& e, const Judge& judge,
            const std::vector<Point>& points, Shortlists& lists) {
  Batch batch(e.shape, points);
  {
    const InMode in(to_nearest);
    batch.run(e.call);
  }
  const int last = e.shape.results() - 1;
  const double class_limit = judge.class_limit();
  const bool refine = can_refine(entry, e);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const std::array got = {batch.result(i, 0), batch.result(i, last)};
    Verdict v;
    if (entry.row->extended != nullptr) v = judge(points[i], got, entry.row->extended(points[i]));
    // Where the extended result is no number or no guide, the reference decides.
    if (!std::isfinite(v.share())) v = judge(points[i], got, exact_results(entry, points[i]));
    const bool raised = v.limit > class_limit && std::isfinite(v.limit);
    // Near the floor of a list the extended result is too coarse to rank by; a few are measured.
    constexpr double coarse = 0x1p-10;
    if (refine && (v.error > lists.overall.floor() * v.limit - coarse ||
                   (raised && v.error > lists.raised.floor() - coarse))) {
      v.error = refined_error(entry, e, v);
    }
    if (v.share() <= lists.overall.floor() && (!raised || v.error <= lists.raised.floor())) {
      continue;
    }
    Candidate c = {v.share(), {}, static_cast<int>(i % group)};
    const std::size_t start = i - i % group;
    for (int k = 0; k < group; ++k) {
      c.points[k] = start + k < points.size() ? points[start + k] : points[i];
    }
    lists.overall.offer(c);
    if (raised) {
      c.rank = v.error;
      lists.raised.offer(c);
    }
  }
}

// The candidate's group called again, and measured by the reference.
Verdict confirm(const Entry& entry, const Export& e, const Judge& judge, const Candidate& c) {
  Batch batch(e.shape, std::vector<Point>(c.points.begin(), c.points.end()));
  {
    const InMode in(to_nearest);
    batch.run(e.call);
  }
  const Point& point = c.points[c.place];
  const int last = e.shape.results() - 1;
  return judge(point, {batch.result(c.place, 0), batch.result(c.place, last)},
               exact_results(entry, point));
}

// On all cores, `tasks` times: make points, and screen them.
Shortlists screen_tasks(const Entry& entry, const Export& e, std::uint64_t tasks,
                        const std::function<std::vector<Point>(std::uint64_t, Random&)>& make) {
  constexpr std::size_t kept = 256;
  const Judge judge(e);
  Shortlists all = {Shortlist(kept), Shortlist(kept)};
  std::mutex merging;
  std::atomic<std::uint64_t> next = 0;
  {
    std::vector<std::jthread> threads(std::max(1U, std::thread::hardware_concurrency()));
    for (std::jthread& thread : threads) {
      thread = std::jthread([&] {
        Shortlists own = {Shortlist(kept), Shortlist(kept)};
        for (std::uint64_t task = next++; task < tasks; task = next++) {
          Random random(0x9E3779B97F4A7C15ULL * (task + 1));
          std::vector<Point> points = make(task, random);
          // The arrays hold the arguments in the export's own precision, and so must the reference.
          for (Point& point : points) {
            for (double& x : point) x = e.shape.precision.round(x);
          }
          screen(entry, e, judge, points, own);
        }
        const std::lock_guard lock(merging);
        all.merge(own);
      });
    }
  }
  return all;
}

}  // namespace

bool can_search_densely(const Export& e) { return !searched_exceptions(e).empty(); }

Searched search_densely(const Entry& entry, const Export& e, std::uint64_t count) {
  constexpr int per_task = 1 << 14;
  constexpr int confirmed = 256;
  constexpr int centres = 4;
  const std::vector<const Exception*> searched = searched_exceptions(e);
  const Judge judge(e);
  const double class_limit = judge.class_limit();

  // The exceptions' own draws, and a fifth of the row's samples for the rest of the domain.
  const std::uint64_t tasks = std::max<std::uint64_t>(1, count / per_task);
  const Shortlists found = screen_tasks(entry, e, tasks, [&](std::uint64_t task, Random& random) {
    std::vector<Point> points;
    if (task % 5 == 4) {
      points = sample_points(entry, per_task / 5, random);
    } else {
      while (points.size() < per_task) {
        add_run(*searched[task % searched.size()], e.shape, random, points);
      }
    }
    return points;
  });

  // The best few of each list measured by the reference, and kept, in its order, as centres.
  Searched result;
  std::vector<Candidate> centres_overall;
  std::vector<Candidate> centres_raised;
  const auto measure = [&](const Shortlists& lists) {
    for (const Shortlist* list : {&lists.overall, &lists.raised}) {
      for (int k = 0; k < std::min<int>(confirmed, list->list().size()); ++k) {
        Candidate c = list->list()[k];
        Verdict v = confirm(entry, e, judge, c);
        v.error = refined_error(entry, e, v);
        if (v.share() > result.worst.share()) result.worst = v;
        if (v.limit > class_limit && v.error > result.in_exception.error) result.in_exception = v;
        c.rank = v.share();
        centres_overall.push_back(c);
        if (v.limit > class_limit) {
          c.rank = v.error;
          centres_raised.push_back(c);
        }
      }
    }
  };
  measure(found);

  const auto best = [](std::vector<Candidate> list) {
    std::ranges::stable_sort(list, std::greater<>(), &Candidate::rank);
    list.resize(std::min<std::size_t>(list.size(), centres));
    return list;
  };
  std::vector<Candidate> around = best(centres_overall);
  for (const Candidate& c : best(centres_raised)) around.push_back(c);

  // Around the worst: the argument moved by every distance, and its neighbours drawn again.
  const std::uint64_t local_tasks = std::max<std::uint64_t>(1, tasks / 16 / centres);
  const bool neighbours = std::ranges::any_of(searched, &Exception::neighbours_matter);
  for (const Candidate& centre : around) {
    measure(screen_tasks(entry, e, local_tasks, [&](std::uint64_t task, Random& random) {
      std::vector<Point> points;
      const Point& at = centre.points[centre.place];
      const bool others = neighbours && task % 2 == 1;
      std::vector<Point> near;
      while (points.size() < per_task) {
        if (near.empty()) near = points_around(at, e.shape, 1, random);
        std::array<Point, group> block = centre.points;
        if (others) {
          std::vector<Point> fresh;
          add_run(*searched[random.integer(0, searched.size() - 1)], e.shape, random, fresh);
          for (int k = 0; k < group; ++k) {
            if (k != centre.place) block[k] = random.coin() ? fresh[k] : near[k];
          }
        } else {
          block[centre.place] = near.back();
        }
        // A scalar operand is the call's: the whole group takes the moved one.
        for (Point& p : block) {
          for (int k = e.shape.operand_parts; e.shape.scalar_operand && k < 4; ++k) {
            p[k] = block[centre.place][k];
          }
        }
        near.pop_back();
        points.insert(points.end(), block.begin(), block.end());
      }
      return points;
    }));
  }
  return result;
}

}  // namespace zelvm::test
