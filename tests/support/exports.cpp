/*
 * Turns the typed exports into a table of type-erased calls, and supplies byte arrays to run them
 * on. Erased deduces a Shape from each signature at compile time, and all_exports adds the names
 * parsed from the symbols. Batch uses that Shape to place the numbers of a Point in its arrays and
 * to find the results again. Exports are identified by their address in the one static table, so
 * other code must keep pointers or references to its elements, not copies.
 */
#include "tests/support/exports.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <type_traits>

namespace zelvm::test {
namespace {

template <class T>
constexpr int parts_of = std::is_class_v<T> ? 2 : 1;

// A complex type of 8 bytes has two parts of 4, which makes it binary32; a double has one part of
// 8 and is binary64.
template <class T>
constexpr Precision precision_of = sizeof(T) / parts_of<T> == 4 ? binary32 : binary64;

template <auto f, class Signature = decltype(f)>
struct Erased;

// T and R are deduced separately, so that a function from complex to real fits too: it gets two
// operand parts and one result part.
template <auto f, class T, class R>
struct Erased<f, VmStatus (*)(const T*, R*, int)> {
  static constexpr Shape shape = {precision_of<T>, 1, parts_of<T>, 1, parts_of<R>, false};
  static VmStatus call(const void* a, const void*, void* y, void*, int n) {
    return f(static_cast<const T*>(a), static_cast<R*>(y), n);
  }
};

template <auto f, class T>
struct Erased<f, VmStatus (*)(const T*, const T*, T*, int)> {
  static constexpr Shape shape = {precision_of<T>, 2, parts_of<T>, 1, parts_of<T>, false};
  static VmStatus call(const void* a, const void* b, void* y, void*, int n) {
    return f(static_cast<const T*>(a), static_cast<const T*>(b), static_cast<T*>(y), n);
  }
};

template <auto f, class T>
struct Erased<f, VmStatus (*)(const T*, T*, T*, int)> {
  static constexpr Shape shape = {precision_of<T>, 1, 1, 2, 1, false};
  static VmStatus call(const void* a, const void*, void* y, void* z, int n) {
    return f(static_cast<const T*>(a), static_cast<T*>(y), static_cast<T*>(z), n);
  }
};

template <auto f, class T>
struct Erased<f, VmStatus (*)(const T*, T, T*, int)> {
  static constexpr Shape shape = {precision_of<T>, 2, parts_of<T>, 1, parts_of<T>, true};
  static VmStatus call(const void* a, const void* b, void* y, void*, int n) {
    T value;
    // The operand arrives as the address of bytes in a Batch, so it is copied into a T rather than
    // read through a cast pointer.
    std::memcpy(&value, b, sizeof value);
    return f(static_cast<const T*>(a), value, static_cast<T*>(y), n);
  }
};

struct Listed {
  const char* name;
  Class accuracy;
  Shape shape;
  Loop call;
};

// Including the export list with these macros defined makes one element per ZELVM_EXPORT.
// ZELVM_QUOTED is a separate macro so that a name which is itself a macro is expanded before it is
// quoted, and the text agrees with the function called.
constexpr Listed listed[] = {
#define ZELVM_TABLE(...)
#define ZELVM_QUOTED(name) #name
#define ZELVM_EXPORT(name, function, t, kind, slot) \
  {ZELVM_QUOTED(name), slot, Erased<&name>::shape, Erased<&name>::call},
#include "frame/exports.h"
};

}  // namespace

const std::vector<Export>& all_exports() {
  static const std::vector<Export> all = [] {
    std::vector<Export> exports;
    for (const auto& [symbol, accuracy, shape, call] : listed) {
      // For "zelsExp_64f_A53" this leaves "Exp_64f_A53". The first underscore is at 3, so the type
      // starts at 4, the function is "Exp", and the next underscore at 7 ends "64f". A function
      // name must therefore contain no underscore.
      const std::string name = symbol + std::strlen("zels");
      const std::size_t type = name.find('_') + 1;
      exports.push_back({name, name.substr(0, type - 1),
                         name.substr(type, name.find('_', type) - type), accuracy, shape, call});
    }
    return exports;
  }();
  return all;
}

std::vector<const Export*> exports_named(const std::string& name) {
  std::vector<const Export*> found;
  for (const Export& e : all_exports()) {
    // A name that matches nothing gives an empty list and no error.
    if (e.name == name || e.name.starts_with(name + "_")) found.push_back(&e);
  }
  return found;
}

double Precision::from_bits(std::uint64_t bits) const {
  if (is_single()) return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
  return std::bit_cast<double>(bits);
}

std::uint64_t Precision::bits_of(double x) const {
  if (is_single()) return std::bit_cast<std::uint32_t>(static_cast<float>(x));
  return std::bit_cast<std::uint64_t>(x);
}

double Precision::step(double x, std::int64_t ulps) const {
  // For finite numbers of one sign, consecutive bit patterns are neighbouring values, so ulps can
  // be added as integers. In binary32, one place down from 1 is 0x3F800000 - 1, or 1 - 2^-24. The
  // clamp also brings an infinite x to the largest number, even with ulps of 0.
  const auto top = static_cast<std::int64_t>(bits_of(INFINITY)) - 1;
  const auto at = static_cast<std::int64_t>(bits_of(std::abs(x)));
  return std::copysign(from_bits(at + std::clamp(ulps, -at, top - at)), x);
}

Batch::Batch(const Shape& shape, std::size_t size) : shape_(shape), size_(size) {
  // All four arrays get a size, even those the shape lacks, because call() takes an address in
  // each.
  for (auto& array : src) array.resize(size * shape.operand_size());
  for (auto& array : dst) array.resize(size * shape.result_size());
}

Batch::Batch(const Shape& shape, const std::vector<Point>& points) : Batch(shape, points.size()) {
  for (std::size_t i = 0; i < size_; ++i) set(i, points[i]);
}

void Batch::set(std::size_t i, const Point& point) {
  for (int k = 0; k < shape_.arguments(); ++k) set_bits(i, k, shape_.precision.bits_of(point[k]));
}

void Batch::set_bits(std::size_t i, int k, std::uint64_t bits) {
  const int parts = shape_.operand_parts;
  const std::size_t size = shape_.precision.size;
  // With two complex operands of double precision, k = 3 is the imaginary part of the second: for
  // i = 5 it goes to src[1] at byte (5 * 2 + 1) * 8 = 88. In single precision the low four bytes
  // of the pattern are copied.
  std::memcpy(&src[k / parts][(i * parts + k % parts) * size], &bits, size);
}

std::uint64_t Batch::result_bits(std::size_t i, int k) const {
  const int parts = shape_.result_parts;
  const std::size_t size = shape_.precision.size;
  // Single precision fills only the low half, so the rest must start as zero.
  std::uint64_t bits = 0;
  std::memcpy(&bits, &dst[k / parts][(i * parts + k % parts) * size], size);
  return bits;
}

VmStatus Batch::call(Loop loop, std::size_t first, std::size_t count) {
  const std::size_t in = first * shape_.operand_size();
  const std::size_t out = first * shape_.result_size();
  return loop(&src[0][in], &src[1][in], &dst[0][out], &dst[1][out], static_cast<int>(count));
}

void Batch::run(Loop loop, std::size_t longest) {
  const std::size_t size = shape_.operand_size();
  const auto same_call = [&](std::size_t i, std::size_t j) {
    // The operands are compared as bytes, so zeros of opposite sign start a new call, while
    // identical NaNs share one.
    return !shape_.scalar_operand || std::memcmp(&src[1][i * size], &src[1][j * size], size) == 0;
  };
  // Seven elements with a longest of 3 go in calls of 3, 3 and 1. The longest must be at least 1,
  // or the loop would not advance.
  for (std::size_t first = 0, end = 0; first < size_; first = end) {
    while (end < size_ && end - first < longest && same_call(first, end)) ++end;
    call(loop, first, end - first);
  }
}

std::string describe(const Point& point, const Shape& shape) {
  std::string text;
  for (int k = 0; k < shape.arguments(); ++k) {
    char number[32];
    // 9 and 17 digits are enough to read back the same float or double.
    std::snprintf(number, sizeof number, "%.*g", shape.precision.is_single() ? 9 : 17, point[k]);
    text += std::string(k == 0 ? "" : ", ") + number;
  }
  return text;
}

}  // namespace zelvm::test
