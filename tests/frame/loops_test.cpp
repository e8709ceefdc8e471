// Which routine of a kernel each element goes to. The kernels here answer with the routine's mark.
#include "frame/loops.h"

#include <gtest/gtest.h>

#include "numeric/bits.h"

namespace zelvm::test {
namespace {

// Elements are written as letters: '.' is in the fast range, 'o' only in the fallback's, 'x' in
// neither.
struct Marking {
  static constexpr Guard guard = Guard::FlagsOnly;
  static constexpr int block = 4;

  static Mask in_fast_range(F64x2 x) { return x == '.'; }
  static F64x2 fast(F64x2) { return splat<F64x2>('f'); }
  static Flt64 special(Flt64) { return 's'; }
};

struct WithFallback : Marking {
  // The second member says which lanes the fallback accepts; an 'x' is refused and goes on to
  // special.
  static Gated<F64x2> fallback(F64x2 x) { return {splat<F64x2>('b'), x != 'x'}; }
};

struct WithSpecialTail : Marking {
  static constexpr Tail tail = Tail::Special;
};

struct WithTailTogether : Marking {
  static constexpr Tail tail = Tail::Together;
};

struct WithLongRuns : Marking {
  // Together with fast_last, this lets the test tell the elements of long runs, marked 'f', from
  // those at the end, marked 'l'.
  static constexpr int run = 8;

  static F64x2 fast_last(F64x2) { return splat<F64x2>('l'); }
};

// The first stage rejects 'o' and the second 'x'.
struct InTwoStages {
  static constexpr Guard guard = Guard::FlagsOnly;
  static constexpr int block = 2;

  static Gated<F64x2> prepare(F64x2 x) { return {x + 1, x != 'o'}; }
  // prepare has added 1 to every element, so an 'x' arrives here as 'x' + 1.
  static Gated<F64x2> fast(F64x2 x) { return {splat<F64x2>('f'), x != 'x' + 1}; }
  static Flt64 special(Flt64) { return 's'; }
};

struct SharingWork : Marking {
  // The two vectors get different marks, so the output shows which half of the block an element
  // came from.
  static std::array<F64x2, 2> fast_block(std::array<F64x2, 2>) {
    return {splat<F64x2>('0'), splat<F64x2>('1')};
  }
};

std::string marks(VmStatus (*loop)(const Flt64*, Flt64*, int), const std::string& elements) {
  std::vector<Flt64> x(elements.begin(), elements.end());
  // The loop works in place, so a routine that read an element after its mark was stored would
  // misroute it.
  loop(x.data(), x.data(), static_cast<int>(x.size()));
  return {x.begin(), x.end()};
}

TEST(frame, Loops_RouteEachElement) {
  // The block at 4 to 7 holds an 'x' and goes to special whole, while the three left over are
  // routed one by one. by_lanes sends only the 'x' itself.
  EXPECT_EQ(marks(by_blocks<Marking>, ".....x...x."), "ffffssssfsf");
  EXPECT_EQ(marks(by_lanes<Marking>, ".....x...x."), "fffffsfffsf");
  // With a fallback the rejected block "ox.." becomes "bsbb": its fast elements take the fallback
  // too, and only the 'x' goes to special. by_lanes keeps them fast.
  EXPECT_EQ(marks(by_blocks<WithFallback>, "....ox..ox."), "ffffbsbbbsf");
  EXPECT_EQ(marks(by_lanes<WithFallback>, "....ox..ox."), "ffffbsffbsf");
  EXPECT_EQ(marks(by_blocks<WithSpecialTail>, "......"), "ffffss");
  EXPECT_EQ(marks(by_blocks<WithTailTogether>, "......."), "fffffff");
  // The three left over are treated as one, so a single 'x' sends all of them to special.
  EXPECT_EQ(marks(by_blocks<WithTailTogether>, "......x"), "ffffsss");
  EXPECT_EQ(marks(by_blocks<WithLongRuns>, "x........x..."), "ssssfffflslll");
  // Blocks of two: the pair "x." fails in the second stage and ".o" in the first, and both
  // elements of each go to special.
  EXPECT_EQ(marks(by_blocks<InTwoStages>, "..x....o..x"), "ffssffssffs");
  EXPECT_EQ(marks(by_lanes<InTwoStages>, std::string(70, '.') + "o.x."),
            std::string(70, 'f') + "sfsf");
  EXPECT_EQ(marks(by_blocks<SharingWork>, "....x.....x"), "0011ssss00s");
}

}  // namespace
}  // namespace zelvm::test
