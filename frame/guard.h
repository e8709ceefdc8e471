// The floating-point environment of a kernel: set on entry, given back on exit.
//
// Every form masks the exceptions of both units, so that nothing traps, and leaves the x87 flags
// clear. Forms differ in the x87 precision, in the SSE rounding, and in the SSE flags that the
// caller finds afterwards. Writing a control register is slow, so one is written only to change it.
#pragma once

#include <cstdint>

namespace zelvm {

// A form, optionally joined by | with the steps RoundToNearest and GradualUnderflow.
enum class Guard : unsigned {
  // What forms are made of. Without one of the three flag rules, every SSE flag but inexact is
  // cleared.
  Precision53 = 1 << 0,  // the x87 unit rounds to nearest, to 53 bits
  Precision64 = 1 << 1,  // the x87 unit rounds to nearest, to 64 bits
  Upward = 1 << 2,
  Downward = 1 << 3,
  RestoreFlags = 1 << 4,
  RestoreFlagsIfUnmasked = 1 << 5,
  KeepFlags = 1 << 6,

  // For kernels that would otherwise be wrong under the caller's modes.
  RoundToNearest = 1 << 7,    // both units
  GradualUnderflow = 1 << 8,  // flush-to-zero and denormals-are-zero off

  FlagsOnly = 0,
  MaskSimd = RestoreFlagsIfUnmasked,
  MaskAll = RestoreFlagsIfUnmasked,
  MaskAllExt53 = MaskAll | Precision53,
  MaskAllExt64 = MaskAll | Precision64,
  X87Ext53 = Precision53,
  X87Ext64 = Precision64,
  X87Ext53Only = Precision53 | KeepFlags,
  X87Ext64Only = Precision64 | KeepFlags,
  SimdRoundUp = Upward | RestoreFlags,
  SimdRoundDown = Downward | RestoreFlags,
  SimdRoundZero = Upward | Downward | RestoreFlags,
};

constexpr Guard operator|(Guard a, Guard b) {
  return static_cast<Guard>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// Each access clobbers memory. That fences the kernel, whose work begins with a load and ends with
// a store.
namespace mxcsr {

inline constexpr std::uint32_t flags = 0x003F;
inline constexpr std::uint32_t inexact = 0x0020;
inline constexpr std::uint32_t masks = 0x1F80;
inline constexpr std::uint32_t downward = 0x2000;
inline constexpr std::uint32_t upward = 0x4000;
inline constexpr std::uint32_t rounding = upward | downward;
inline constexpr std::uint32_t abrupt_underflow = 0x8040;  // flush-to-zero, denormals-are-zero

inline std::uint32_t read() {
  std::uint32_t value;
  asm volatile("stmxcsr %0" : "=m"(value) : : "memory");
  return value;
}

inline void write(std::uint32_t value) { asm volatile("ldmxcsr %0" : : "m"(value) : "memory"); }

}  // namespace mxcsr

namespace x87 {

inline constexpr std::uint32_t flags = 0x00FF;  // in the status word, with stack fault and summary
inline constexpr std::uint32_t masks = 0x003F;
inline constexpr std::uint32_t precision53 = 0x0200;
inline constexpr std::uint32_t precision64 = 0x0300;
inline constexpr std::uint32_t rounding = 0x0C00;

inline std::uint32_t read_control() {
  std::uint16_t word;
  asm volatile("fnstcw %0" : "=m"(word) : : "memory");
  return word;
}

inline void write_control(std::uint32_t value) {
  const auto word = static_cast<std::uint16_t>(value);
  asm volatile("fldcw %0" : : "m"(word) : "memory");
}

inline std::uint32_t read_status() {
  std::uint16_t word;
  asm volatile("fnstsw %0" : "=a"(word) : : "memory");
  return word;
}

// Looking is much cheaper than clearing.
inline void clear_flags() {
  if ((read_status() & flags) != 0) asm volatile("fnclex" : : : "memory");
}

}  // namespace x87

template <Guard form>
class FpEnvGuard {
 public:
  FpEnvGuard() {
    if (working_x87() != caller_x87_) {
      x87::clear_flags();  // loading the word would deliver a pending exception
      x87::write_control(working_x87());
    }
    if (working_sse() != caller_sse_) mxcsr::write(working_sse());
  }

  ~FpEnvGuard() {
    x87::clear_flags();
    if (working_x87() != caller_x87_) x87::write_control(caller_x87_);

    const bool unmasked = (caller_sse_ & mxcsr::masks) != mxcsr::masks;
    if (has(Guard::RestoreFlags) || (has(Guard::RestoreFlagsIfUnmasked) && unmasked)) {
      mxcsr::write(caller_sse_);
    } else if (!has(Guard::KeepFlags) || working_sse() != caller_sse_) {
      const std::uint32_t now = mxcsr::read();
      const std::uint32_t kept = has(Guard::KeepFlags) ? mxcsr::flags : mxcsr::inexact;
      const std::uint32_t wanted = (caller_sse_ & ~mxcsr::flags) | (now & kept);
      if (wanted != now) mxcsr::write(wanted);
    }
  }

  FpEnvGuard(const FpEnvGuard&) = delete;
  FpEnvGuard& operator=(const FpEnvGuard&) = delete;

 private:
  static constexpr bool has(Guard step) { return (form | step) == form; }

  std::uint32_t working_x87() const {
    const std::uint32_t word = caller_x87_ | x87::masks;
    const std::uint32_t others = word & ~(x87::precision64 | x87::rounding);
    if (has(Guard::Precision53)) return others | x87::precision53;
    if (has(Guard::Precision64)) return others | x87::precision64;
    return has(Guard::RoundToNearest) ? word & ~x87::rounding : word;
  }

  std::uint32_t working_sse() const {
    std::uint32_t word = caller_sse_ | mxcsr::masks;
    if (has(Guard::Upward) || has(Guard::Downward) || has(Guard::RoundToNearest)) {
      word &= ~mxcsr::rounding;
    }
    if (has(Guard::Upward)) word |= mxcsr::upward;
    if (has(Guard::Downward)) word |= mxcsr::downward;
    if (has(Guard::GradualUnderflow)) word &= ~mxcsr::abrupt_underflow;
    return word;
  }

  const std::uint32_t caller_x87_ = x87::read_control();
  const std::uint32_t caller_sse_ = mxcsr::read();
};

}  // namespace zelvm
