// What the error hooks were told. The tests link these hooks in place of the library's empty ones.
#pragma once

#include <vector>

#include "zelvm.h"

namespace zelvm::test {

struct Report {
  VmStatus code;
  int index;
  const void *src1, *src2, *dst1, *dst2;
  const char* name;
  int element_size;             // tells the hooks apart
  unsigned char result[2][16];  // the element in each destination, as the hook found it
};

// Collects the reports made during its lifetime.
struct Recording {
  Recording();
  ~Recording();

  std::vector<Report> reports;
};

}  // namespace zelvm::test
