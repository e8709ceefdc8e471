#pragma once

#include <ostream>

#include "tools/accuracy/search.h"

namespace zelvm::test {

// The text of docs/accuracy.md.
void write_report(std::ostream& out, const Findings& findings, int samples);

}  // namespace zelvm::test
