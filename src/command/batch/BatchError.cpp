// The batch's words for every refusal and failure it reports.
#include "command/batch/BatchError.h"

#include <cstdio>
#include <cstring>

#include "command/batch/BatchList.h"

namespace qv::command::batch {
namespace {

// The columns a header must name, in any order; appended to the texts for an empty list, an
// unknown column and a missing column.
constexpr const char* kExpectedColumns = "(expected picture,line1,line2,line3,name)";

// Wraps the text in double quotes as it stands: a quote inside it is left as it is.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Integer division rounds down to whole KiB: a limit of 65536 bytes reads "64 KiB".
std::string LimitText() { return std::to_string(kMaxListLine / 1024) + " KiB"; }

// Shared by WorkerEnded and WorkersKeepEnding, which carry the same fields: number is the killing
// signal and subject its name, other the exit status.
std::string HowTheWorkerEnded(const BatchError& error) {
  // A recorded signal takes precedence, so the exit status is worded only when number is 0.
  if (error.number != 0) {
    return "the worker composing it was killed by signal " + std::to_string(error.number) + " (" +
           error.subject + ")";
  }
  return "the worker composing it ended with status " + std::to_string(error.other);
}

}  // namespace

// Each kind gets exactly one sentence; the reporter puts the row's line or the list's name in
// front, so none of these texts names them.
std::string DescribeBatchError(const BatchError& error) {
  const std::string& subject = error.subject;
  switch (error.kind) {
    case BatchErrorKind::NoBatchHere:
      return "--batch is not available in the Windows version; compose one picture at a time "
             "instead (quorvane-compose --picture ... --bmp ...).";
    case BatchErrorKind::NoSuchList: return "no such list";
    case BatchErrorKind::ListNotOpened: return "the list cannot be read";
    case BatchErrorKind::ListNotRead:
      // number carries the system's error code, cast back to int for strerror.
      return std::string("the list cannot be read: ") + std::strerror(int(error.number));
    case BatchErrorKind::ListIsUtf16:
      return "the list is UTF-16 text (as \"Unicode Text\" is saved); save it as UTF-8 "
             "(\"CSV UTF-8\") and run again";
    case BatchErrorKind::ListIsBinary:
      return "not a text list: the first line is binary data, not UTF-8 text";
    case BatchErrorKind::OutOfMemory: return "out of memory";
    case BatchErrorKind::LineTooLong: return "the line is longer than " + LimitText();
    case BatchErrorKind::FieldTooLong: return "a field is longer than " + LimitText();
    case BatchErrorKind::BrokenQuoting:
      return "broken quoting: a quote inside a field that does not start with one, or text "
             "after a closing quote";
    case BatchErrorKind::QuoteNeverClosed: return "a quoted field is never closed";
    case BatchErrorKind::ListEmpty:
      return std::string("the list is empty ") + kExpectedColumns;
    case BatchErrorKind::UnknownColumn:
      return "unknown column " + Quoted(subject) + " in the header " + kExpectedColumns;
    case BatchErrorKind::RepeatedColumn:
      return "column " + Quoted(subject) + " appears twice in the header";
    case BatchErrorKind::MissingColumn:
      return "the header has no column " + Quoted(subject) + " " + kExpectedColumns;
    case BatchErrorKind::OutputFolderNotMade: return "the output folder cannot be created";
    case BatchErrorKind::WrongFieldCount:
      // A row with 4 fields under a 5-field header reads "has 4 fields, the header has 5".
      return "has " + std::to_string(error.number) + " fields, the header has " +
             std::to_string(error.other);
    case BatchErrorKind::FieldNotUtf8: return "the " + subject + " field is not valid UTF-8";
    case BatchErrorKind::NameEmpty: return "the name is empty";
    case BatchErrorKind::NameLeavesFolder:
      return "the name " + Quoted(subject) + " would leave the output folder";
    case BatchErrorKind::NameHasNul: return "the name contains a NUL byte";
    case BatchErrorKind::NameHasControl: return "the name contains a control character";
    case BatchErrorKind::NameUsed:
      return "the name " + Quoted(subject) + " is already used on line " +
             std::to_string(error.number);
    case BatchErrorKind::OutputIsPicture:
      return "the output " + subject + " is the picture of line " + std::to_string(error.number) +
             ": it is left as it is";
    // The composer's own words are passed through unchanged.
    case BatchErrorKind::NotComposed: return subject;
    case BatchErrorKind::NotCommitted: return "its files were not committed";
    case BatchErrorKind::WorkerEnded: return HowTheWorkerEnded(error);
    case BatchErrorKind::TimedOut: {
      char limit[32];
      // number is in milliseconds; %g prints the seconds without trailing zeros: 2500 gives "2.5"
      // and 30000 gives "30".
      std::snprintf(limit, sizeof limit, "%g", double(error.number) / 1000);
      return std::string("timed out: no answer within ") + limit + " s";
    }
    case BatchErrorKind::NoWorker:
      // number is the error code of the failed start, worded by strerror.
      return std::string("no worker process could be started: ") + std::strerror(int(error.number));
    case BatchErrorKind::WorkersKeepEnding:
      // Wraps the last worker's ending in the same words WorkerEnded uses.
      return "not composed: worker processes keep ending before their first row (" +
             HowTheWorkerEnded(error) + ")";
  }
  // Reached only when the kind matches no case, as a value cast from outside the enumeration
  // would.
  return "failed";
}

}  // namespace qv::command::batch
