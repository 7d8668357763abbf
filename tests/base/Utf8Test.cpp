// Well-formed UTF-8, as the command's arguments and the batch list are checked.
#include <gtest/gtest.h>

#include <string>

#include "base/Utf8.h"

namespace qv {
namespace {

TEST(Utf8, OnlyWellFormedTextPasses) {
  struct Case {
    std::string text;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"plain", true},
      {"对话一", true},
      {"\xf0\x9f\x98\x80", true},      // U+1F600, four bytes
      {"\xef\xbf\xbf", true},          // U+FFFF, a noncharacter, is still UTF-8
      {"\xc2\x80", true},              // U+0080
      {"\xf4\x8f\xbf\xbf", true},      // U+10FFFF, the last one
      {std::string("a\0b", 3), true},  // a NUL is a character; callers refuse it
      {"\xff\xfe\xfe\xff", false},     // UTF-16 byte order marks
      {"\xc0\xaf", false},             // overlong "/"
      {"\xe0\x80\xaf", false},         // overlong, three bytes
      {"\xf0\x80\x80\xaf", false},     // overlong, four bytes
      {"\xed\xa0\x80", false},         // a surrogate
      {"\xf4\x90\x80\x80", false},     // above U+10FFFF
      {"\xe5\x9b", false},             // cut short
      {"ok\x80", false},               // a lone continuation byte
      {"\xe5\x9bx", false},            // a continuation missing
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsValidUtf8(c.text), c.valid) << testing::PrintToString(c.text);
}

}  // namespace
}  // namespace qv
