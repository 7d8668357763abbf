#include "command/batch/BatchList.h"

#include <csv.h>

#include <algorithm>
#include <memory>

#include "runtime/TextEncoding.h"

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

ListReadResult ReadBatchList(std::string_view content) {
  ListReadResult result;
  if (std::string problem = NotATextList(content.substr(0, 4096)); !problem.empty()) {
    result.errorLine = 1;
    result.error = std::move(problem);
    return result;
  }
  if (content.starts_with(kByteOrderMark)) content.remove_prefix(kByteOrderMark.size());

  csv_parser parser;
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
    result.error = "out of memory";
    return result;
  }
  std::unique_ptr<csv_parser, decltype(&csv_free)> release(&parser, csv_free);
  csv_set_space_func(&parser, NeverSpace);
  // A tab in the header line makes the list tab-separated.
  const std::string_view firstLine = content.substr(0, content.find('\n'));
  csv_set_delim(&parser, firstLine.find('\t') != std::string_view::npos ? CSV_TAB : CSV_COMMA);

  // Fed a line at a time, so that every record knows the line it starts on.
  Collector collector;
  while (!content.empty()) {
    const std::size_t end = content.find('\n');
    const std::string_view chunk = content.substr(0, end == std::string_view::npos ? end : end + 1);
    content.remove_prefix(chunk.size());
    if (chunk.size() > kMaxListLine) {
      result.errorLine = collector.line;
      result.error = "the line is longer than " + LimitText();
      return result;
    }
    if (!collector.startKnown && !IsBlankLine(chunk)) {
      collector.current.line = collector.line;
      collector.startKnown = true;
    }
    if (csv_parse(&parser, chunk.data(), chunk.size(), Collector::Field, Collector::End,
                  &collector) != chunk.size()) {
      result.errorLine = collector.line;
      result.error = csv_error(&parser) == CSV_EPARSE
                         ? "broken quoting: a quote inside a field that does not start with one, "
                           "or text after a closing quote"
                         : "out of memory";
      return result;
    }
    // A quoted field over many short lines is held whole by the parser
    // until it ends: the five fields of a record together are bounded too.
    if (collector.startKnown) collector.recordBytes += chunk.size();
    if (collector.tooLongLine > 0 || collector.recordBytes > 5 * kMaxListLine) {
      result.errorLine = collector.tooLongLine > 0 ? collector.tooLongLine : collector.current.line;
      result.error = "a field is longer than " + LimitText();
      return result;
    }
    ++collector.line;
  }
  if (csv_fini(&parser, Collector::Field, Collector::End, &collector) != 0) {
    result.errorLine = collector.current.line;
    result.error = "a quoted field is never closed";
    return result;
  }

  if (collector.records.empty()) {
    result.error = "the list is empty (expected a header picture,line1,line2,line3,name)";
    return result;
  }
  const std::vector<std::string>& header = collector.records.front().fields;
  std::array<std::size_t, 5> columnOf;
  if (std::string problem = CheckHeader(header, columnOf); !problem.empty()) {
    result.errorLine = collector.records.front().line;
    result.error = std::move(problem);
    return result;
  }
  result.rows.reserve(collector.records.size() - 1);
  for (auto it = collector.records.begin() + 1; it != collector.records.end(); ++it)
    result.rows.push_back(MakeRow(std::move(*it), columnOf, header.size()));
  result.ok = true;
  return result;
}

}  // namespace qv::command::batch
