// On Windows the program's DOS paths are the system's own: no drive map
// unless QUORVANE_DRIVES asks for one, and a missing drive is said as such.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "runtime/Files.h"
#include "ResultChecks.h"

namespace qv {
namespace {

// A drive letter no drive stands for.
char MissingDrive() {
  const DWORD drives = ::GetLogicalDrives();
  for (char letter = 'Y'; letter >= 'D'; --letter) {
    if (!(drives & (1u << (letter - 'A')))) return letter;
  }
  return 0;
}

TEST(DriveFoldersWin, ADriveIsTheSystemsOwn) {
  ASSERT_EQ(::_putenv_s("QUORVANE_DRIVES", ""), 0);
  EXPECT_EQ(DriveFolder('d'), std::optional<HostPath>(HostPath("D:")));
  EXPECT_EQ(ResolveHostPath("d:\\1.bmp"), std::optional<HostPath>(HostPath("D:/1.bmp")));
  EXPECT_EQ(ResolveHostPath("c:\\1.jpg"), std::optional<HostPath>(HostPath("C:/1.jpg")));
}

TEST(DriveFoldersWin, AMissingDriveIsSaidToBeMissingAndNothingIsWritten) {
  ASSERT_EQ(::_putenv_s("QUORVANE_DRIVES", ""), 0);
  const char letter = MissingDrive();
  ASSERT_NE(letter, 0);
  const std::string path = std::string(1, letter) + ":\\1.bmp";
  const std::uint8_t bytes[] = {'B', 'M'};
  EXPECT_EQ(test::ErrorOf(ReplaceWholeFile(ProgramPath(path), {ByteView(bytes)})),
            test::Failed(OsError::NoDrive));
  EXPECT_FALSE(PathExists(ProgramPath(path)));
}

}  // namespace
}  // namespace qv
