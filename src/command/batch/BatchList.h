#pragma once
// Reading a batch list: a UTF-8 CSV (RFC 4180 quoting, so a field may hold a
// comma, a quote or a line break) or TSV (the same with a tab between
// fields), whose header names the columns picture, line1, line2, line3 and
// name in any order. Only the bytes are read here; checking the fields'
// meaning is left to the caller.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/batch/BatchError.h"

namespace qv::command::batch {

struct ListRow {
  int line = 0;                  // the list's line (1 = header) where the row starts
  std::string picture;           // as written in the list
  std::array<std::string, 3> lines;
  std::string name;
  std::optional<BatchError> problem;  // why the row cannot be used
};

// The longest line or field a list may hold; a longer one refuses the list,
// so that an endless line (a list read from /dev/zero) cannot take all memory.
inline constexpr std::size_t kMaxListLine = 64 * 1024;

// Why the start of a list's bytes is no UTF-8 text list, told before the
// rest is read: UTF-16 or binary data; nothing when it may be one.
std::optional<BatchError> NotATextList(std::string_view start);

// Reads a list as it arrives, a piece at a time, holding no more than the
// line being read: rows are given out as soon as they are complete.
class ListReader {
 public:
  ListReader();
  ~ListReader();
  ListReader(const ListReader&) = delete;
  ListReader& operator=(const ListReader&) = delete;

  // Feeds the next bytes; the rows they complete are appended to `rows`.
  // False once the list is refused (see Error).
  bool Feed(std::string_view bytes, std::vector<ListRow>& rows);
  // The end of the list: its last row, and the checks only the end allows
  // (a quote never closed, no header at all).
  bool Finish(std::vector<ListRow>& rows);
  bool HeaderRead() const;
  // Why the list was refused, with the line to blame; nothing while it is not.
  const std::optional<BatchError>& Error() const { return error_; }

 private:
  struct State;
  bool FeedLine(std::string_view line, std::vector<ListRow>& rows);
  bool TakeRecords(std::vector<ListRow>& rows);
  bool Refuse(int line, BatchErrorKind kind, std::string subject = {});
  std::unique_ptr<State> state_;
  std::optional<BatchError> error_;
};

// Parses the list's whole content. A list that is no text (see NotATextList)
// is refused at line 1, a line or field longer than kMaxListLine at its
// line. A UTF-8 byte order mark is skipped, CRLF and LF line ends both end a row, blank lines are ignored. A row with the
// wrong number of fields or a field that is not UTF-8 is kept with its
// `problem`; broken quoting, a header that does not name the five columns
// exactly once, or no header at all is an error for the whole list.
BatchResult<std::vector<ListRow>> ReadBatchList(std::string_view content);

}  // namespace qv::command::batch
