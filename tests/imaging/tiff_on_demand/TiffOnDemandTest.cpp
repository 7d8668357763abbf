// The TIFF reader opens libtiff for a TIFF and only then, through the
// library loader the program gave the codecs.
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "HandMadeTiff.h"
#include "imaging/ImageSource.h"
#include "imaging/SourceReaders.h"
#include "imaging/TiffLibrary.h"
#include "runtime/platform/ImagingServices.h"

namespace qv::imaging {
namespace {

bool TiffLoaded() {
#ifdef _WIN32
  return ::GetModuleHandleA(QV_TIFF_LIBRARY) != nullptr;
#else
  void* handle = dlopen(QV_TIFF_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr) dlclose(handle);
  return handle != nullptr;
#endif
}

// The reader's error; none when it read the picture.
std::optional<ImagingError> ReadError(const ImagingResult<>& read) {
  if (read) return std::nullopt;
  return read.error();
}

// A 2 x 2 uncompressed RGB TIFF, written by hand so that no libtiff is
// needed to make it: red, green / blue, white.
std::vector<std::uint8_t> SmallRgbTiff() {
  const std::uint8_t pixels[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  return test::HandMadeRgbTiff(2, 2, 1, ByteView(pixels, sizeof pixels));
}

// Without a loader a TIFF is unreadable, as when libtiff is missing.
TEST(TiffOnDemand, WithoutALoaderATiffIsNotRead) {
  SetLibraryLoader(nullptr);
  const std::vector<std::uint8_t> tiff = SmallRgbTiff();
  MemorySource source(ByteView(tiff.data(), tiff.size()));
  Raster raster;
  EXPECT_EQ(ReadError(ReadTiff(source, 1 << 20, raster)), ImagingError::Damaged);
  EXPECT_FALSE(TiffLoaded());
}

TEST(TiffOnDemand, OpensLibtiffForATiffAndNotBefore) {
  ConnectImagingToPlatform();
  ASSERT_FALSE(TiffLoaded());
  const std::vector<std::vector<std::uint8_t>> others = {
      {'B', 'M', 0, 0, 0, 0, 0, 0}, {0x89, 'P', 'N', 'G', 13, 10, 26, 10}, {'I', 'I'}, {}};
  for (const auto& bytes : others) {
    MemorySource source(ByteView(bytes.data(), bytes.size()));
    Raster raster;
    EXPECT_EQ(ReadError(ReadTiff(source, 1 << 20, raster)), ImagingError::NotThisFormat);
  }
  EXPECT_FALSE(TiffLoaded());

  const std::vector<std::uint8_t> tiff = SmallRgbTiff();
  MemorySource source(ByteView(tiff.data(), tiff.size()));
  Raster raster;
  ASSERT_TRUE(ReadTiff(source, 1 << 20, raster));
  EXPECT_TRUE(TiffLoaded());
  EXPECT_EQ(raster.width, 2);
  EXPECT_EQ(raster.height, 2);
  ASSERT_EQ(raster.components, 3);
  const std::vector<std::uint8_t> expected = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  EXPECT_EQ(std::vector<std::uint8_t>(raster.pixels.begin(), raster.pixels.end()), expected);
}

TEST(TiffOnDemand, ATiffWithAMangledDirectoryIsNotRead) {
  ConnectImagingToPlatform();
  std::vector<std::uint8_t> tiff = SmallRgbTiff();
  tiff[4] = 0xF0;  // the directory offset now points past the end
  MemorySource source(ByteView(tiff.data(), tiff.size()));
  Raster raster;
  EXPECT_FALSE(ReadTiff(source, 1 << 20, raster));
}

TEST(TiffOnDemand, AMissingLibraryIsReportedNotFatal) {
  ConnectImagingToPlatform();
  const LibraryLoader& loader = *CurrentLibraryLoader();
  EXPECT_FALSE(LoadTiffLibrary(loader, "libtiff-not-installed.so.99").has_value());
  // A library without libtiff's entries is refused too.
  EXPECT_FALSE(LoadTiffLibrary(loader, "libc.so.6").has_value());
  const auto real = LoadTiffLibrary(loader, QV_TIFF_LIBRARY);
  ASSERT_TRUE(real.has_value());
  EXPECT_NE(real->readRgbaImageOriented, nullptr);
}

// A loader that has every entry but the one named in `missing`, and records
// what it was asked to open and close.
struct FakeLibrary {
  static inline std::string opened, missing;
  static inline int closed = 0;
  static inline char handle, entry;
  static void* Open(const char* name) {
    opened = name;
    return &handle;
  }
  static void* Find(void* library, const char* name) {
    return library == &handle && missing != name ? &entry : nullptr;
  }
  static void Close(void* library) { closed += library == &handle ? 1 : 100; }
};
constexpr LibraryLoader kFakeLoader{FakeLibrary::Open, FakeLibrary::Find, FakeLibrary::Close};

TEST(TiffOnDemand, TheEntriesComeFromTheLoaderAndAMissingOneClosesTheLibrary) {
  for (const char* missing : {"", "TIFFOpenOptionsAlloc", "TIFFReadRGBAImageOriented"}) {
    FakeLibrary::opened.clear();
    FakeLibrary::missing = missing;
    FakeLibrary::closed = 0;
    const auto library = LoadTiffLibrary(kFakeLoader, "libtiff.so.test");
    EXPECT_EQ(FakeLibrary::opened, "libtiff.so.test");
    if (*missing == '\0') {
      ASSERT_TRUE(library.has_value());
      EXPECT_EQ(reinterpret_cast<void*>(library->clientOpenExt), &FakeLibrary::entry);
      EXPECT_EQ(reinterpret_cast<void*>(library->readRgbaImageOriented), &FakeLibrary::entry);
      EXPECT_EQ(FakeLibrary::closed, 0);
    } else {
      EXPECT_FALSE(library.has_value()) << missing;
      EXPECT_EQ(FakeLibrary::closed, 1) << missing;
    }
  }
}

}  // namespace
}  // namespace qv::imaging
