// Compositions made through one session: each depends on its own request
// only, its files are the program's, and a picture the program would show
// empty is an error with the reason and no file.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <memory>

#include "TestPictures.h"
#include "command/Composition.h"
#include "runtime/Converter.h"

namespace qv::command {
namespace {

namespace fs = std::filesystem;

CompositionSession* session = nullptr;

ByteBuffer ReadBack(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return ByteBuffer(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const ByteBuffer& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The error in the words the command prints; empty when there is none.
std::string ErrorText(const CommandResult<>& result) {
  return result ? "" : DescribeCommandError(result.error());
}

class CompositionSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("qv-compose-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    const std::vector<std::uint8_t> rgb = imaging::test::SmoothRgb(64, 48, 5);
    jpeg_ = imaging::test::EncodeJpeg(64, 48, rgb);
    WriteFile(Path("picture.jpg"), jpeg_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  // Composes into <name>.bmp and returns its bytes (empty on failure).
  ByteBuffer ComposeBmp(const CompositionRequest& request, const std::string& name) {
    const CommandResult<> result = session->Compose(request, {Path(name + ".bmp"), "", ""});
    EXPECT_EQ(ErrorText(result), "");
    return ReadBack(Path(name + ".bmp"));
  }

  fs::path folder_;
  ByteBuffer jpeg_;
};

TEST_F(CompositionSessionTest, EachCompositionDependsOnItsOwnRequestOnly) {
  const CompositionRequest builtIn{{"第一行", "&Second", ""}, ""};
  const ByteBuffer first = ComposeBmp(builtIn, "first");
  ASSERT_EQ(first.size(), 616758u);
  const ByteBuffer other =
      ComposeBmp({{"", "", "a longer third line"}, Path("picture.jpg")}, "other");
  EXPECT_NE(other, first);
  // The built-in picture comes back and the other lines are gone.
  EXPECT_EQ(ComposeBmp(builtIn, "again"), first);
  EXPECT_EQ(ComposeBmp({{"", "", "a longer third line"}, Path("picture.jpg")}, "other2"), other);
}

TEST_F(CompositionSessionTest, JpegIsTheProgramsConversionAndPngHoldsTheSamePixels) {
  const CommandResult<> result =
      session->Compose({{"one", "两", "three"}, Path("picture.jpg")},
                       {Path("out.bmp"), Path("out.jpg"), Path("out.png")});
  ASSERT_EQ(ErrorText(result), "");
  // The program converts its written BMP at quality 30, optimized, no smoothing.
  ASSERT_TRUE(ConvertToJpeg(ProgramPath(Path("out.bmp")), ProgramPath(Path("program.jpg")), false,
                            30, true, 0));
  EXPECT_EQ(ReadBack(Path("out.jpg")), ReadBack(Path("program.jpg")));
  const QImage bmp(QString::fromStdString(Path("out.bmp")));
  const QImage png(QString::fromStdString(Path("out.png")), "PNG");
  ASSERT_EQ(bmp.size(), QSize(352, 584));
  EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), bmp.convertToFormat(QImage::Format_RGB32));
}

TEST_F(CompositionSessionTest, PicturesTheProgramWouldShowEmptyAreErrorsWithTheirReason) {
  WriteFile(Path("words.jpg"), ByteBuffer{'j', 'u', 's', 't', ' ', 'w', 'o', 'r', 'd', 's'});
  WriteFile(Path("cut.jpg"), ByteBuffer(jpeg_.begin(), jpeg_.begin() + 30));
  WriteFile(Path("huge.jpg"), imaging::test::ClaimingJpegSize(jpeg_, 65000, 65000));
  WriteFile(Path("empty.jpg"), {});
  fs::create_directories(Path("folder.jpg"));
  struct Case {
    std::string picture;
    const char* reason;
  };
  const Case cases[] = {
      {"missing.jpg", "no such file"}, {"folder.jpg", "is a folder"},
      {"empty.jpg", "empty"},          {"words.jpg", "not a picture format"},
      {"cut.jpg", "damaged"},          {"huge.jpg", "too large"},
  };
  for (const Case& c : cases) {
    const std::string error = ErrorText(session->Compose({{"line", "", ""}, Path(c.picture)},
                                                         {Path("out.bmp"), Path("out.jpg"), ""}));
    EXPECT_NE(error.find(Path(c.picture)), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(Path("out.bmp"))) << c.picture;
    EXPECT_FALSE(fs::exists(Path("out.jpg"))) << c.picture;
  }
  // The session goes on composing after them.
  EXPECT_EQ(ComposeBmp({{"", "", ""}, Path("picture.jpg")}, "fine").size(), 616758u);
}

TEST_F(CompositionSessionTest, AnOutputThatCannotBeWrittenIsAnErrorNamingIt) {
  const std::string missingFolder =
      ErrorText(session->Compose({}, {Path("no/such/out.bmp"), "", ""}));
  EXPECT_EQ(missingFolder, "cannot write " + Path("no/such/out.bmp") + ": no such folder");
  fs::create_directories(Path("taken.png"));
  const std::string folderInTheWay =
      ErrorText(session->Compose({}, {Path("out.bmp"), "", Path("taken.png")}));
  // The other outputs are still written.
  EXPECT_EQ(folderInTheWay, "cannot write " + Path("taken.png") +
                                ": a folder, pipe or device of that name is in the way");
  EXPECT_EQ(ReadBack(Path("out.bmp")).size(), 616758u);
}

}  // namespace
}  // namespace qv::command

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // One session for the whole process, as a batch has.
  auto owned = std::make_unique<qv::command::CompositionSession>(argc, argv);
  qv::command::session = owned.get();
  return RUN_ALL_TESTS();
}
