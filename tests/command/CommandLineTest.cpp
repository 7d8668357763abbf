// The command's arguments: what is composed, and the exit for everything else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HostFileNames.h"
#include "command/CommandLine.h"

namespace qv::command {
namespace {

// The result of one parse, plus everything it wrote to standard output and standard error.
struct Parsed {
  ParsedCommandLine parsed;
  std::string out, err;
};

Parsed Parse(std::vector<const char*> arguments) {
  // ParseCommandLine reads argv-style input, so the program name goes first; {"--jpeg", "a.jpg"}
  // thus reaches it as argc 3.
  arguments.insert(arguments.begin(), "quorvane-compose");
  std::ostringstream out, err;
  const ParsedCommandLine parsed =
      ParseCommandLine(int(arguments.size()), arguments.data(), out, err);
  return {parsed, out.str(), err.str()};
}

TEST(CommandLine, EverySettingReachesTheRequest) {
  // Both spellings are used: "--opt value" and "--opt=value". "--line2=" must give an empty line,
  // and "--jpeg=-" keeps "-" as the path.
  const Parsed run = Parse({"--line1", "First & last", "--line2=", "--line3=第三行", "--picture",
                         "/pictures/a b.jpg", "--bmp", "out.bmp", "--jpeg=-", "--png", "o.png"});
  ASSERT_TRUE(run.parsed.compose) << run.err;
  const CommandLine& line = *run.parsed.compose;
  EXPECT_EQ(line.request.lines[0], "First & last");
  EXPECT_EQ(line.request.lines[1], "");
  EXPECT_EQ(line.request.lines[2], "第三行");
  EXPECT_EQ(line.request.picturePath, "/pictures/a b.jpg");
  EXPECT_EQ(line.outputs.bmpPath, "out.bmp");
  EXPECT_EQ(line.outputs.jpegPath, "-");
  EXPECT_EQ(line.outputs.pngPath, "o.png");
  EXPECT_TRUE(run.err.empty());
}

// Naming a single output leaves the picture path, all three lines and every other output empty.
TEST(CommandLine, DefaultsAreTheBuiltInPictureAndEmptyLines) {
  const Parsed run = Parse({"--jpeg", "a.jpg"});
  ASSERT_TRUE(run.parsed.compose) << run.err;
  EXPECT_TRUE(run.parsed.compose->request.picturePath.empty());
  for (const std::string& line : run.parsed.compose->request.lines) EXPECT_TRUE(line.empty());
  EXPECT_TRUE(run.parsed.compose->outputs.bmpPath.empty());
}

TEST(CommandLine, HelpVersionAndUsageErrorsExitWithoutComposing) {
  struct Case {
    std::vector<const char*> arguments;
    int exitCode;
    const char* inOut;  // expected on standard output
    const char* inErr;  // expected on standard error
  };
  const Case cases[] = {
      {{"--help"}, kExitSuccess, "--picture FILE", ""},
      {{"-h", "--bmp", "x"}, kExitSuccess, "Usage", ""},
      {{"--version"}, kExitSuccess, "quorvane-compose 1.0.0", ""},
      {{}, kExitUsage, "", "nothing to write"},
      {{"--line1", "only a line"}, kExitUsage, "", "nothing to write"},
      {{"--bogus", "--bmp", "a.bmp"}, kExitUsage, "", "--bogus"},
      {{"--bmp", "a.bmp", "stray"}, kExitUsage, "", "stray"},
      {{"--bmp"}, kExitUsage, "", "--bmp"},
      {{"--bmp", "-", "--png", "-"}, kExitUsage, "", "standard output"},
      {{"--bmp", "same", "--jpeg", "same"}, kExitUsage, "", "same file: same"},
      // GBK bytes from a terminal that is not set to UTF-8.
      {{"--line2", "\xc4\xe3\xba\xc3", "--bmp", "a.bmp"}, kExitUsage, "", "--line2 is not valid UTF-8"},
  };
  for (const Case& c : cases) {
    const Parsed run = Parse(c.arguments);
    // shown is the first argument, or "(none)" for the empty list, so each failure message names
    // its case.
    const std::string shown = c.arguments.empty() ? "(none)" : c.arguments.front();
    EXPECT_FALSE(run.parsed.compose) << shown;
    EXPECT_EQ(run.parsed.exitCode, c.exitCode) << shown;
    // An empty expected text is found at position 0 of any string, so cases that expect nothing on
    // a stream pass these checks.
    EXPECT_NE(run.out.find(c.inOut), std::string::npos) << shown << ": " << run.out;
    EXPECT_NE(run.err.find(c.inErr), std::string::npos) << shown << ": " << run.err;
    // A usage error must write nothing to standard output and must prefix standard error with the
    // program name.
    if (c.exitCode == kExitUsage) {
      EXPECT_TRUE(run.out.empty()) << shown;
      EXPECT_TRUE(run.err.starts_with("quorvane-compose: ")) << shown << ": " << run.err;
    }
  }
}

// Outputs that are one file, or the picture being read, whatever their
// spelling, are refused before anything is written; --jobs says plainly
// what it takes.
TEST(CommandLine, OneFileUnderTwoNamesIsAUsageError) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / "qv-command-line-same";
  // Clearing first keeps leftovers from an earlier run from changing the results.
  fs::remove_all(folder);
  // "sub" exists so that the "sub/../s.out" spelling passes through a real folder.
  fs::create_directories(folder / "sub");
  // The picture must exist before a second name for it can be made.
  std::ofstream(folder / "picture.jpg") << "x";
  test::MakeSecondName(folder / "picture.jpg", folder / "link.jpg");
  const std::string here = folder.string(), picture = here + "/picture.jpg";
  // Three spellings of one output file, none of which is ever created.
  const std::string abs = here + "/s.out", dotted = here + "/./s.out", up = here + "/sub/../s.out";
  // A genuinely different file, which must be accepted alongside abs.
  const std::string link = here + "/link.jpg", other = here + "/t.out";
  struct Case {
    std::vector<const char*> arguments;
    const char* inErr;  // empty: accepted
  };
  const Case cases[] = {
      {{"--bmp", abs.c_str(), "--jpeg", dotted.c_str()}, "two outputs name the same file"},
      {{"--bmp", abs.c_str(), "--png", up.c_str()}, "two outputs name the same file"},
      {{"--picture", picture.c_str(), "--jpeg", picture.c_str()}, "is the picture being read"},
      {{"--picture", picture.c_str(), "--bmp", link.c_str()}, "is the picture being read"},
      {{"--picture", link.c_str(), "--png", picture.c_str()}, "is the picture being read"},
      {{"--bmp", abs.c_str(), "--jpeg", other.c_str()}, ""},
      {{"--batch", "l.csv", "--out", "o", "--jobs", "0"},
       "--jobs takes a whole number of at least 1, not \"0\""},
      {{"--batch", "l.csv", "--out", "o", "--jobs", "-3"}, "--jobs takes a whole number"},
      {{"--batch", "l.csv", "--out", "o", "--jobs", "1e400"}, "--jobs takes a whole number"},
  };
  for (const Case& c : cases) {
    const Parsed run = Parse(c.arguments);
    const std::string shown = c.arguments[1];
    // An empty inErr marks a case that must compose rather than be refused.
    if (*c.inErr == '\0') {
      EXPECT_TRUE(run.parsed.compose) << shown << ": " << run.err;
      continue;
    }
    EXPECT_EQ(run.parsed.exitCode, kExitUsage) << shown;
    EXPECT_NE(run.err.find(c.inErr), std::string::npos) << shown << ": " << run.err;
    // Checked for every refused case, including "1e400", which is beyond the range of a double.
    EXPECT_EQ(run.err.find("1797693"), std::string::npos) << run.err;  // no huge range
  }
  // Removed at the end; the removal before creation also covers a run that stopped early.
  fs::remove_all(folder);
}

}  // namespace
}  // namespace qv::command
