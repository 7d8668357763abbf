#pragma once
// Why the batch refuses its list, refuses a row or fails one, and the one
// table that words it for standard error. The row's line and the list's name
// are the reporter's to add in front.
#include <cstdint>
#include <string>

#include "base/Expected.h"

namespace qv::command::batch {

enum class BatchErrorKind : std::uint32_t {
  NoBatchHere,       // this system's command composes no batch
  // The list as a whole.
  NoSuchList,        // nothing at the list's name
  ListNotOpened,     // the list could not be opened
  ListNotRead,       // reading failed part-way: number = the system's error code
  ListIsUtf16,       // UTF-16 text, as "Unicode Text" is saved
  ListIsBinary,      // the first line is no UTF-8 text
  OutOfMemory,
  LineTooLong,       // a line over kMaxListLine
  FieldTooLong,      // a field, or a record's fields together, over the limit
  BrokenQuoting,
  QuoteNeverClosed,
  ListEmpty,         // not even a header
  UnknownColumn,     // subject = the header's field
  RepeatedColumn,    // subject = the column
  MissingColumn,     // subject = the column
  // The output folder: subject = the folder.
  OutputFolderNotMade,
  // A row, before it is composed.
  WrongFieldCount,   // number = its fields, other = the header's
  FieldNotUtf8,      // subject = the column
  NameEmpty,
  NameLeavesFolder,  // subject = the name
  NameHasNul,
  NameHasControl,
  NameUsed,          // subject = the name, number = the line that used it first
  OutputIsPicture,   // subject = the output, number = the line whose picture it is
  // A row's composition.
  NotComposed,       // subject = why, in the composer's words
  NotCommitted,      // composed, but its chunk's commit gave no result for it
  WorkerEnded,       // number = the signal that killed the worker (0: none) and subject its
                     // name, other = its exit status
  TimedOut,          // number = the time limit in milliseconds
  NoWorker,          // number = the system's error code of the failed start
  WorkersKeepEnding, // as WorkerEnded, for the last worker that ended before its first row
};
// One past the last kind: a kind read from another process is below it.
inline constexpr std::uint32_t kBatchErrorKinds =
    std::uint32_t(BatchErrorKind::WorkersKeepEnding) + 1;

struct BatchError {
  BatchErrorKind kind;
  std::string subject = {};  // the name, column, file or words the text quotes
  std::int64_t number = 0;   // see the kind
  std::int64_t other = 0;
  int line = 0;              // for a refused list: the line to blame; 0 when none is
};

template <typename T = void>
using BatchResult = Expected<T, BatchError>;

inline auto BatchFailure(BatchErrorKind kind, std::string subject = {}, std::int64_t number = 0,
                         std::int64_t other = 0) {
  return Unexpected(BatchError{kind, std::move(subject), number, other});
}

// The error in words. Quoted input is not escaped: the caller escapes what it prints.
std::string DescribeBatchError(const BatchError& error);

}  // namespace qv::command::batch
