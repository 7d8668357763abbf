#pragma once
// Reading a batch list: a UTF-8 CSV (RFC 4180 quoting, so a field may hold a
// comma, a quote or a line break) or TSV (the same with a tab between
// fields), whose header names the columns picture, line1, line2, line3 and
// name in any order. Only the bytes are read here; checking the fields'
// meaning is left to the caller.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv::command::batch {

struct ListRow {
  int line = 0;                  // the list's line (1 = header) where the row starts
  std::string picture;           // as written in the list
  std::array<std::string, 3> lines;
  std::string name;
  std::string problem;           // why the row cannot be used; empty when it can
};

struct ListReadResult {
  bool ok = false;
  int errorLine = 0;             // the line to blame for `error`; 0 when none is
  std::string error;             // why the whole list is unusable
  std::vector<ListRow> rows;
};

// The longest line or field a list may hold; a longer one refuses the list,
// so that an endless line (a list read from /dev/zero) cannot take all memory.
inline constexpr std::size_t kMaxListLine = 64 * 1024;

// Why the start of a list's bytes is no UTF-8 text list, told before the
// rest is read: UTF-16 (with the advice to save it as UTF-8) or binary data;
// empty when it may be one.
std::string NotATextList(std::string_view start);

// Reads a list as it arrives, a piece at a time, holding no more than the
// line being read: rows are given out as soon as they are complete.
class ListReader {
 public:
  ListReader();
  ~ListReader();
  ListReader(const ListReader&) = delete;
  ListReader& operator=(const ListReader&) = delete;

  // Feeds the next bytes; the rows they complete are appended to `rows`.
  // False once the list is refused (see ErrorLine and Error).
  bool Feed(std::string_view bytes, std::vector<ListRow>& rows);
  // The end of the list: its last row, and the checks only the end allows
  // (a quote never closed, no header at all).
  bool Finish(std::vector<ListRow>& rows);
  bool HeaderRead() const;
  int ErrorLine() const { return errorLine_; }   // 0 when no line is to blame
  const std::string& Error() const { return error_; }

 private:
  struct State;
  bool FeedLine(std::string_view line, std::vector<ListRow>& rows);
  bool TakeRecords(std::vector<ListRow>& rows);
  bool Refuse(int line, std::string error);
  std::unique_ptr<State> state_;
  int errorLine_ = 0;
  std::string error_;
};

// Parses the list's whole content. A list that is no text (see NotATextList)
// is refused at line 1, a line or field longer than kMaxListLine at its line. A UTF-8 byte order mark is skipped, CRLF
// and LF line ends both end a row, blank lines are ignored. A row with the
// wrong number of fields or a field that is not UTF-8 is kept with its
// `problem`; broken quoting, a header that does not name the five columns
// exactly once, or no header at all is an error for the whole list.
ListReadResult ReadBatchList(std::string_view content);

}  // namespace qv::command::batch
