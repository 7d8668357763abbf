/*
 * Tests ReadBatchList and ListReader, which turn a batch list into ListRow values: each row gets
 * its starting line, its picture, three text lines and a name, and column order comes from a
 * header row. A row with a wrong field count or invalid UTF-8 keeps that as its own problem, and
 * reading goes on. Header, quoting, encoding and size faults instead refuse the whole list, with
 * an error naming a line. Feeding the text in pieces of any size must give the same rows as
 * reading it whole.
 */
#include <gtest/gtest.h>

#include "command/batch/BatchList.h"
#include "BatchWords.h"

namespace qv::command::batch {
namespace {

constexpr std::string_view kHeader = "picture,line1,line2,line3,name\n";

// The expected ListRow is built as {line, picture, lines, name, problem}, and its problem is
// always nullopt because the test requires a row without one.
struct FieldCase {
  const char* label;
  std::string list;
  ListRow expected;
};

class ListFields : public testing::TestWithParam<FieldCase> {};

// Every case must read cleanly into exactly one row, so a stray extra row or a list-level error
// fails here before any field is compared.
TEST_P(ListFields, GivesTheRowsFieldsAndStartingLine) {
  const FieldCase& c = GetParam();
  const auto result = ReadBatchList(c.list);
  ASSERT_TRUE(result) << result.error().line << ": " << Words(result.error());
  ASSERT_EQ(result->size(), 1u);
  const ListRow& row = (*result)[0];
  EXPECT_EQ(Words(row.problem), "");
  EXPECT_EQ(row.line, c.expected.line);
  EXPECT_EQ(row.picture, c.expected.picture);
  EXPECT_EQ(row.lines, c.expected.lines);
  EXPECT_EQ(row.name, c.expected.name);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListFields,
    testing::Values(
        FieldCase{"Plain", std::string(kHeader) + "a.jpg,one,two,three,f1\n",
                  {2, "a.jpg", {"one", "two", "three"}, "f1", std::nullopt}},
        FieldCase{"QuotedCommaQuoteAndLineBreak",
                  std::string(kHeader) + "a.jpg,\"Well, \"\"yes\"\"\",\"two\nlines\",,f1\n",
                  {2, "a.jpg", {"Well, \"yes\"", "two\nlines", ""}, "f1", std::nullopt}},
        FieldCase{"SpacesAreKept", std::string(kHeader) + " a.jpg , one ,,  ,f1\n",
                  {2, " a.jpg ", {" one ", "", "  "}, "f1", std::nullopt}},
        FieldCase{"ByteOrderMarkAndCrlf",
                  "\xEF\xBB\xBFpicture,line1,line2,line3,name\r\np.bmp,\xE4\xBD\xA0\xE5\xA5\xBD,,,f\r\n",
                  {2, "p.bmp", {"\xE4\xBD\xA0\xE5\xA5\xBD", "", ""}, "f", std::nullopt}},
        FieldCase{"NoFinalLineBreak", std::string(kHeader) + "a.jpg,x,y,z,f",
                  {2, "a.jpg", {"x", "y", "z"}, "f", std::nullopt}},
        FieldCase{"ColumnsInAnyOrder", "name,line3,line2,line1,picture\nf,c,b,a,p.jpg\n",
                  {2, "p.jpg", {"a", "b", "c"}, "f", std::nullopt}},
        FieldCase{"TabSeparated", "picture\tline1\tline2\tline3\tname\na.jpg\tx, y\t\"q\t\"\t\tf\n",
                  {2, "a.jpg", {"x, y", "q\t", ""}, "f", std::nullopt}},
        FieldCase{"BlankLinesAreSkippedButCounted", std::string(kHeader) + "\n\r\n\na.jpg,x,,,f\n\n",
                  {5, "a.jpg", {"x", "", ""}, "f", std::nullopt}}),
    [](const auto& info) { return info.param.label; });

TEST(BatchList, RowsCountTheLinesOfFieldsSpanningSeveral) {
  const auto result = ReadBatchList(std::string(kHeader) +
                                              "a,\"1\n2\n\n3\",,,f1\n"
                                              "b,x,,,f2\n"
                                              "\"c\nd\",,,,f3\n"
                                              "e,,,,f4\n");
  ASSERT_TRUE(result.has_value());
  ASSERT_EQ(result->size(), 4u);
  EXPECT_EQ((*result)[0].line, 2);
  EXPECT_EQ((*result)[1].line, 6);
  EXPECT_EQ((*result)[2].line, 7);
  EXPECT_EQ((*result)[3].line, 9);
  EXPECT_EQ((*result)[2].picture, "c\nd");
}

// Each bad row still comes back, in order, carrying its problem. The UTF-8 check is done per field
// and names the column, and the last row reads normally after all of them.
TEST(BatchList, BadRowsKeepTheirProblemAndTheRestGoOn) {
  const auto result = ReadBatchList(std::string(kHeader) +
                                              "a.jpg,x,,f1\n"              // a field short
                                              "a.jpg,x,,,f2,extra\n"       // a field too many
                                              "a.jpg,\xC0\xAF,,,f3\n"      // overlong slash
                                              "a\xFF.jpg,,,,f4\n"          // no UTF-8 at all
                                              "a.jpg,,,,f\xE4\xBD\n"       // cut short
                                              "a.jpg,ok,,,f5\n");
  ASSERT_TRUE(result.has_value());
  ASSERT_EQ(result->size(), 6u);
  EXPECT_EQ(Words((*result)[0].problem), "has 4 fields, the header has 5");
  EXPECT_EQ(Words((*result)[1].problem), "has 6 fields, the header has 5");
  EXPECT_EQ(Words((*result)[2].problem), "the line1 field is not valid UTF-8");
  EXPECT_EQ(Words((*result)[3].problem), "the picture field is not valid UTF-8");
  EXPECT_EQ(Words((*result)[4].problem), "the name field is not valid UTF-8");
  EXPECT_EQ(Words((*result)[5].problem), "");
  EXPECT_EQ((*result)[5].name, "f5");
}

// Each byte string is placed in the line1 field. The row's problem is absent exactly when the
// bytes are valid UTF-8, and the list as a whole is always read.
TEST(BatchList, EveryMalformedUtf8SequenceMakesABadRow) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {"\xC2\xA9 \xE4\xBD\xA0\xE5\xA5\xBD \xF0\x9F\x98\x80", true},  // 2, 3 and 4 bytes
      {"\xF4\x8F\xBF\xBF", true},                                     // U+10FFFF
      {"\x80", false},                  // a continuation byte alone
      {"\xC0\xAF", false},              // overlong '/'
      {"\xE0\x80\xAF", false},          // overlong, three bytes
      {"\xF0\x80\x80\xAF", false},      // overlong, four bytes
      {"\xED\xA0\x80", false},          // a surrogate
      {"\xF4\x90\x80\x80", false},      // above U+10FFFF
      {"\xE4\xBD" "a", false},          // cut short before ASCII
      {"\xFF", false},
      {std::string("a\0b", 3), true},    // NUL is UTF-8; as a name it is refused later
  };
  for (const Case& c : cases) {
    const auto result = ReadBatchList(std::string(kHeader) + "a.jpg," + c.bytes + ",,,f\n");
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->size(), 1u);
    EXPECT_EQ(!(*result)[0].problem, c.valid) << testing::PrintToString(c.bytes);
  }
}

