/*
 * Builds test arguments from a catalogue row and a shared random generator. Sampler turns each
 * strategy into runs: a strategy chooses a Draw for every argument of a run, and add_runs calls it
 * once per place and appends the finished points. The public functions combine strategies, and
 * hostile_batch overwrites some everyday elements with special bit patterns. The draws come from
 * one sequence, so a change in their number or order changes the samples that follow.
 */
#include "tests/support/samples.h"

#include <algorithm>

namespace zelvm::test {
namespace {

// Draws the values that one argument takes in a run.
using Draw = std::function<double(int place)>;

class Sampler {
 public:
  Sampler(const Entry& entry, Random& random)
      : row_(*entry.row), shape_(entry.shape), precision_(shape_.precision), random_(random) {
    awkward_ = precision_.is_single() ? row_.awkward32 : row_.awkward64;
    awkward_.insert(awkward_.end(), row_.awkward.begin(), row_.awkward.end());
    awkward_.insert(awkward_.end(), {0, 1, std::ldexp(1, precision_.least_exponent), INFINITY});
  }

  void add_everyday(int count) {
    add_runs(count, [&](int k) { return everyday(k); });
  }

  // Several arguments are often of similar size, since that is where they interact.
  void add_binades(int count, int low, int high) {
    // The exponent chosen for the argument before, which works because add_runs asks for the
    // arguments in order. Argument 0 ignores what the last run left here.
    int previous = 0;
    add_runs(count, [&](int k) {
      const int spread = random_.coin() ? 2 : precision_.digits + 2;
      const int nearby = std::clamp(previous + random_.integer(-spread, spread), low, high);
      previous = k > 0 && random_.coin() ? nearby : random_.integer(low, high);
      return k > 0 && random_.integer(0, 3) == 0 ? everyday(k) : binade(previous);
    });
  }

  // Each awkward point gets its nearest neighbours on both sides first, however small the count.
  void add_awkward(int count) {
    // Two signs times two sides make four runs for each point and argument: 5 points and 2
    // arguments take 40 runs. With a count of 1600 there are 100 runs, and the last 60 go farther
    // from the points.
    const int ways = static_cast<int>(awkward_.size()) * 4 * shape_.arguments();
    for (int run = 0; run < std::max(ways, count / run_length); ++run) {
      const double centre = awkward_[run / 4 % awkward_.size()] * (run % 2 == 0 ? 1 : -1);
      const int side = run % 4 < 2 ? 1 : -1;
      const int argument = run / 4 / static_cast<int>(awkward_.size()) % shape_.arguments();
      add_runs(run_length, [&](int k) {
        if (k == argument) return beside(centre, side, run < ways);
        return companion(k);
      });
    }
  }

  void add_crafted(int count) {
    // With a scalar operand a point fills a whole run, so `i` moves on by 16. A rejected point
    // uses up its turn, and the result may be shorter than `count`.
    for (int i = 0; row_.crafted != nullptr && i < count;
         i += shape_.scalar_operand ? run_length : 1) {
      Point point = row_.crafted(random_, precision_);
      for (double& x : point) x = precision_.round(x);
      // Checked after the rounding, which can take a large double to infinity in single precision.
      if (!std::ranges::all_of(point, [](double x) { return std::isfinite(x); })) continue;
      points.insert(points.end(), shape_.scalar_operand ? run_length : 1, point);
    }
  }

  std::vector<Point> points;

 private:
  Draw everyday(int k) {
    // Arguments beyond the listed ranges share the last one, so a row needs at least one range.
    const Range range = row_.everyday[std::min<std::size_t>(k, row_.everyday.size() - 1)];
    return [=, this](int) { return random_.uniform(range.low, range.high); };
  }

  Draw binade(int exponent) {
    // The sign is drawn when the Draw is made: the run shares sign and exponent, and the
    // significands differ.
    return [=, this, sign = random_.sign()](int) {
      return sign * random_.magnitude(exponent, exponent);
    };
  }

