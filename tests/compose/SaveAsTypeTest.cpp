// Which type "Save as" writes: the name's extension, else the chosen type.
#include <gtest/gtest.h>

#include "compose/SaveAsType.h"

namespace qv {
namespace {

TEST(SaveAsType, TheExtensionDecidesAndTheChosenTypeFillsIn) {
  using T = PictureFileType;
  struct Case {
    const char* path;
    int selected;
    T expected;
  };
  const Case cases[] = {
      {"/p/a.png", 2, T::Png},       {"/p/a.JPG", 0, T::Jpeg},     {"/p/a.Jpeg", 2, T::Jpeg},
      {"/p/a.jfif", 0, T::Jpeg},     {"/p/a.BMP", 1, T::Bmp},      {"/p/a.dib", 0, T::Bmp},
      {"/p/a.png.bmp", 0, T::Bmp},   // the last extension counts
      {"/p/a.txt", 1, T::Jpeg},      // unknown: the type chosen
      {"/p/a.tar.gz", 2, T::Bmp},    {"/p/bare", 1, T::Jpeg},
      {"/p/.png", 2, T::Bmp},        // a hidden name has no extension
      {"/p/dir.png/bare", 1, T::Jpeg},  // a dot in a folder's name is no extension
      {"/p/a.", 0, T::Png},          {"/p/a.txt", -1, T::Png},  // out of range: PNG
      {"/p/a.txt", 3, T::Png},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SaveAsType(c.path, c.selected), c.expected) << c.path << " " << c.selected;
}

}  // namespace
}  // namespace qv