// A list read as it arrives, in pieces of any size, gives the same rows as
// read whole, and each row as soon as its line is complete.
TEST(BatchList, PiecesGiveTheSameRowsAsTheWholeAndEachRowWhenComplete) {
  // This one list holds a byte order mark, doubled quotes, CRLF, a blank line, a quoted line break
  // and no final line break, so piece sizes of 1, 2, 7 and 64 bytes cut through each of these
  // somewhere.
  const std::string list = std::string("\xEF\xBB\xBF") + std::string(kHeader) +
                           "a.jpg,\"Well, \"\"hi\"\"\",,,one\r\n\nb.png,\"two\nlines\",,,two\nc.jpg,x,y,z,three";
  const auto whole = ReadBatchList(list);
  ASSERT_TRUE(whole) << Words(whole.error());
  ASSERT_EQ(whole->size(), 3u);
  for (std::size_t piece : {1u, 2u, 7u, 64u}) {
    ListReader reader;
    std::vector<ListRow> rows;
    for (std::size_t at = 0; at < list.size(); at += piece)
      ASSERT_TRUE(reader.Feed(std::string_view(list).substr(at, piece), rows)) << Words(reader.Error());
    // The last row has no line break, so only Finish can give it; Feed alone would leave it held.
    ASSERT_TRUE(reader.Finish(rows)) << Words(reader.Error());
    ASSERT_EQ(rows.size(), whole->size()) << piece;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].line, (*whole)[i].line);
      EXPECT_EQ(rows[i].lines, (*whole)[i].lines);
      EXPECT_EQ(rows[i].name, (*whole)[i].name);
    }
  }
  // Feed hands over a row as soon as its line break arrives. The unfinished "a.jpg,y" stays inside
  // the reader until more text or Finish comes.
  ListReader reader;
  std::vector<ListRow> rows;
  ASSERT_TRUE(reader.Feed(std::string(kHeader) + "a.jpg,x,,,first\na.jpg,y", rows));
  EXPECT_TRUE(reader.HeaderRead());
  ASSERT_EQ(rows.size(), 1u);  // the first row, before the list has ended
  EXPECT_EQ(rows[0].name, "first");
}

