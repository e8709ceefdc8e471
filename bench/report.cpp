/*
 * Turns a list of measurements into a Markdown report and an SVG bar chart, both written to
 * streams that the caller opens. Families come in the catalogue's order, and for each the
 * measurements are filtered by a predicate and averaged by mean_ratio. A NaN stands for a missing
 * comparison all the way through: mean_ratio skips it, or returns it when nothing is left to
 * average, the tables then show an empty cell and the chart leaves a gap. Nothing is kept between
 * calls.
 */
#include "bench/report.h"

#include <gnu/libc-version.h>

#include <algorithm>

#include "tests/support/text.h"

namespace zelvm::test {
namespace {

// A pattern for format, filled in by write_report: the arguments there must keep the order of
// these places, and a literal percent sign would have to be doubled.
constexpr char introduction[] = R"(# Performance

Written by `./dev bench` on x86-64, %s, with GCC %s and glibc %s.

Each export is timed on %d elements, in cache and drawn evenly from the ranges shown, beside a plain
`-O3 -msse3` loop over the C library's function, or over the plain expression where there is none. The
compiler may inline or vectorise that loop, and the C library may use wider instructions than zelvm
does. Times are the best of several runs, in nanoseconds per element; the ratio says how many times
faster zelvm is.

![Speed against the plain loop](performance.svg)
)";

constexpr Class classes[] = {HA, LA, EP};
// Indexed by the value of a Class, not by its place in `classes`, which only sets the order of
// columns and bars. The colours of the chart are indexed in the same way.
constexpr const char* class_names[] = {"low accuracy", "high accuracy", "enhanced performance"};

const std::string& family_of(const Export& e) { return entry_of(e).row->family; }

std::vector<std::string> families() {
  std::vector<std::string> names;
  for (const Entry& entry : catalogue()) {
    if (std::ranges::count(names, entry.row->family) == 0) names.push_back(entry.row->family);
  }
  return names;
}

double mean_of_class(const Measurements& all, const std::string& family, Class accuracy) {
  return mean_ratio(
      all, [&](const Export& e) { return family_of(e) == family && e.accuracy == accuracy; });
}

// The pattern must close the cell with its own bar, as the empty cell does, or the columns of the
// row would shift.
std::string cell(double x, const char* pattern = " %.2f |") {
  return std::isnan(x) ? " |" : format(pattern, x);
}

std::string ranges_of(const Export& e) {
  std::string text;
  for (const Range& range : entry_of(e).row->everyday) {
    text += format(text.empty() ? "[%g, %g]" : ", [%g, %g]", range.low, range.high);
  }
  return text;
}

void write_summary(std::ostream& out, const Measurements& all) {
  out << "\n## Geometric means of the ratios\n\n| family | all |";
  for (Class accuracy : classes) out << " " << class_names[accuracy] << " |";
  out << "\n|---|--:|--:|--:|--:|\n";
  for (const std::string& family : families()) {
    // This mean weighs each export alike, so it need not be the mean of the three class means
    // beside it.
    out << "| " << family_title(family) << " |"
        << cell(mean_ratio(all, [&](const Export& e) { return family_of(e) == family; }));
    for (Class accuracy : classes) out << cell(mean_of_class(all, family, accuracy));
    out << "\n";
  }
  const double transcendental = mean_ratio(all, [](const Export& e) {
    return family_of(e) == "real_explog" || family_of(e) == "trig" || family_of(e) == "special";
  });
  out << format("\nThe exponential, trigonometric and error-function families together: %.2f.\n",
                transcendental);
}

void write_lengths(std::ostream& out, const Measurements& by_length) {
  out << "\n## The cost of a call against its length\n\nNanoseconds per call. The fixed part, "
         "which `Abs` shows nearly alone, is mostly that of reading the floating-point control and "
         "status registers on entry and the flags on return. Elements after the last whole block "
         "(4 or 8 elements in most functions) take a slower path than whole blocks.\n\n"
         "| export | elements | zelvm | plain | ratio |\n|---|--:|--:|--:|--:|\n";
  for (const Measurement& m : by_length) {
    // Times are stored per element, so 0.5 ns on 64 elements is shown as 32.0 ns a call. A NaN
    // stays a NaN when multiplied, and its cell stays empty.
    out << "| `" << m.of->name << "` | " << m.count << " |" << cell(m.own * m.count, " %.1f |")
        << cell(m.plain * m.count, " %.1f |") << cell(m.ratio()) << "\n";
  }
}

}  // namespace

