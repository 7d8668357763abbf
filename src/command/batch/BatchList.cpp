#include "command/batch/BatchList.h"

#include <csv.h>

#include <algorithm>
#include <memory>

#include "base/Utf8.h"

namespace qv::command::batch {
namespace {

constexpr std::array<std::string_view, 5> kColumns = {"picture", "line1", "line2", "line3",
                                                       "name"};
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct Record {
  int line = 0;
  std::vector<std::string> fields;
};

// Collects the parser's fields into records, each with the line it starts on.
struct Collector {
  int line = 1;               // the line being fed
  bool startKnown = false;    // the current record's first line has been seen
  int tooLongLine = 0;        // where a field longer than kMaxListLine starts; 0: none
  std::size_t recordBytes = 0;  // the bytes fed since the current record started
  Record current;
  std::vector<Record> records;

  static void Field(void* data, std::size_t size, void* self) {
    auto* c = static_cast<Collector*>(self);
    if (size > kMaxListLine) {
      c->tooLongLine = c->current.line;
      size = 0;
    }
    c->current.fields.emplace_back(data ? static_cast<const char*>(data) : "", size);
  }
  static void End(int, void* self) {
    auto* c = static_cast<Collector*>(self);
    c->records.push_back(std::move(c->current));
    c->current = Record{};
    c->startKnown = false;
    c->recordBytes = 0;
  }
};

int NeverSpace(unsigned char) { return 0; }  // spaces belong to the field

bool IsBlankLine(std::string_view chunk) { return chunk == "\n" || chunk == "\r\n" || chunk == "\r"; }

BatchResult<> CheckHeader(const std::vector<std::string>& header,
                          std::array<std::size_t, 5>& columnOf) {
  columnOf.fill(header.size());
  for (std::size_t i = 0; i < header.size(); ++i) {
    auto it = std::find(kColumns.begin(), kColumns.end(), header[i]);
    if (it == kColumns.end()) return BatchFailure(BatchErrorKind::UnknownColumn, header[i]);
    const auto k = static_cast<std::size_t>(it - kColumns.begin());
    if (columnOf[k] != header.size())
      return BatchFailure(BatchErrorKind::RepeatedColumn, header[i]);
    columnOf[k] = i;
  }
  for (std::size_t k = 0; k < kColumns.size(); ++k)
    if (columnOf[k] == header.size())
      return BatchFailure(BatchErrorKind::MissingColumn, std::string(kColumns[k]));
  return {};
}

ListRow MakeRow(Record&& record, const std::array<std::size_t, 5>& columnOf, std::size_t width) {
  ListRow row;
  row.line = record.line;
  if (record.fields.size() != width) {
    row.problem = BatchError{BatchErrorKind::WrongFieldCount, {},
                             std::int64_t(record.fields.size()), std::int64_t(width)};
    return row;
  }
  for (std::size_t k = 0; k < kColumns.size(); ++k) {
    if (!IsValidUtf8(record.fields[columnOf[k]])) {
      row.problem = BatchError{BatchErrorKind::FieldNotUtf8, std::string(kColumns[k])};
      return row;
    }
  }
  row.picture = std::move(record.fields[columnOf[0]]);
  for (std::size_t i = 0; i < 3; ++i) row.lines[i] = std::move(record.fields[columnOf[1 + i]]);
  row.name = std::move(record.fields[columnOf[4]]);
  return row;
}

}  // namespace

std::optional<BatchError> NotATextList(std::string_view start) {
  const std::string_view firstLine = start.substr(0, start.find('\n'));
  const bool utf16Mark = start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF");
  // UTF-16 without a mark: ASCII text with a NUL byte beside every character.
  std::size_t nulsAtOdd = 0, nulsAtEven = 0;
  for (std::size_t i = 0; i < firstLine.size() && i < 64; ++i)
    if (firstLine[i] == '\0') ++(i % 2 ? nulsAtOdd : nulsAtEven);
  const std::size_t half = std::min<std::size_t>(firstLine.size(), 64) / 2;
  if (utf16Mark || (half >= 4 && (nulsAtOdd + 1 >= half || nulsAtEven + 1 >= half)))
    return BatchError{BatchErrorKind::ListIsUtf16};
  if (firstLine.find('\0') != std::string_view::npos || !IsValidUtf8(firstLine.substr(0, 4096)))
    return BatchError{BatchErrorKind::ListIsBinary};
  return std::nullopt;
}

struct ListReader::State {
  csv_parser parser{};
  bool parserReady = false;
  Collector collector;
  std::string pending;        // the bytes of a line not yet complete
  bool started = false;       // the first line has been checked and fed
  bool headerRead = false;
  std::array<std::size_t, 5> columnOf{};
  std::size_t width = 0;      // the header's number of fields
  ~State() {
    if (parserReady) csv_free(&parser);
  }
};

ListReader::ListReader() : state_(std::make_unique<State>()) {}
ListReader::~ListReader() = default;

bool ListReader::Refuse(int line, BatchErrorKind kind, std::string subject) {
  error_ = BatchError{kind, std::move(subject)};
  error_->line = line;
  return false;
}

// Takes the records the parser completed: the first is the header, the rest rows.
bool ListReader::TakeRecords(std::vector<ListRow>& rows) {
  State& s = *state_;
  for (Record& record : s.collector.records) {
    if (!s.headerRead) {
      if (auto checked = CheckHeader(record.fields, s.columnOf); !checked)
        return Refuse(record.line, checked.error().kind, std::move(checked.error().subject));
      s.headerRead = true;
      s.width = record.fields.size();
      continue;
    }
    rows.push_back(MakeRow(std::move(record), s.columnOf, s.width));
  }
  s.collector.records.clear();
  return true;
}

// Feeds one whole line (or the last, unended one) to the parser.
bool ListReader::FeedLine(std::string_view chunk, std::vector<ListRow>& rows) {
  State& s = *state_;
  if (!s.started) {
    s.started = true;
    if (const auto problem = NotATextList(chunk.substr(0, 4096))) return Refuse(1, problem->kind);
    if (chunk.starts_with(kByteOrderMark)) chunk.remove_prefix(kByteOrderMark.size());
    if (csv_init(&s.parser, CSV_STRICT | CSV_STRICT_FINI) != 0) return Refuse(0, BatchErrorKind::OutOfMemory);
    s.parserReady = true;
    csv_set_space_func(&s.parser, NeverSpace);
    // A tab in the header line makes the list tab-separated.
    csv_set_delim(&s.parser, chunk.find('\t') != std::string_view::npos ? CSV_TAB : CSV_COMMA);
  }
  Collector& collector = s.collector;
  if (chunk.size() > kMaxListLine)
    return Refuse(collector.line, BatchErrorKind::LineTooLong);
  if (!collector.startKnown && !IsBlankLine(chunk)) {
    collector.current.line = collector.line;
    collector.startKnown = true;
  }
  if (csv_parse(&s.parser, chunk.data(), chunk.size(), Collector::Field, Collector::End,
                &collector) != chunk.size()) {
    return Refuse(collector.line, csv_error(&s.parser) == CSV_EPARSE
                                      ? BatchErrorKind::BrokenQuoting
                                      : BatchErrorKind::OutOfMemory);
  }
  // A quoted field over many short lines is held whole by the parser
  // until it ends: the five fields of a record together are bounded too.
  if (collector.startKnown) collector.recordBytes += chunk.size();
  if (collector.tooLongLine > 0 || collector.recordBytes > 5 * kMaxListLine) {
    return Refuse(collector.tooLongLine > 0 ? collector.tooLongLine : collector.current.line,
                  BatchErrorKind::FieldTooLong);
  }
  ++collector.line;
  return TakeRecords(rows);
}

bool ListReader::Feed(std::string_view bytes, std::vector<ListRow>& rows) {
  if (error_) return false;
  State& s = *state_;
  // Fed a line at a time, so that every record knows the line it starts on.
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) {
      s.pending.append(bytes);
      if (s.pending.size() > kMaxListLine) {
        if (!s.started && NotATextList(s.pending.substr(0, 4096)))
          return FeedLine(s.pending, rows);  // refused as no text list, at line 1
        return Refuse(s.collector.line, BatchErrorKind::LineTooLong);
      }
      return true;
    }
    bool fed;
    if (s.pending.empty()) {
      fed = FeedLine(bytes.substr(0, end + 1), rows);
    } else {
      s.pending.append(bytes.substr(0, end + 1));
      fed = FeedLine(s.pending, rows);
      s.pending.clear();
    }
    if (!fed) return false;
    bytes.remove_prefix(end + 1);
  }
  return true;
}

bool ListReader::Finish(std::vector<ListRow>& rows) {
  if (error_) return false;
  State& s = *state_;
  if (!s.pending.empty()) {
    const std::string last = std::move(s.pending);
    s.pending.clear();
    if (!FeedLine(last, rows)) return false;
  }
  if (s.parserReady &&
      csv_fini(&s.parser, Collector::Field, Collector::End, &s.collector) != 0) {
    return Refuse(s.collector.current.line, BatchErrorKind::QuoteNeverClosed);
  }
  if (!TakeRecords(rows)) return false;
  if (!s.headerRead)
    return Refuse(0, BatchErrorKind::ListEmpty);
  return true;
}

bool ListReader::HeaderRead() const { return state_->headerRead; }

BatchResult<std::vector<ListRow>> ReadBatchList(std::string_view content) {
  std::vector<ListRow> rows;
  ListReader reader;
  if (reader.Feed(content, rows) && reader.Finish(rows)) return rows;
  return Unexpected(*reader.Error());
}

}  // namespace qv::command::batch