// A valid header with no rows is an empty batch, not the empty-list error that a text with no
// header gives.
TEST(BatchList, HeaderOnlyIsAnEmptyBatch) {
  const auto result = ReadBatchList(kHeader);
  EXPECT_TRUE(result.has_value());
  EXPECT_TRUE(result->empty());
}

// line is the line the error names, 0 when none applies, as for an empty list. errorStart is only
// a prefix, so any detail after it is not checked.
struct ErrorCase {
  const char* label;
  std::string list;
  int line;
  std::string errorStart;
};

class ListErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(ListErrors, RefuseTheWholeListNamingTheLine) {
  const ErrorCase& c = GetParam();
  const auto result = ReadBatchList(c.list);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().line, c.line);
  const std::string words = DescribeBatchError(result.error());
  EXPECT_EQ(words.substr(0, c.errorStart.size()), c.errorStart) << words;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListErrors,
    testing::Values(
        ErrorCase{"Empty", "", 0, "the list is empty"},
        ErrorCase{"OnlyBlankLines", "\xEF\xBB\xBF\n\r\n", 0, "the list is empty"},
        ErrorCase{"MissingColumn", "picture,line1,line2,name\n", 1, "the header has no column \"line3\""},
        ErrorCase{"UnknownColumn", "picture,line1,line2,line 3,name\n", 1, "unknown column \"line 3\""},
        ErrorCase{"RepeatedColumn", "picture,line1,line2,line3,name,line1\n", 1,
                  "column \"line1\" appears twice"},
        ErrorCase{"NoHeader", "a.jpg,x,y,z,f\n", 1, "unknown column \"a.jpg\""},
        ErrorCase{"QuoteInsideAField", std::string(kHeader) + "a.jpg,x,,,f\na.jpg,say \"hi\",,,g\n", 3,
                  "broken quoting"},
        ErrorCase{"TextAfterClosingQuote", std::string(kHeader) + "a.jpg,\"hi\" there,,,g\n", 2,
                  "broken quoting"},
        ErrorCase{"QuoteNeverClosed", std::string(kHeader) + "a.jpg,x,,,f\na.jpg,\"open\n\n", 3,
                  "a quoted field is never closed"},
        // What spreadsheets and mistakes hand in instead of a UTF-8 list.
        ErrorCase{"Utf16WithMark", std::string("\xFF\xFEp\0i\0c\0,\0\n\0", 12), 1,
                  "the list is UTF-16 text"},
        ErrorCase{"Utf16BigEndianWithoutMark", std::string("\0p\0i\0c\0t\0u\0r\0e\0,\0n\n", 18), 1,
                  "the list is UTF-16 text"},
        ErrorCase{"Binary", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0\x01\n", 14), 1,
                  "not a text list"},
        ErrorCase{"LineOverTheLimit",
                  std::string(kHeader) + "a.jpg,x,,,f\n" + std::string(kMaxListLine + 1, 'x') + "\n",
                  3, "the line is longer than 64 KiB"},
        ErrorCase{"FieldOverTheLimit",
                  std::string(kHeader) + "a.jpg,\"" + [] {
                    std::string lines;
                    while (lines.size() <= 6 * kMaxListLine) lines += std::string(1000, 'y') + "\n";
                    return lines;
                  }() + "\",,,f\n",
                  2, "a field is longer than 64 KiB"}),
    [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace qv::command::batch
