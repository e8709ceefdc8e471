// The exported functions as data, behind one signature, with arrays to call them on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "zelvm.h"

namespace zelvm::test {

// The real numbers that make up one element's arguments: (x), (x, y), (re, im) or (re, im, re, im).
using Point = std::array<double, 4>;

struct Precision {
  int size;  // in bytes
  int digits;
  int least_exponent;    // of a normal number
  int largest_exponent;  // of a finite number

  bool is_single() const { return size == 4; }
  double round(double x) const { return is_single() ? static_cast<float>(x) : x; }
  double from_bits(std::uint64_t bits) const;
  std::uint64_t bits_of(double x) const;
  // The number `ulps` places further from zero than x, stopping at zero and at the largest number.
  double step(double x, std::int64_t ulps) const;
};

inline constexpr Precision binary32 = {4, 24, -126, 127};
inline constexpr Precision binary64 = {8, 53, -1022, 1023};

struct Shape {
  Precision precision;
  int operands, operand_parts;  // each 1 or 2
  int destinations, result_parts;
  bool scalar_operand;  // the second operand is passed by value

  int arguments() const { return operands * operand_parts; }
  int results() const { return destinations * result_parts; }
  std::size_t operand_size() const { return operand_parts * precision.size; }
  std::size_t result_size() const { return result_parts * precision.size; }
};

// Arrays that a shape lacks are ignored. A scalar operand is read from `src2`.
using Loop = VmStatus (*)(const void* src1, const void* src2, void* dst1, void* dst2, int count);

enum Class { LA, HA, EP };

struct Export {
  std::string name;      // "Exp_64f_A53"
  std::string function;  // "Exp"
  std::string type;      // "64f"
  Class accuracy;
  Shape shape;
  Loop call;
};

const std::vector<Export>& all_exports();

// The exports with a name like "Exp_64f_A53", "Exp_64f" or "Exp". "Exp_64f" leaves out "Exp_64fc".
std::vector<const Export*> exports_named(const std::string& name);

// The operands and results of `size` elements. Argument k and result k are as in a Point.
class Batch {
 public:
  Batch(const Shape& shape, std::size_t size);
  Batch(const Shape& shape, const std::vector<Point>& points);

  void set(std::size_t i, const Point& point);
  void set_bits(std::size_t i, int k, std::uint64_t bits);
  std::uint64_t result_bits(std::size_t i, int k) const;
  double result(std::size_t i, int k) const {
    return shape_.precision.from_bits(result_bits(i, k));
  }

  // One call. A scalar operand is that of the first element.
  VmStatus call(Loop loop, std::size_t first, std::size_t count);
  VmStatus call(Loop loop) { return call(loop, 0, size_); }

  // All elements, in calls of at most `longest` of them; a change of scalar operand starts a new
  // call.
  void run(Loop loop, std::size_t longest = SIZE_MAX);

  std::vector<std::byte> src[2], dst[2];

 private:
  Shape shape_;
  std::size_t size_;
};

std::string describe(const Point& point, const Shape& shape);

}  // namespace zelvm::test
