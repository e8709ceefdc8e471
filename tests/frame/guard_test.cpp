/*
 * Checks what each guard form does to the x87 control word and to MXCSR. expect_form runs observe
 * under two caller modes; observe enters the mode, opens the guard, records both words, raises
 * flags and records MXCSR once the guard has closed.
 */
#include "frame/guard.h"

#include <gtest/gtest.h>

#include "tests/support/environment.h"

namespace zelvm::test {
namespace {

struct Observed {
  std::uint32_t x87_inside, sse_inside, sse_after;

  bool operator==(const Observed&) const = default;
};

// The work raises overflow and inexact.
template <Guard form>
Observed observe(const Mode& caller) {
  const InMode in(caller);
  Observed seen = {};
  {
    const FpEnvGuard<form> guard;
    seen.x87_inside = x87::read_control();
    seen.sse_inside = mxcsr::read();
    // Sets the overflow bit 0x08 and the inexact bit 0x20 directly, which traps in no mode.
    mxcsr::write(seen.sse_inside | 0x28);
  }
  seen.sse_after = mxcsr::read();
  // If the guard did not give back the caller's x87 control word, the record is zeroed and matches
  // no expectation.
  if (x87::read_control() != caller.x87) seen = {};
  return seen;
}

// Both callers round upward, flush, have a 24-bit x87 unit and have raised invalid.
constexpr Mode masked = {"masked", 0xDFC1, 0x087F};
// Differs from masked by one cleared mask bit in each word, 0x0200 in MXCSR and 0x04 in the x87
// word.
constexpr Mode unmasked = {"divide-by-zero unmasked", 0xDDC1, 0x087B};

// The words inside must be the same for both callers, so divide-by-zero is masked there even when
// the caller unmasked it. The flags are ORed into the caller's MXCSR without its invalid bit: 0x01
// is the caller's own flag, 0x20 the work's inexact, and 0x29 all three.
template <Guard form>
void expect_form(std::uint32_t x87_inside, std::uint32_t sse_inside, std::uint32_t flags_if_masked,
                 std::uint32_t flags_if_unmasked) {
  SCOPED_TRACE(static_cast<unsigned>(form));
  EXPECT_EQ(observe<form>(masked), (Observed{x87_inside, sse_inside, 0xDFC0 | flags_if_masked}));
  EXPECT_EQ(observe<form>(unmasked),
            (Observed{x87_inside, sse_inside, 0xDDC0 | flags_if_unmasked}));
}

TEST(frame, Guard_Forms) {
  expect_form<Guard::FlagsOnly>(0x087F, 0xDFC1, 0x20, 0x20);
  expect_form<Guard::MaskSimd>(0x087F, 0xDFC1, 0x20, 0x01);
  expect_form<Guard::MaskAll>(0x087F, 0xDFC1, 0x20, 0x01);
  expect_form<Guard::MaskAllExt53>(0x027F, 0xDFC1, 0x20, 0x01);
  expect_form<Guard::MaskAllExt64>(0x037F, 0xDFC1, 0x20, 0x01);
  expect_form<Guard::X87Ext53>(0x027F, 0xDFC1, 0x20, 0x20);
  expect_form<Guard::X87Ext64>(0x037F, 0xDFC1, 0x20, 0x20);
  expect_form<Guard::X87Ext53Only>(0x027F, 0xDFC1, 0x29, 0x29);
  expect_form<Guard::X87Ext64Only>(0x037F, 0xDFC1, 0x29, 0x29);
  expect_form<Guard::SimdRoundUp>(0x087F, 0xDFC1, 0x01, 0x01);
  // Bits 13 and 14 hold the rounding direction: 0xBFC1 is downward, 0xFFC1 toward zero, and the
  // caller's 0xDFC1 already upward.
  expect_form<Guard::SimdRoundDown>(0x087F, 0xBFC1, 0x01, 0x01);
  expect_form<Guard::SimdRoundZero>(0x087F, 0xFFC1, 0x01, 0x01);
}

TEST(frame, Guard_OptionalStepsLeaveTheFlagsToTheForm) {
  expect_form<Guard::MaskAll | Guard::RoundToNearest>(0x007F, 0x9FC1, 0x20, 0x01);
  // Gradual underflow clears 0x8000 and 0x40, flush to zero and denormals are zero, turning 0xDFC1
  // into 0x5F81.
  expect_form<Guard::X87Ext64Only | Guard::GradualUnderflow>(0x037F, 0x5F81, 0x29, 0x29);
}

}  // namespace
}  // namespace zelvm::test
