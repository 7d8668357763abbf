// Saves on a full disk, which a file size limit or a small file system
// mounted in a private mount namespace stands for: both are Linux's own.
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "SaveComposedPictureAsFixture.h"
#include "SaveComposedPictureFixture.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// The disk fills while the BMP is written: a file size limit stands for it,
// set in a child process of its own (the test re-run by the death test
// machinery), which reports what it saw and exits. The runtime's start-up
// alone keeps the limit's signal from ending the process.
TEST_F(SaveComposedPictureTest, FullDiskKeepsTheEarlierBmp) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ApplyLines("先前的一次", "", "");
  ASSERT_EQ(SaveMessage(), kSaved);
  const std::string earlier = Bmp();
  ApplyLines("这一次", "", "");
  const auto saveOnAFullDisk = [&] {
    const rlimit limit{100000, 100000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const auto seen = Save();
    bool onlyTheBmp = true;
    for (const auto& entry : fs::directory_iterator(drives.Drive('D'))) {
      onlyTheBmp = onlyTheBmp && entry.path().filename() == "1.bmp";
    }
    MessageCatcher::Report(seen);
    std::cerr << (Bmp() == earlier ? "earlier bmp kept" : "bmp changed") << "\n"
              << (onlyTheBmp ? "no temporary left" : "temporary left") << std::endl;
    fs::remove_all(drives.Root());  // the child ends without running destructors
    std::_Exit(0);
  };
  EXPECT_EXIT(saveOnAFullDisk(), ::testing::ExitedWithCode(0),
              "messages: 1\nmessage: 无法写入 d:\\\\1.bmp：磁盘已满\n.*earlier bmp kept\nno "
              "temporary left");
}

// Mounts a one-page file system over drive C in a mount namespace of this
// process's own; false where that is not allowed.
bool MountFullDriveC(const std::string& folder) {
  return ::unshare(CLONE_NEWNS) == 0 &&
         ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=4k") == 0;
}

// Drive C fills while the JPEG is written: the message gives that reason, the
// earlier JPEG stays and nothing of the save is left on drive C.
TEST_F(SaveComposedPictureTest, FullDriveCKeepsTheEarlierJpegAndSaysSo) {
  fs::create_directories(drives.Drive('C'));
  const pid_t probe = ::fork();
  ASSERT_GE(probe, 0);
  if (probe == 0) std::_Exit(MountFullDriveC(drives.Drive('C')) ? 0 : 1);
  int status = 0;
  ASSERT_EQ(::waitpid(probe, &status, 0), probe);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    GTEST_SKIP() << "no private mount of a small file system here";
  }
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto saveOnAFullDriveC = [&] {
    if (!MountFullDriveC(drives.Drive('C'))) std::_Exit(2);
    TempDrives::WriteHostFile(JpegPath(), "earlier jpeg");
    const auto seen = Save();
    std::vector<std::string> onC;
    for (const auto& entry : fs::directory_iterator(drives.Drive('C'))) {
      onC.push_back(entry.path().filename().string());
    }
    MessageCatcher::Report(seen);
    std::cerr << (Jpeg() == "earlier jpeg" ? "earlier jpeg kept" : "jpeg changed") << "\n"
              << (Bmp().size() == kBmpLength ? "new bmp" : "no bmp") << "\n"
              << (onC == std::vector<std::string>{"1.jpg"} ? "no temporary left" : "temporary left")
              << std::endl;
    ::umount(drives.Drive('C').c_str());
    fs::remove_all(drives.Root());  // the child ends without running destructors
    std::_Exit(0);
  };
  EXPECT_EXIT(saveOnAFullDriveC(), ::testing::ExitedWithCode(0),
              "messages: 1\nmessage: 无法写入 c:\\\\1.jpg：磁盘已满\nearlier jpeg kept\nnew bmp\nno "
              "temporary left");
}

// The disk fills while the file is written: a file size limit stands for it,
// in a child process of its own. The earlier file stays whole and no
// temporary is left beside it.
TEST_F(SaveComposedPictureAsTest, AFullDiskKeepsTheEarlierFileWholeAndSaysSo) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string path = target + "/kept.bmp";
  const std::string earlier(4000, 'e');
  TempDrives::WriteHostFile(path, earlier);
  const auto saveOnAFullDisk = [&] {
    const rlimit limit{100000, 100000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const auto seen = SaveAs(
        [&](QFileDialog& dialog) { FileDialogDriver::Confirm(dialog, path); },
        [](QMessageBox& box) {
          if (box.button(QMessageBox::Yes)) box.button(QMessageBox::Yes)->click();
        });
    MessageCatcher::Report(seen);
    std::cerr << (TempDrives::ReadHostFile(path) == earlier ? "earlier file kept" : "file changed")
              << "\n"
              << (FilesIn(target) == std::vector<std::string>{"kept.bmp"} ? "no temporary left"
                                                                          : "temporary left")
              << std::endl;
    fs::remove_all(drives.Root());  // the child ends without running destructors
    std::_Exit(0);
  };
  EXPECT_EXIT(saveOnAFullDisk(), ::testing::ExitedWithCode(0),
              "messages: 2\nmessage: .*kept.bmp.*\nmessage: 无法写入 .*/kept.bmp：磁盘已满\n"
              "earlier file kept\nno temporary left");
}

}  // namespace
}  // namespace qv::test
