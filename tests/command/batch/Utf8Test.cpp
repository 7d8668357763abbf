#include <gtest/gtest.h>

#include "command/batch/Utf8.h"

namespace qv::command::batch {
namespace {

TEST(Utf8, AcceptsWellFormedTextAndRefusesEveryMalformedSequence) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"plain ASCII, with \t and \n", true},
      {"\xC2\xA9 \xE4\xBD\xA0\xE5\xA5\xBD \xF0\x9F\x98\x80", true},  // 2, 3 and 4 bytes
      {"\xF4\x8F\xBF\xBF", true},                                     // U+10FFFF
      {"\xEF\xBB\xBF", true},                                         // BOM inside a field
      {"\x80", false},                  // a continuation byte alone
      {"\xC0\xAF", false},              // overlong '/'
      {"\xE0\x80\xAF", false},          // overlong, three bytes
      {"\xF0\x80\x80\xAF", false},      // overlong, four bytes
      {"\xED\xA0\x80", false},          // a surrogate
      {"\xF4\x90\x80\x80", false},      // above U+10FFFF
      {"\xF5\x80\x80\x80", false},
      {"\xE4\xBD", false},              // cut short at the end
      {"\xE4\xBD" "a", false},          // cut short before ASCII
      {"\xFF", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
}

}  // namespace
}  // namespace qv::command::batch
