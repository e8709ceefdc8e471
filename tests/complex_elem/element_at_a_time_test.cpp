#include "tests/support/cases.h"

namespace zelvm::test {
namespace {

TEST(complex_elem, Grid) {
  for (std::string f : {"Log10","Sinh","Cosh","Tanh","Asinh","Acos","Acosh","Atanh"}) {
  std::vector<Case> c;
  const double g[]={0.0,-0.0,0.5,-0.5,1,-1,2,-2,inf,-inf,NAN};
  for (double x:g) for (double y:g) c.push_back({{x,y}});
  expect_cases({f+"_64fc_A53"},c);
  }
}

}  // namespace
}  // namespace zelvm::test
