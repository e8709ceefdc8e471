// What every export promises about arguments, memory, reports and the floating-point environment.
#include <sys/mman.h>

#include <algorithm>
#include <set>

#include "tests/shared/shared_test.h"
#include "tests/support/environment.h"
#include "tests/support/reports.h"
#include "tests/support/samples.h"

namespace zelvm::test {
namespace {

// A page between two that cannot be touched.
class FencedPage {
 public:
  static constexpr std::size_t size = 4096;

  // mapping_ is initialized before this body runs, so three inaccessible pages exist already and
  // only the middle one is opened. A read or write one byte past either end then faults at once.
  FencedPage() { mprotect(begin(), size, PROT_READ | PROT_WRITE); }
  ~FencedPage() { munmap(mapping_, 3 * size); }
  std::byte* begin() const { return static_cast<std::byte*>(mapping_) + size; }

 private:
  void* mapping_ = mmap(nullptr, 3 * size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
};

struct Registers {
  std::uint32_t sse = mxcsr::read();
  std::uint32_t x87_control = x87::read_control();
  std::uint32_t x87_flags = x87::read_status() & x87::flags;
};

// fnstenv writes 28 bytes, hence the seven words, and masks the x87 exceptions as a side effect,
// so fldenv loads the saved environment back. Each of the eight registers has two tag bits, and 11
// means empty, so an empty stack reads 0xFFFF.
bool x87_stack_is_empty() {
  std::uint32_t environment[7];
  asm volatile("fnstenv %0; fldenv %0" : "=m"(environment));
  return (environment[2] & 0xFFFF) == 0xFFFF;  // the tag word
}

// Divides 1 by 0 to set the divide-by-zero flag, then pops both values so that the stack is empty
// again for x87_stack_is_empty.
void raise_x87_flag() { asm volatile("fldz; fld1; fdiv %st(1), %st; fstp %st; fstp %st"); }

// `unreadable` points at the fence behind the page, so a call that touches an array before it has
// checked its arguments crashes. A scalar operand gets a readable address instead, and so may be
// loaded early.
void rejects_bad_arguments(const Export& e) {
  const FencedPage page;
  void* const unreadable = page.begin() + FencedPage::size;
  void* const second = e.shape.scalar_operand ? page.begin() : unreadable;

  const InMode in({"", to_nearest.sse | 0x01, to_nearest.x87});
  for (int count : {0, -1, INT32_MIN}) {
    EXPECT_EQ(e.call(unreadable, second, unreadable, unreadable, count), VmErrLength);
    // Null pointers together with a bad count still give VmErrLength, so the length is judged
    // first.
    EXPECT_EQ(e.call(nullptr, second, nullptr, nullptr, count), VmErrLength);
  }
  EXPECT_EQ(e.call(nullptr, second, unreadable, unreadable, 1), VmErrNullPointer);
  EXPECT_EQ(e.call(unreadable, second, nullptr, unreadable, 1), VmErrNullPointer);
  if (e.shape.operands == 2 && !e.shape.scalar_operand) {
    EXPECT_EQ(e.call(unreadable, nullptr, unreadable, unreadable, 1), VmErrNullPointer);
  }
  if (e.shape.destinations == 2) {
    EXPECT_EQ(e.call(unreadable, second, unreadable, nullptr, 1), VmErrNullPointer);
  }
  EXPECT_EQ(mxcsr::read() & 0x01, 0x01U) << "an error leaves the flags alone";
}

// At each end of a page and at an odd address, results are the same and nothing else changes.
void stays_within_the_count(const Export& e) {
  const FencedPage pages[4];
  Random random(2);
  for (int count : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 67, 130}) {
    Batch batch = count % 2 == 1 ? hostile_batch(entry_of(e), count, random)
                                 : Batch(e.shape, everyday_points(entry_of(e), count, random));
    const VmStatus status = batch.call(e.call);
    const std::vector<std::byte>* arrays[] = {batch.src, batch.src + 1, batch.dst, batch.dst + 1};

    // Offsets 0 and 5 give the page's start and an odd address. The page size is cut down by
    // std::min so that the array ends at the fence: 536 bytes would start at 4096 - 536 = 3560.
    for (std::size_t wanted_offset : {std::size_t{0}, std::size_t{5}, FencedPage::size}) {
      std::byte* at[4];
      std::vector<std::byte> expected[4];
      for (int a = 0; a < 4; ++a) {
        const std::size_t offset = std::min(wanted_offset, FencedPage::size - arrays[a]->size());
        at[a] = pages[a].begin() + offset;
        std::memset(pages[a].begin(), 0x5A, FencedPage::size);
        if (a < 2) std::ranges::copy(*arrays[a], at[a]);
        // The whole page has to match, not just the array: sources as they were, destinations in
        // use holding the batch's results, and 0x5A in all other bytes, including the page of a
        // destination that the export does not have.
        expected[a].assign(pages[a].begin(), pages[a].begin() + FencedPage::size);
        if (a < 2 + e.shape.destinations) std::ranges::copy(*arrays[a], &expected[a][offset]);
      }
      ASSERT_EQ(e.call(at[0], at[1], at[2], at[3], count), status);
      for (int a = 0; a < 4; ++a) {
        ASSERT_EQ(std::memcmp(pages[a].begin(), expected[a].data(), FencedPage::size), 0)
            << "array " << a << ", count " << count << ", offset " << wanted_offset;
      }
    }
  }
}

void works_in_place(const Export& e) {
  if (e.shape.operand_size() != e.shape.result_size()) return;
  Random random(3);
  for (int count : {3, 7, 259}) {
    Batch apart = hostile_batch(entry_of(e), count, random);
    const VmStatus status = apart.call(e.call);
    // A scalar operand is a single element, too short to hold the results, so only the first
    // source is overwritten then.
    for (int s = 0; s < (e.shape.scalar_operand ? 1 : e.shape.operands); ++s) {
      for (int d = 0; d < e.shape.destinations; ++d) {
        Batch batch = apart;
        std::byte* dst[] = {batch.dst[0].data(), batch.dst[1].data()};
        dst[d] = batch.src[s].data();
        EXPECT_EQ(e.call(batch.src[0].data(), batch.src[1].data(), dst[0], dst[1], count), status);
        EXPECT_TRUE(batch.src[s] == apart.dst[d] && batch.dst[1 - d] == apart.dst[1 - d])
            << "source " << s << " as destination " << d << ", count " << count;
      }
    }
  }
}

void reports_each_warning(const Export& e) {
  const Entry& entry = entry_of(e);
  const Shape& shape = e.shape;
  Random random(4);
  for (int round = 0; round < 4; ++round) {
    Batch batch = hostile_batch(entry, 131, random);
    Recording recording;
    const VmStatus status = batch.call(e.call);
    EXPECT_EQ(status, recording.reports.empty() ? VmOk : recording.reports.back().code);

    std::set<int> seen;
    for (const Report& r : recording.reports) {
      ASSERT_EQ(std::ranges::count(entry.row->warnings, r.code), 1) << "status " << r.code;
      ASSERT_TRUE(seen.insert(r.index).second) << "element " << r.index << " is reported twice";
      ASSERT_EQ(r.element_size, static_cast<int>(shape.result_size()));
      ASSERT_EQ(r.src1, batch.src[0].data());
      // An export without a second array reports the first one's address again, for sources and
      // destinations alike.
      ASSERT_EQ(r.src2, batch.src[shape.scalar_operand ? 0 : shape.operands - 1].data());
      ASSERT_EQ(r.dst1, batch.dst[0].data());
      ASSERT_EQ(r.dst2, batch.dst[shape.destinations - 1].data());
      for (int d = 0; d < shape.destinations; ++d) {
        ASSERT_EQ(
            std::memcmp(r.result[d], &batch.dst[d].at(r.index * r.element_size), r.element_size), 0)
            << "element " << r.index << " is reported before it is stored";
      }
    }
  }
}

void gives_the_environment_back(const Export& e) {
  const Row& row = *entry_of(e).row;
  const Flags rule = row.flags != nullptr ? row.flags(e) : Flags::Cleared;
  Random random(5);
  Batch batch = hostile_batch(entry_of(e), 259, random);
  const VmStatus status = batch.call(e.call);
  const Batch masked = batch;

  constexpr std::uint32_t raised = 0x05;  // invalid and divide-by-zero
  // The second and fourth modes leave exceptions unmasked, so one raised inside the call would
  // trap unless the export masks them first.
  constexpr Mode callers[] = {
      {"default", 0x1F80 | raised, 0x037F},
      {"all unmasked", 0x0000, 0x0340},
      {"upward, flushing, 24-bit x87", 0xDFC0 | raised, 0x087F},
      {"downward, flushing, unmasked", 0xA040, 0x0640},
  };
  for (const Mode& caller : callers) {
    SCOPED_TRACE(caller.name);
    const bool unmasked = (caller.sse & mxcsr::masks) == 0;
    Registers after;
    VmStatus status_here;
    bool stack_is_empty;
    {
      const InMode in(caller);
      // With exceptions unmasked the division would trap, so the flag is set only in masked modes.
      // The call must leave it cleared.
      if (!unmasked) raise_x87_flag();
      status_here = batch.call(e.call);
      after = Registers();
      stack_is_empty = x87_stack_is_empty();
    }
    EXPECT_TRUE(stack_is_empty);
    EXPECT_EQ(after.x87_control, caller.x87);
    EXPECT_EQ(after.x87_flags, 0U);
    EXPECT_EQ(after.sse & ~mxcsr::flags, caller.sse & ~mxcsr::flags);

    const std::uint32_t before = caller.sse & mxcsr::flags;
    const std::uint32_t flags = after.sse & mxcsr::flags;
    // Cleared lets only the inexact flag remain. Kept demands the caller's flags and tolerates new
    // ones: 0x05 may become 0x25 but not 0x04. Any other rule wants the flags exactly as before.
    if (rule == Flags::Cleared) {
      EXPECT_EQ(flags & ~mxcsr::inexact, 0U);
    } else {
      EXPECT_EQ(rule == Flags::Kept ? flags & before : flags, before);
    }
    // Directed rounding may change results and warnings, so only the other callers are compared
    // with the first run.
    if (!caller.is_directed()) {
      EXPECT_EQ(status_here, status);
      EXPECT_TRUE(batch.dst[0] == masked.dst[0] && batch.dst[1] == masked.dst[1]);
    }
  }
}

const SharedTest contract("Contract", [](const Entry& entry) {
  for (const Export* e : entry.exports) {
    SCOPED_TRACE(e->name);
    rejects_bad_arguments(*e);
    stays_within_the_count(*e);
    works_in_place(*e);
    reports_each_warning(*e);
    gives_the_environment_back(*e);
  }
});

}  // namespace
}  // namespace zelvm::test
