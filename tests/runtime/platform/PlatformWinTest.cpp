// The Windows OS layer: the replacing writer and what it refuses, attributes,
// names the system would take for devices, UTF-8 names, file identity, the
// program's folder and DLLs loaded from an image in memory.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "runtime/platform/Platform.h"

namespace {

namespace fs = std::filesystem;
using qv::OsError;
namespace platform = qv::platform;

constexpr int kReadOnly = FILE_ATTRIBUTE_READONLY, kHidden = FILE_ATTRIBUTE_HIDDEN;

qv::ByteView Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The whole file through the layer's own reader, which takes no name for a device.
std::string ReadBack(const std::string& path) {
  platform::ReadOnlyFile file;
  if (!file.Open(path)) return {};
  std::string text(std::size_t(file.Size()), '\0');
  text.resize(file.ReadAt(0, text.data(), text.size()));
  return text;
}

qv::OsResult<> Replace(const std::string& path, const std::string& text,
                       platform::LinkHandling links = platform::LinkHandling::Follow) {
  platform::ReplacingFile file;
  qv::OsResult<> written = file.Open(path, links);
  if (written) written = file.Write(Bytes(text));
  if (written) written = file.Commit();
  return written;
}

// A drive letter no drive stands for.
std::string MissingDrive() {
  const DWORD drives = ::GetLogicalDrives();
  for (char letter = 'Y'; letter >= 'D'; --letter) {
    if (!(drives & (1u << (letter - 'A')))) return std::string{letter, ':'};
  }
  return {};
}

class PlatformWinTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return temp_.File(name); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names = temp_.Names();
    std::sort(names.begin(), names.end());
    return names;
  }
  qv::test::TempFolder temp_{"qv-platform-win"};
};

TEST_F(PlatformWinTest, ReplacesAFileWholeAndKeepsItsAttributes) {
  const std::string target = Path("1.bmp");
  ASSERT_TRUE(Replace(target, "first"));
  ASSERT_TRUE(platform::WriteAttributes(target, kHidden));
  ASSERT_TRUE(Replace(target, "second, longer"));
  EXPECT_EQ(ReadBack(target), "second, longer");
  // Windows marks the rewritten file for backup (archive) on its own.
  EXPECT_EQ(platform::ReadAttributes(target).value_or(0) & ~FILE_ATTRIBUTE_ARCHIVE, kHidden);
  EXPECT_EQ(Names(), std::vector<std::string>{"1.bmp"});  // no temporary left
}

TEST_F(PlatformWinTest, RefusesWhatItCannotReplaceAndLeavesItAsItWas) {
  fs::create_directory(Path("folder"));
  ASSERT_TRUE(Replace(Path("locked.jpg"), "kept"));
  ASSERT_TRUE(platform::WriteAttributes(Path("locked.jpg"), kReadOnly));
  const std::string missingDrive = MissingDrive();
  ASSERT_FALSE(missingDrive.empty());
  const struct {
    std::string path;
    OsError expected;
  } cases[] = {
      {"", OsError::EmptyPath},
      {Path("folder"), OsError::NotAFile},
      {Path("no-such-folder/1.bmp"), OsError::NoFolder},
      {Path("locked.jpg"), OsError::ReadOnlyTarget},
      {missingDrive + "\\1.bmp", OsError::NoDrive},
      {Path(std::string(300, 'n')), OsError::NameTooLong},
  };
  for (const auto& c : cases) EXPECT_EQ(Replace(c.path, "new"), qv::Unexpected(c.expected)) << c.path;
  EXPECT_EQ(ReadBack(Path("locked.jpg")), "kept");
  EXPECT_TRUE(platform::IsReadOnly(Path("locked.jpg")));
  EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "locked.jpg"}));
}

// Names that plain Windows calls take for devices, with trailing dots, or in
// Chinese are written as the files they name.
TEST_F(PlatformWinTest, WritesNamesTheSystemWouldTakeForDevicesAsFiles) {
  const std::string names[] = {"nul.bmp", "con", "aux.jpg", "trailing.", "图片 一.bmp"};
  for (const std::string& name : names) {
    ASSERT_TRUE(Replace(Path(name), "bytes of " + name)) << name;
    EXPECT_EQ(platform::TypeOf(Path(name)), platform::EntryType::File) << name;
    EXPECT_EQ(ReadBack(Path(name)), "bytes of " + name) << name;
  }
  EXPECT_TRUE(fs::exists(fs::path(temp_.Path()) / fs::path(L"图片 一.bmp")));
  // The folder's clean-up would take them for devices too.
  for (const std::string& name : names) {
    const std::string path = Path(name);
    std::wstring wide = L"\\\\?\\" + fs::path(std::u8string(path.begin(), path.end())).wstring();
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    ::DeleteFileW(wide.c_str());
  }
}

TEST_F(PlatformWinTest, ReadsOnlyRegularFiles) {
  ASSERT_TRUE(Replace(Path("a.jpg"), "0123456789"));
  platform::ReadOnlyFile file;
  ASSERT_TRUE(file.Open(Path("a.jpg")));
  EXPECT_EQ(file.Size(), 10u);
  char middle[4] = {};
  EXPECT_EQ(file.ReadAt(8, middle, 4), 2u);  // short at the end
  EXPECT_EQ(std::string(middle, 2), "89");
  EXPECT_FALSE(file.Open(temp_.Path()));
  EXPECT_FALSE(file.Open("nul"));
  EXPECT_FALSE(file.Open(Path("missing")));
  EXPECT_FALSE(file.Open("con"));
  EXPECT_EQ(platform::TypeOf(temp_.Path()), platform::EntryType::Directory);
  EXPECT_EQ(platform::TypeOf(Path("missing")), platform::EntryType::Missing);
}

