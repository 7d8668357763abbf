#pragma once
// Turns the rows of a batch list into the work of the batch: each usable row
// becomes a job with host paths for its picture and outputs, each unusable one
// keeps the reason it is refused.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "command/batch/BatchList.h"

namespace qv::command::batch {

struct RowJob {
  int line = 0;                       // where the row starts in the list
  std::array<std::string, 3> lines;   // the three dialogue lines, UTF-8
  std::string picturePath;            // host path; empty: the built-in picture
  std::string bmpPath, jpegPath, pngPath;  // host paths; pngPath empty when no PNG is wanted
};

struct PlannedRow {
  RowJob job;
  std::optional<BatchError> problem;  // why the row is refused; nothing when it is to be composed
};

struct PlanOptions {
  std::string listPath;   // the list's host path; pictures are relative to its folder
  std::string outFolder;  // the outputs' folder
  bool png = false;       // write <name>.png as well
};

// Why `name` cannot name a row's outputs inside the output folder (empty,
// "." or "..", a slash, a NUL or another control character); nothing when it can.
std::optional<BatchError> NameProblem(std::string_view name);
// The folder a relative picture path in the list at `listPath` is taken from:
// "" for the current folder.
std::string ListFolder(std::string_view listPath);
// The host path of a picture written in the list: as written when absolute
// or when the list's folder is the current one, else joined to that folder.
std::string JoinPicturePath(std::string_view listFolder, std::string_view picture);

// Plans rows one after another, as a list that is still arriving gives them.
class BatchPlanner {
 public:
  explicit BatchPlanner(const PlanOptions& options);
  // The row as a job, or refused; a name an earlier row used is refused.
  PlannedRow Plan(const ListRow& row);

 private:
  std::string listFolder_;
  std::string outPrefix_;
  bool png_;
  std::unordered_map<std::string, int> lineOfName_;
};

// One planned row per list row, in the list's order. A row whose name was
// already used by an earlier row is refused, so that no two rows write the
// same files.
std::vector<PlannedRow> PlanBatch(const std::vector<ListRow>& rows, const PlanOptions& options);

// True when every output the job asks for is already there. The outputs are
// written through a replacing writer, so one that exists is complete.
bool OutputsComplete(const RowJob& job, const std::function<bool(const std::string&)>& isFile);

}  // namespace qv::command::batch
