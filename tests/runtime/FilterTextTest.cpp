// A common dialog component's "|"-separated filter in the toolkit's syntax.
#include <gtest/gtest.h>

#include "runtime/detail/FilterText.h"

namespace qv::detail {
namespace {

TEST(FilterText, PairsBecomeNameFilters) {
  struct Case {
    const char* filter;
    const char* expected;
  };
  const Case cases[] = {
      {"*.jpg|*.jpg", "*.jpg (*.jpg)"},
      {"*.jpg|*.jpg||", "*.jpg (*.jpg)"},
      {"*.jpg|*.jpg  \t\n", "*.jpg (*.jpg)"},
      {"图片|*.jpg;*.jpeg|所有文件|*.*", "图片 (*.jpg *.jpeg);;所有文件 (*.*)"},
      {"a|*.a||b|*.b", "a (*.a)"},  // the list ends at the first empty part
      {"a|*.a|b", "a (*.a)"},       // a description without patterns is dropped
      {"a|*.a|b|", "a (*.a)"},
      {"a|;", ""},
      {"", ""},
      {"   ", ""},
      {"|*.a", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(QtNameFilter(c.filter), c.expected) << c.filter;
}

}  // namespace
}  // namespace qv::detail