TEST_F(PlatformWinTest, OneFileHasOneIdentityWhateverItsSpelling) {
  fs::create_directory(Path("Sub"));
  ASSERT_TRUE(Replace(Path("Sub/x.bmp"), "x"));
  ASSERT_TRUE(Replace(Path("Sub/y.bmp"), "y"));
  std::string backslashed = Path("SUB\\X.BMP");
  const auto x = platform::IdentityOf(Path("Sub/x.bmp"));
  ASSERT_TRUE(x.has_value());
  EXPECT_EQ(platform::IdentityOf(backslashed), x);
  EXPECT_EQ(platform::IdentityOf(Path("Sub/../Sub/x.bmp")), x);
  EXPECT_NE(platform::IdentityOf(Path("Sub/y.bmp")), x);
  EXPECT_EQ(platform::IdentityOf(Path("Sub/none.bmp")), std::nullopt);
}

TEST_F(PlatformWinTest, RemovesOnlyTheTemporariesOfProcessesThatAreGone) {
  const std::string self = std::to_string(::GetCurrentProcessId());
  const std::vector<std::string> names{"1.bmp.part-4000000-0", "1.bmp.part-" + self + "-0",
                                       "other.part-4000000-0", "1.bmp.part-x-0"};
  for (const std::string& name : names) std::ofstream(Path(name)) << "stale";
  platform::RemoveAbandonedTemporaries(temp_.Path(), {"1.bmp"});
  EXPECT_EQ(Names(), (std::vector<std::string>{"1.bmp.part-" + self + "-0", "1.bmp.part-x-0",
                                               "other.part-4000000-0"}));
}

TEST(PlatformWin, AFileUrlsPathLosesTheSlashBeforeItsDrive) {
  EXPECT_EQ(platform::PathOfFileUrl("/C:/Users/a.jpg"), "C:/Users/a.jpg");
  EXPECT_EQ(platform::PathOfFileUrl("/d:/图片.png"), "d:/图片.png");
  EXPECT_EQ(platform::PathOfFileUrl("/folder/C:/a.jpg"), "/folder/C:/a.jpg");
  EXPECT_EQ(platform::PathOfFileUrl("/1:/a.jpg"), "/1:/a.jpg");
}

TEST(PlatformWin, TheExecutableFolderIsWhereThisProgramIs) {
  wchar_t path[MAX_PATH];
  ASSERT_GT(::GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
  const std::string folder = platform::ExecutableDirectory();
  EXPECT_EQ(folder.find('\\'), std::string::npos);
  EXPECT_NE(folder.back(), '/');
  const std::u8string utf8(folder.begin(), folder.end());
  EXPECT_EQ(fs::path(utf8), fs::path(path).parent_path());
}

// A DLL loaded from its bytes in memory: the program finds its entries, and
// the private copy goes when the DLL is closed, or when a later process finds
// the copy of one that is gone; a folder whose name only looks like one is
// left alone.
TEST(PlatformWin, LoadsALibraryFromItsImageAndRemovesTheCopy) {
  const std::string bytes = ReadBack(platform::ExecutableDirectory() + "/" + QV_TEST_LIBRARY);
  const qv::ByteBuffer image(bytes.begin(), bytes.end());
  ASSERT_FALSE(image.empty());
  wchar_t temp[MAX_PATH];
  ::GetTempPathW(MAX_PATH, temp);
  const fs::path images = fs::path(temp) / "Quorvane";
  const fs::path abandoned = images / "4000000-7";
  fs::create_directories(abandoned);
  std::ofstream(abandoned / "old.dll") << "left by a crash";
  // Not "<process>-<n>": a sign, a number past 32 bits, a counter of letters.
  const std::vector<fs::path> lookalikes = {images / "+4000000-7", images / "4294967297-7",
                                            images / "4000000-x"};
  for (const fs::path& folder : lookalikes) fs::create_directories(folder);

  const auto library = platform::OpenLibraryImage(image, QV_TEST_LIBRARY);
  ASSERT_TRUE(library);
  EXPECT_FALSE(fs::exists(abandoned));
  for (const fs::path& folder : lookalikes) {
    EXPECT_TRUE(fs::exists(folder)) << folder;
    fs::remove(folder);
  }
  using Answer = int (*)();
  const auto answer = reinterpret_cast<Answer>(platform::FindSymbol(*library, "QvTestAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  const std::string own = std::to_string(::GetCurrentProcessId()) + "-";
  const auto ownFolders = [&] {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(images))
      count += entry.path().filename().string().rfind(own, 0) == 0;
    return count;
  };
  EXPECT_EQ(ownFolders(), 1);
  platform::CloseLibrary(*library);
  EXPECT_EQ(ownFolders(), 0);
  EXPECT_FALSE(platform::OpenLibraryImage(Bytes("MZ not a DLL"), "bad.dll"));
  EXPECT_EQ(ownFolders(), 0);
}

}  // namespace
