/*
 * Routes the four error hooks through one function into the Recording that is alive, found by a
 * file-wide pointer.
 */
#include "tests/support/reports.h"

#include <cstring>

#include "frame/hooks.h"

namespace zelvm {
namespace {

test::Recording* recording = nullptr;

void record(VmStatus code, int index, const void* src1, const void* src2, void* dst1, void* dst2,
            const char* name, int size) {
  if (recording == nullptr) return;
  test::Report report = {code, index, src1, src2, dst1, dst2, name, size, {}};
  // The elements are copied during the call, so that later writes to the arrays do not alter the
  // report. Both destinations are read at `index`, and an element may have at most 16 bytes.
  std::memcpy(report.result[0], static_cast<char*>(dst1) + index * size, size);
  std::memcpy(report.result[1], static_cast<char*>(dst2) + index * size, size);
  recording->reports.push_back(report);
}

}  // namespace

// One recording at a time: a second would take over the pointer, and its end would clear it.
test::Recording::Recording() { recording = this; }
test::Recording::~Recording() { recording = nullptr; }

#define RECORDING_HOOK(hook, T)                                                   \
  void hook(VmStatus code, int i, const T* src1, const T* src2, T* dst1, T* dst2, \
            const char* name) {                                                   \
    record(code, i, src1, src2, dst1, dst2, name, sizeof(T));                     \
  }

RECORDING_HOOK(own_zels_sError, Flt32)
RECORDING_HOOK(own_zels_dError, Flt64)
RECORDING_HOOK(own_zels_cError, Cplx32)
RECORDING_HOOK(own_zels_zError, Cplx64)

}  // namespace zelvm
