/*
 * Turns each SharedTest object into one googletest test per catalogue entry: its constructor puts
 * a name and a body in a list, and main crosses that list with the catalogue before running
 * everything.
 */
#include "tests/shared/shared_test.h"

namespace zelvm::test {
namespace {

using Body = void (*)(const Entry&);

std::vector<std::pair<std::string, Body>>& shared_tests() {
  // A function-local static exists by its first use, whatever order the files' global SharedTest
  // objects are constructed in.
  static std::vector<std::pair<std::string, Body>> all;
  return all;
}

struct EntryTest : testing::Test {
  EntryTest(Body test_body, const Entry& tested) : body(test_body), entry(tested) {}
  void TestBody() override { body(entry); }

  Body body;
  const Entry& entry;
};

void register_shared_tests() {
  for (const auto& shared : shared_tests()) {
    for (const Entry& entry : catalogue()) {
      testing::RegisterTest((entry.row->family + "/" + shared.first).c_str(), entry.name.c_str(),
                            nullptr, nullptr, __FILE__, __LINE__, [&]() -> testing::Test* {
                              // The closure refers to the list's element, so the list must not
                              // grow after registration.
                              return new EntryTest(shared.second, entry);
                            });
    }
  }
}

}  // namespace

SharedTest::SharedTest(const char* kind, Body body) { shared_tests().emplace_back(kind, body); }

}  // namespace zelvm::test

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  zelvm::test::register_shared_tests();
  return RUN_ALL_TESTS();
}