  Draw beside(double centre, int side, bool nearest) {
    const int scale = random_.integer(4, precision_.digits - 2);
    return [=, this](int place) {
      // The nearest draws are 0 to 15 steps away, so place 0 is the centre itself. The others
      // start where those end: a scale of 4 gives 16 to 31 steps.
      const auto ulps =
          static_cast<std::int64_t>(nearest ? place : random_.magnitude(scale, scale));
      return precision_.step(centre, side * ulps);
    };
  }

  // For an argument that is not the one at an awkward point.
  Draw companion(int k) {
    const int pick = random_.integer(0, static_cast<int>(awkward_.size()) - 1);
    switch (random_.integer(0, 3)) {
      case 0:
        return beside(awkward_[pick] * random_.sign(), 1, random_.coin());
      case 1:
        return binade(random_.integer(precision_.least_exponent, precision_.largest_exponent));
      default:
        return everyday(k);
    }
  }

  void add_runs(int count, const std::function<Draw(int argument)>& choose) {
    // Adds whole runs, so a count of 20 makes 32 points.
    for (int done = 0; done < count; done += run_length) {
      std::array<Point, run_length> run = {};
      for (int k = 0; k < shape_.arguments(); ++k) {
        const Draw draw = choose(k);
        const bool constant = shape_.scalar_operand && k >= shape_.operand_parts;
        for (int i = 0; i < run_length; ++i) {
          run[i][k] = constant && i > 0 ? run[0][k] : precision_.step(draw(i), 0);
        }
      }
      points.insert(points.end(), run.begin(), run.end());
    }
  }

  const Row& row_;
  const Shape& shape_;
  const Precision& precision_;
  Random& random_;
  std::vector<double> awkward_;
};

}  // namespace

std::vector<Point> everyday_points(const Entry& entry, int count, Random& random) {
  Sampler sampler(entry, random);
  sampler.add_everyday(count);
  // Cuts off what the last whole run added beyond `count`.
  sampler.points.resize(count);
  return sampler.points;
}

std::vector<Point> sample_points(const Entry& entry, int count, Random& random) {
  const Precision& p = entry.shape.precision;
  Sampler sampler(entry, random);
  sampler.add_everyday(count);
  // Starting digits - 1 below the least normal exponent takes in the subnormals: in single
  // precision -126 - 23 = -149.
  sampler.add_binades(count, p.least_exponent - p.digits + 1, p.largest_exponent);
  sampler.add_binades(count, -p.digits - 8, 12);
  sampler.add_awkward(count);
  sampler.add_crafted(count);
  return sampler.points;
}

Batch hostile_batch(const Entry& entry, int count, Random& random) {
  const Precision& p = entry.shape.precision;
  const std::uint64_t infinite = p.bits_of(INFINITY);
  // Neighbours of infinity as integers: one less is the largest finite number, one more a
  // signalling NaN. Likewise 1 is the smallest subnormal.
  const std::uint64_t patterns[] = {
      0,
      1,
      p.bits_of(1),
      p.bits_of(2),
      p.bits_of(1000),
      infinite - 1,
      infinite,
      infinite + 1,
      p.bits_of(NAN),
  };
  Batch batch(entry.shape, everyday_points(entry, count, random));
  // Stretches with few hostile elements alternate with stretches full of them.
  const int offset = random.integer(0, 63);
  for (int i = 0; i < count; ++i) {
    for (int k = 0; k < entry.shape.arguments(); ++k) {
      // Stretches are 32 elements long: an argument is replaced with a chance of 1 in 16 in one
      // kind, and 1 in 2 in the other. The offset shifts where they begin.
      if (random.integer(0, (i + offset) / 32 % 2 == 0 ? 15 : 1) != 0) continue;
      const std::uint64_t pattern = patterns[random.integer(0, std::size(patterns) - 1)];
      // A zero of random sign has at most the sign bit set, so the OR gives the pattern either
      // sign.
      batch.set_bits(i, k, random.coin() ? random.bits() : pattern | p.bits_of(0 * random.sign()));
    }
  }
  return batch;
}

}  // namespace zelvm::test
