/*
 * Turns list rows into jobs with host paths, or into refusals. A BatchPlanner holds the list's
 * folder, the output folder as a prefix that ends in a slash, and the line where each accepted
 * name first appeared. Plan must see rows in list order, so that the earlier of two rows keeps a
 * name. PlanBatch runs one planner over a whole list, and OutputsComplete asks a caller's
 * predicate about each output the job wants.
 */
#include "command/batch/BatchPlan.h"

#include <unordered_map>

namespace qv::command::batch {

std::optional<BatchError> NameProblem(std::string_view name) {
  if (name.empty()) return BatchError{BatchErrorKind::NameEmpty};
  if (name == "." || name == ".." || name.find('/') != std::string_view::npos)
    return BatchError{BatchErrorKind::NameLeavesFolder, std::string(name)};
  for (const char c : name) {
    // NUL is tested before the general control check, so it gets its own kind rather than
    // NameHasControl.
    if (c == '\0') return BatchError{BatchErrorKind::NameHasNul};
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      return BatchError{BatchErrorKind::NameHasControl};
  }
  return std::nullopt;
}

std::string ListFolder(std::string_view listPath) {
  const std::size_t slash = listPath.rfind('/');
  if (slash == std::string_view::npos) return {};
  // "a/b/list.csv" gives "a/b", "/list.csv" gives "/" rather than "", and "list.csv" gives "", the
  // current folder.
  return std::string(listPath.substr(0, slash == 0 ? 1 : slash));
}

std::string JoinPicturePath(std::string_view listFolder, std::string_view picture) {
  if (picture.empty() || picture.front() == '/' || listFolder.empty()) return std::string(picture);
  std::string joined(listFolder);
  // A folder of "/" already ends in a slash, so "/" and "p.png" join as "/p.png".
  if (joined.back() != '/') joined += '/';
  joined += picture;
  return joined;
}

BatchPlanner::BatchPlanner(const PlanOptions& options)
    : listFolder_(ListFolder(options.listPath)), outPrefix_(options.outFolder), png_(options.png) {
  if (!outPrefix_.empty() && outPrefix_.back() != '/') outPrefix_ += '/';
}

PlannedRow BatchPlanner::Plan(const ListRow& row) {
  PlannedRow plan;
  plan.job.line = row.line;
  // A row the reader already refused keeps that reason, and its name is not checked.
  plan.problem = row.problem ? row.problem : NameProblem(row.name);
  if (plan.problem) return plan;
  // Only rows that passed the checks above reach the map, so a refused row holds no name;
  // try_emplace keeps the first line, which the duplicate's error reports.
  if (auto [it, fresh] = lineOfName_.try_emplace(row.name, row.line); !fresh) {
    plan.problem = BatchError{BatchErrorKind::NameUsed, row.name, it->second};
    return plan;
  }
  plan.job.lines = row.lines;
  plan.job.picturePath = JoinPicturePath(listFolder_, row.picture);
  const std::string base = outPrefix_ + row.name;
  plan.job.bmpPath = base + ".bmp";
  plan.job.jpegPath = base + ".jpg";
  if (png_) plan.job.pngPath = base + ".png";
  return plan;
}

std::vector<PlannedRow> PlanBatch(const std::vector<ListRow>& rows, const PlanOptions& options) {
  BatchPlanner planner(options);
  std::vector<PlannedRow> planned;
  planned.reserve(rows.size());
  for (const ListRow& row : rows) planned.push_back(planner.Plan(row));
  return planned;
}

bool OutputsComplete(const RowJob& job, const std::function<bool(const std::string&)>& isFile) {
  // An empty pngPath means no PNG was asked for.
  return isFile(job.bmpPath) && isFile(job.jpegPath) && (job.pngPath.empty() || isFile(job.pngPath));
}

}  // namespace qv::command::batch
