// The caller's side of the floating-point environment.
#pragma once

#include <cstdint>

#include "frame/guard.h"

namespace zelvm::test {

struct Mode {
  const char* name;
  std::uint32_t sse;
  std::uint32_t x87;

  bool is_directed() const { return (sse & mxcsr::rounding) != 0; }
  bool flushes() const { return (sse & mxcsr::abrupt_underflow) != 0; }
};

inline constexpr Mode to_nearest = {"to nearest", 0x1F80, 0x037F};
inline constexpr Mode downward = {"downward", 0x3F80, 0x077F};
inline constexpr Mode upward = {"upward", 0x5F80, 0x0B7F};
inline constexpr Mode toward_zero = {"toward zero", 0x7F80, 0x0F7F};
inline constexpr Mode flushing = {"flush-to-zero", 0x9FC0, 0x037F};

// Sets a mode for its lifetime, and leaves the default one with no flag raised.
class InMode {
 public:
  explicit InMode(const Mode& mode) { set(mode); }
  ~InMode() { set(to_nearest); }

 private:
  static void set(const Mode& mode) {
    x87::clear_flags();
    x87::write_control(mode.x87);
    mxcsr::write(mode.sse);
  }
};

}  // namespace zelvm::test
