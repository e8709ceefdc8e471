#pragma once

#include <string>

#include "tools/accuracy/search.h"

namespace zelvm::test {

// Writes docs/accuracy.md, or only the rows of these findings in it.
void write_report(const std::string& path, const Findings& findings, int samples, bool rows_only);

}  // namespace zelvm::test
