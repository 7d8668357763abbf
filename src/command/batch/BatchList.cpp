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

std::string CheckHeader(const std::vector<std::string>& header,
                        std::array<std::size_t, 5>& columnOf) {
  columnOf.fill(header.size());
  for (std::size_t i = 0; i < header.size(); ++i) {
    auto it = std::find(kColumns.begin(), kColumns.end(), header[i]);
    if (it == kColumns.end())
      return "unknown column \"" + header[i] + "\" in the header (expected picture,line1,line2,line3,name)";
    const auto k = static_cast<std::size_t>(it - kColumns.begin());
    if (columnOf[k] != header.size()) return "column \"" + header[i] + "\" appears twice in the header";
    columnOf[k] = i;
  }
  for (std::size_t k = 0; k < kColumns.size(); ++k)
    if (columnOf[k] == header.size())
      return "the header has no column \"" + std::string(kColumns[k]) +
             "\" (expected picture,line1,line2,line3,name)";
  return {};
}

ListRow MakeRow(Record&& record, const std::array<std::size_t, 5>& columnOf, std::size_t width) {
  ListRow row;
  row.line = record.line;
  if (record.fields.size() != width) {
    row.problem = "has " + std::to_string(record.fields.size()) + " fields, the header has " +
                  std::to_string(width);
    return row;
  }
  for (std::size_t k = 0; k < kColumns.size(); ++k) {
    if (!IsValidUtf8(record.fields[columnOf[k]])) {
      row.problem = "the " + std::string(kColumns[k]) + " field is not valid UTF-8";
      return row;
    }
  }
  row.picture = std::move(record.fields[columnOf[0]]);
  for (std::size_t i = 0; i < 3; ++i) row.lines[i] = std::move(record.fields[columnOf[1 + i]]);
  row.name = std::move(record.fields[columnOf[4]]);
  return row;
}

std::string LimitText() { return std::to_string(kMaxListLine / 1024) + " KiB"; }

}  // namespace

std::string NotATextList(std::string_view start) {
  const std::string_view firstLine = start.substr(0, start.find('\n'));
  const bool utf16Mark = start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF");
  // UTF-16 without a mark: ASCII text with a NUL byte beside every character.
  std::size_t nulsAtOdd = 0, nulsAtEven = 0;
  for (std::size_t i = 0; i < firstLine.size() && i < 64; ++i)
    if (firstLine[i] == '\0') ++(i % 2 ? nulsAtOdd : nulsAtEven);
  const std::size_t half = std::min<std::size_t>(firstLine.size(), 64) / 2;
  if (utf16Mark || (half >= 4 && (nulsAtOdd + 1 >= half || nulsAtEven + 1 >= half)))
    return "the list is UTF-16 text (as \"Unicode Text\" is saved); save it as UTF-8 "
           "(\"CSV UTF-8\") and run again";
  if (firstLine.find('\0') != std::string_view::npos || !IsValidUtf8(firstLine.substr(0, 4096)))
    return "not a text list: the first line is binary data, not UTF-8 text";
  return "";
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

bool ListReader::Refuse(int line, std::string error) {
  errorLine_ = line;
  error_ = std::move(error);
  return false;
}

// Takes the records the parser completed: the first is the header, the rest rows.
bool ListReader::TakeRecords(std::vector<ListRow>& rows) {
  State& s = *state_;
  for (Record& record : s.collector.records) {
    if (!s.headerRead) {
      if (std::string problem = CheckHeader(record.fields, s.columnOf); !problem.empty())
        return Refuse(record.line, std::move(problem));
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
    if (std::string problem = NotATextList(chunk.substr(0, 4096)); !problem.empty())
      return Refuse(1, std::move(problem));
    if (chunk.starts_with(kByteOrderMark)) chunk.remove_prefix(kByteOrderMark.size());
    if (csv_init(&s.parser, CSV_STRICT | CSV_STRICT_FINI) != 0) return Refuse(0, "out of memory");
    s.parserReady = true;
    csv_set_space_func(&s.parser, NeverSpace);
    // A tab in the header line makes the list tab-separated.
    csv_set_delim(&s.parser, chunk.find('\t') != std::string_view::npos ? CSV_TAB : CSV_COMMA);
  }
  Collector& collector = s.collector;
  if (chunk.size() > kMaxListLine)
    return Refuse(collector.line, "the line is longer than " + LimitText());
  if (!collector.startKnown && !IsBlankLine(chunk)) {
    collector.current.line = collector.line;
    collector.startKnown = true;
  }
  if (csv_parse(&s.parser, chunk.data(), chunk.size(), Collector::Field, Collector::End,
                &collector) != chunk.size()) {
    return Refuse(collector.line, csv_error(&s.parser) == CSV_EPARSE
                                      ? "broken quoting: a quote inside a field that does not "
                                        "start with one, or text after a closing quote"
                                      : "out of memory");
  }
  // A quoted field over many short lines is held whole by the parser
  // until it ends: the five fields of a record together are bounded too.
  if (collector.startKnown) collector.recordBytes += chunk.size();
  if (collector.tooLongLine > 0 || collector.recordBytes > 5 * kMaxListLine) {
    return Refuse(collector.tooLongLine > 0 ? collector.tooLongLine : collector.current.line,
                  "a field is longer than " + LimitText());
  }
  ++collector.line;
  return TakeRecords(rows);
}

bool ListReader::Feed(std::string_view bytes, std::vector<ListRow>& rows) {
  if (!error_.empty()) return false;
  State& s = *state_;
  // Fed a line at a time, so that every record knows the line it starts on.
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) {
      s.pending.append(bytes);
      if (s.pending.size() > kMaxListLine) {
        if (!s.started && !NotATextList(s.pending.substr(0, 4096)).empty())
          return FeedLine(s.pending, rows);  // refused as no text list, at line 1
        return Refuse(s.collector.line, "the line is longer than " + LimitText());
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
  if (!error_.empty()) return false;
  State& s = *state_;
  if (!s.pending.empty()) {
    const std::string last = std::move(s.pending);
    s.pending.clear();
    if (!FeedLine(last, rows)) return false;
  }
  if (s.parserReady &&
      csv_fini(&s.parser, Collector::Field, Collector::End, &s.collector) != 0) {
    return Refuse(s.collector.current.line, "a quoted field is never closed");
  }
  if (!TakeRecords(rows)) return false;
  if (!s.headerRead)
    return Refuse(0, "the list is empty (expected a header picture,line1,line2,line3,name)");
  return true;
}

bool ListReader::HeaderRead() const { return state_->headerRead; }

ListReadResult ReadBatchList(std::string_view content) {
  ListReadResult result;
  ListReader reader;
  result.ok = reader.Feed(content, result.rows) && reader.Finish(result.rows);
  if (!result.ok) {
    result.rows.clear();
    result.errorLine = reader.ErrorLine();
    result.error = reader.Error();
  }
  return result;
}

}  // namespace qv::command::batch
