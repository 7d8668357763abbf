/*
 * Tests the planning step between reading a list and composing. NameProblem refuses output names,
 * and ListFolder with JoinPicturePath finds pictures relative to the list. PlanBatch turns rows
 * into RowJob values with output paths, or a problem. OutputsComplete decides from an isFile
 * callback whether a row's requested files all exist.
 */
#include <gtest/gtest.h>

#include <set>

#include "command/batch/BatchPlan.h"
#include "BatchWords.h"

namespace qv::command::batch {
namespace {

// Leading dots, spaces, backslashes and non-ASCII text are allowed. Refused are the empty name,
// "." and "..", any slash, NUL and control characters up to DEL.
TEST(BatchPlan, NamesThatWouldLeaveTheFolderOrCannotBeShownAreRefused) {
  struct Case {
    std::string name;
    bool allowed;
  };
  const Case cases[] = {
      {"frame-001", true}, {".hidden", true}, {"a b", true}, {"..x", true},
      {"\xE5\xB8\xA7", true}, {"back\\slash", true},
      {"", false}, {".", false}, {"..", false}, {"../up", false}, {"sub/f", false},
      {"/abs", false}, {"f/", false}, {std::string("a\0b", 3), false}, {"line\nbreak", false},
      {"tab\t", false}, {"del\x7F", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(!NameProblem(c.name), c.allowed) << '"' << c.name << '"';
}

// Relative pictures are joined onto the list's folder as text, so "../" stays in place. An
// absolute picture is kept as given, and an empty picture stays empty.
TEST(BatchPlan, PicturesAreTakenFromTheListsFolder) {
  struct Case {
    std::string list, picture, expected;
  };
  const Case cases[] = {
      {"list.csv", "a.jpg", "a.jpg"},
      {"shots/list.csv", "a.jpg", "shots/a.jpg"},
      {"shots/list.csv", "sub/a.jpg", "shots/sub/a.jpg"},
      {"shots/list.csv", "../a.jpg", "shots/../a.jpg"},
      {"/data/list.csv", "/abs/a.jpg", "/abs/a.jpg"},
      {"/list.csv", "a.jpg", "/a.jpg"},
      {"/data/list.csv", "", ""},  // the built-in picture
  };
  for (const Case& c : cases)
    EXPECT_EQ(JoinPicturePath(ListFolder(c.list), c.picture), c.expected) << c.list << " + " << c.picture;
}

// A row's reader problem is kept as is, and planning adds name checks. A repeated name names the
// line of its first use, and the refused row still carries its own line, 6.
TEST(BatchPlan, RowsBecomeJobsWithTheirOutputsOrKeepTheirProblem) {
  std::vector<ListRow> rows = {
      {2, "a.jpg", {"x", "y", "z"}, "one", std::nullopt},
      {3, "b.jpg", {"", "", ""}, "two", BatchError{BatchErrorKind::WrongFieldCount, {}, 4, 5}},
      {4, "c.jpg", {"", "", ""}, "../escape", std::nullopt},
      {6, "d.jpg", {"", "", ""}, "one", std::nullopt},
      {7, "", {"w", "", ""}, "three", std::nullopt},
  };
  const auto planned = PlanBatch(rows, {"lists/l.csv", "out/", true});
  ASSERT_EQ(planned.size(), 5u);
  EXPECT_EQ(Words(planned[0].problem), "");
  EXPECT_EQ(planned[0].job.line, 2);
  EXPECT_EQ(planned[0].job.lines, (std::array<std::string, 3>{"x", "y", "z"}));
  EXPECT_EQ(planned[0].job.picturePath, "lists/a.jpg");
  EXPECT_EQ(planned[0].job.bmpPath, "out/one.bmp");
  EXPECT_EQ(planned[0].job.jpegPath, "out/one.jpg");
  EXPECT_EQ(planned[0].job.pngPath, "out/one.png");
  EXPECT_EQ(Words(planned[1].problem), "has 4 fields, the header has 5");
  EXPECT_EQ(Words(planned[2].problem), "the name \"../escape\" would leave the output folder");
  EXPECT_EQ(Words(planned[3].problem), "the name \"one\" is already used on line 2");
  EXPECT_EQ(planned[3].job.line, 6);
  EXPECT_EQ(Words(planned[4].problem), "");
  EXPECT_EQ(planned[4].job.picturePath, "");

  // "out" without a trailing slash gives the same paths as "out/". With the last setting false,
  // pngPath stays empty, meaning no PNG is asked for.
  const auto withoutPng = PlanBatch(rows, {"l.csv", "out", false});
  EXPECT_EQ(withoutPng[0].job.bmpPath, "out/one.bmp");
  EXPECT_EQ(withoutPng[0].job.pngPath, "");
}

// An empty path is not a requested output, so setting pngPath later makes a complete row
// incomplete again.
TEST(BatchPlan, ARowIsCompleteOnlyWhenEveryRequestedOutputExists) {
  RowJob job;
  job.bmpPath = "o/a.bmp";
  job.jpegPath = "o/a.jpg";
  std::set<std::string> files;
  auto isFile = [&](const std::string& p) { return files.count(p) > 0; };
  EXPECT_FALSE(OutputsComplete(job, isFile));
  files.insert("o/a.bmp");  // a row stopped between its two files
  EXPECT_FALSE(OutputsComplete(job, isFile));
  files.insert("o/a.jpg");
  EXPECT_TRUE(OutputsComplete(job, isFile));
  job.pngPath = "o/a.png";
  EXPECT_FALSE(OutputsComplete(job, isFile));
}

}  // namespace
}  // namespace qv::command::batch
