// Tests that the catalogue drives.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/catalogue.h"

namespace zelvm::test {

// Makes `body` a test of every entry, named like "real_explog/Accuracy.Exp_64f".
struct SharedTest {
  SharedTest(const char* kind, void (*body)(const Entry&));
};

}  // namespace zelvm::test