double mean_ratio(const Measurements& all, const std::function<bool(const Export&)>& chosen) {
  double sum = 0;
  int count = 0;
  for (const Measurement& m : all) {
    if (std::isnan(m.plain) || !chosen(*m.of)) continue;
    sum += std::log(m.ratio());
    ++count;
  }
  // Averaging logarithms makes 2 and 8 give 4, and lets a ratio of 2 cancel one of 0.5. With
  // nothing chosen this is 0.0 / 0, the NaN that callers test for.
  return std::exp(sum / count);
}

// `all` must not be empty, since the introduction takes its element count from the first
// measurement.
void write_report(std::ostream& out, const Measurements& all, const Measurements& by_length) {
  out << format(introduction, processor_name().c_str(), __VERSION__, gnu_get_libc_version(),
                all.front().count);
  write_summary(out, all);
  write_lengths(out, by_length);
  for (const std::string& family : families()) {
    out << "\n## " << family_title(family)
        << "\n\n| export | ranges | zelvm | plain | ratio |\n|---|---|--:|--:|--:|\n";
    for (const Measurement& m : all) {
      if (family_of(*m.of) != family) continue;
      out << "| `" << m.of->name << "` | " << ranges_of(*m.of) << " |" << cell(m.own)
          << cell(m.plain) << cell(m.ratio()) << "\n";
    }
  }
}

// A group of bars for each family, one for each class.
void write_chart(std::ostream& out, const Measurements& all) {
  constexpr const char* colours[] = {"#4f94c4", "#17466b", "#a9cfe8"};
  constexpr int left = 320, bars_width = 420, top = 64, bar = 14, group = 3 * bar + 14;
  const std::vector<std::string> names = families();
  const int bottom = top + group * static_cast<int>(names.size());

  // Starting at 1 keeps the line that marks the plain loop within the width of the bars even if
  // every ratio is below 1. fmax passes over the NaN of a class without a mean.
  double longest = 1;
  for (const std::string& family : names) {
    for (Class accuracy : classes)
      longest = std::fmax(longest, mean_of_class(all, family, accuracy));
  }
  // Pixels for a ratio of 1: if the longest bar stands for 4, this is 105 and the loop's line is
  // at x = 425.
  const double unit = bars_width / longest;

  const auto text = [&](double x, int y, const char* anchor, const std::string& words) {
    out << format("<text x='%.0f' y='%d' text-anchor='%s'>%s</text>\n", x, y, anchor,
                  words.c_str());
  };
  const auto box = [&](double x, int y, double width, int height, const char* colour) {
    out << format("<rect x='%.0f' y='%d' width='%.0f' height='%d' fill='%s'/>\n", x, y, width,
                  height, colour);
  };

  out << format(
      "<svg xmlns='http://www.w3.org/2000/svg' width='800' height='%d' font-family='sans-serif' "
      "font-size='12'>\n",
      bottom + 24);
  // SVG paints in order, so the background must come first, and the bars later cover the loop's
  // line.
  box(0, 0, 800, bottom + 24, "white");
  text(400, 22, "middle", "Times faster than a loop over the C library (geometric means)");
  box(left + unit, top - 6, 1, bottom - top + 2, "#999");
  text(left + unit, bottom + 12, "middle", "the loop");
  for (int k = 0; k < 3; ++k) {
    box(left + 130 * k, 36, 12, 12, colours[classes[k]]);
    text(left + 130 * k + 17, 46, "start", class_names[classes[k]]);
  }
  for (int f = 0; f < std::ssize(names); ++f) {
    text(left - 10, top + f * group + 2 * bar - 4, "end", family_title(names[f]));
    for (int k = 0; k < 3; ++k) {
      const double ratio = mean_of_class(all, names[f], classes[k]);
      if (std::isnan(ratio)) continue;
      const int y = top + f * group + k * bar;
      box(left, y, ratio * unit, bar - 2, colours[classes[k]]);
      // The number of a bar shorter than 1 goes to the right of the loop's line instead of across
      // it.
      text(left + std::fmax(ratio, 1) * unit + 5, y + bar - 4, "start", format("%.1f", ratio));
    }
  }
  out << "</svg>\n";
}

}  // namespace zelvm::test
