/*
 * Turns the command's arguments into a single composition request, a batch's options, or an exit
 * status. ParseCommandLine declares every option with CLI11 and feeds it the arguments reordered
 * by ArgumentsForParser. It then checks what the parser cannot: batch-only rules for --png,
 * whether outputs clash with each other or with the picture, and whether the caption lines are
 * valid UTF-8. Each refusal is printed to err with terminal escaping and returns kExitUsage; help
 * and version go to out and return kExitSuccess.
 */
#include "command/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <ostream>
#include <string>
#include <vector>

#include "base/Utf8.h"
#include "command/batch/TerminalText.h"
#include "runtime/HostPathFiles.h"

namespace qv::command {

namespace {

constexpr const char* kName = "quorvane-compose";

constexpr const char* kDescription =
    "Puts up to three lines of dialogue as captions over a picture and writes the picture "
    "area exactly as Quorvane's \"保存图片\" saves it: the BMP byte for byte as its 1.bmp, the "
    "JPEG as its 1.jpg, and a PNG of the same pixels. Needs no display.";

constexpr const char* kFooter =
    "An output of \"-\" is standard output (for one output at most). Exit status: 0 when every "
    "output was written, 1 when the picture or an output failed, 2 for wrong arguments.\n\n"
    "Batch: --batch LIST --out DIR composes every row of LIST, a UTF-8 CSV or TSV with the "
    "header picture,line1,line2,line3,name (pictures relative to the list's folder), into "
    "DIR/<name>.bmp and .jpg (and .png with --png). Bad rows are reported as LIST:LINE: reason "
    "and the rest go on; rows whose files all exist are skipped, so running the same command "
    "again resumes a batch that was stopped. Whatever stands at an output's name in DIR (a "
    "link, a pipe) is replaced, never written through. Exit status 1 when any row failed. "
    "Stopped by SIGINT, SIGTERM or SIGHUP, the command removes its temporary files and ends "
    "with 130, 143 or 129.";

// What the parser cannot say itself about the outputs; empty when fine. Two
// outputs that are one file, or an output that is the picture, whatever
// their spelling (./x, a link), would lose a file.
std::string OutputProblem(const CommandLine& line) {
  // Only the outputs that were given take part, so an empty path never counts as a clash.
  const CompositionOutputs& outputs = line.outputs;
  std::vector<const std::string*> given;
  for (const std::string* path : {&outputs.bmpPath, &outputs.jpegPath, &outputs.pngPath}) {
    if (!path->empty()) given.push_back(path);
  }
  if (given.empty()) return "nothing to write: give --bmp, --jpeg or --png";
  for (std::size_t i = 0; i < given.size(); ++i) {
    const std::string& path = *given[i];
    // NameSameFile is handed both paths, so different spellings of one file are caught. "-" is
    // skipped because it names no file.
    if (path != "-" && !line.request.picturePath.empty() &&
        NameSameFile(HostPath(path), HostPath(line.request.picturePath)))
      return "the output " + path + " is the picture being read";
    for (std::size_t j = i + 1; j < given.size(); ++j) {
      const std::string& other = *given[j];
      // Every pair is checked once, as j starts after i. Example: --bmp - --jpeg - is refused
      // here.
      if (path == "-" && other == "-") return "only one output can go to standard output";
      if (path != "-" && other != "-" && NameSameFile(HostPath(path), HostPath(other)))
        return "two outputs name the same file: " + path + " and " + other;
    }
  }
  return "";
}

// The count of worker processes, told plainly when it is none.
std::string CheckJobs(const std::string& value) {
  int jobs = 0;
  // from_chars takes no leading '+' and no spaces, and reports overflow as an error. With the
  // whole-string test this rejects "", "0", "-2", "3x" and "+3".
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), jobs);
  if (error == std::errc() && end == value.data() + value.size() && jobs >= 1) return "";
  return "--jobs takes a whole number of at least 1, not \"" + value + "\"";
}

// The arguments after the command's name, last first as the parser takes
// them. "--line1=" gives an empty line, as "--line1 ''" does: the parser
// would take the following argument for its value.
std::vector<std::string> ArgumentsForParser(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  for (int i = argc - 1; i >= 1; --i) {
    const std::string argument = argv[i];
    // Requires more than three characters so that at least one letter stands between "--" and "=".
    // The empty value is pushed before the name, so in the reversed order the parser sees the name
    // first. Example: prog --line1= --bmp o.bmp becomes ["o.bmp", "--bmp", "", "--line1"].
    if (argument.size() > 3 && argument.starts_with("--") && argument.back() == '=') {
      arguments.push_back("");
      arguments.push_back(argument.substr(0, argument.size() - 1));
    } else {
      arguments.push_back(argument);
    }
  }
  return arguments;
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out,
                                   std::ostream& err) {
  CommandLine line;
  CLI::App app(kDescription, kName);
  app.footer(kFooter);
  // QV_VERSION comes from the build, and the text is printed by --version.
  app.set_version_flag("--version", std::string(kName) + " " + QV_VERSION);
  app.add_option("--line1", line.request.lines[0], "the first line, over the upper third")
      ->option_text("TEXT");
  app.add_option("--line2", line.request.lines[1], "the second line, near the middle")
      ->option_text("TEXT");
  app.add_option("--line3", line.request.lines[2], "the third line, near the bottom")
      ->option_text("TEXT");
  app.add_option("--picture", line.request.picturePath,
                 "the picture (JPEG, BMP, GIF's first frame, ICO, PCX, PNG, WebP, TIFF...); "
                 "without it the built-in picture")
      ->option_text("FILE");
  app.add_option("--bmp", line.outputs.bmpPath, "write the 24-bit BMP here")->option_text("OUT");
  app.add_option("--jpeg", line.outputs.jpegPath, "write the quality-30 JPEG here")
      ->option_text("OUT");
  app.add_option("--png", line.outputs.pngPath, "write a PNG of the same pixels here")
      ->option_text("OUT");

  batch::BatchOptions batch;
  auto* batchOption =
      app.add_option("--batch", batch.listPath, "compose every row of this list (CSV or TSV)")
          ->option_text("LIST");
  auto* outOption = app.add_option("--out", batch.outFolder, "the batch's output folder")
                        ->option_text("DIR")
                        ->needs(batchOption);
  // Validation runs CheckJobs, whose message is trimmed back out of the parser's wording below.
  app.add_option("--jobs", batch.jobs, "worker processes for the batch (default: one a processor)")
      ->option_text("N")
      ->check(CLI::Validator(CheckJobs, "", "JOBS"))
      ->needs(batchOption);
  // --out and --batch each need the other, and a batch cannot be combined with any
  // single-composition option.
  batchOption->needs(outOption);
  for (const char* single : {"--line1", "--line2", "--line3", "--picture", "--bmp", "--jpeg"})
    batchOption->excludes(single);
  // In a batch --png is a switch: the names come from the list.
  app.get_option("--png")->expected(0, 1);

  try {
    app.parse(ArgumentsForParser(argc, argv));
  } catch (const CLI::Success& done) {
    // Help and version are thrown as CLI::Success. app.exit prints them to out, and the command
    // ends with status 0 without composing.
    app.exit(done, out, err);
    return {std::nullopt, kExitSuccess};
  } catch (const CLI::ParseError& error) {
    // A validator's own words stand alone; the parser prefixes them with the option.
    std::string reason = error.what();
    // The parser puts the option's name in front of a validator's message, so only the text from
    // "--jobs takes" onward is kept.
    if (const auto jobs = reason.find("--jobs takes"); jobs != std::string::npos)
      reason = reason.substr(jobs);
    err << kName << ": " << batch::EscapeForTerminal(reason)
        << "\nRun with --help for more information.\n";
    return {std::nullopt, kExitUsage};
  }
  if (app.count("--batch") > 0) {
    // With expected(0, 1) the parser accepted a value for --png, so a batch has to refuse it here.
    if (!line.outputs.pngPath.empty()) {
      err << kName << ": in a batch --png takes no file: the names come from the list\n"
          << "Run with --help for more information.\n";
      return {std::nullopt, kExitUsage};
    }
    // In a batch the request and outputs go unused; only the options return.
    batch.png = app.count("--png") > 0;
    return {std::nullopt, kExitSuccess, std::move(batch)};
  }
  // Outside a batch --png still needs a path, which the relaxed expected(0, 1) no longer enforces.
  if (app.count("--png") > 0 && line.outputs.pngPath.empty()) {
    err << kName << ": --png needs a file (OUT)\nRun with --help for more information.\n";
    return {std::nullopt, kExitUsage};
  }
  std::string problem = OutputProblem(line);
  // Output clashes are reported first, and the UTF-8 check stops at the first bad line.
  for (std::size_t row = 0; row < line.request.lines.size() && problem.empty(); ++row) {
    if (!IsValidUtf8(line.request.lines[row])) {
      problem = "--line" + std::to_string(row + 1) + " is not valid UTF-8";
    }
  }
  if (!problem.empty()) {
    err << kName << ": " << batch::EscapeForTerminal(problem)
        << "\nRun with --help for more information.\n";
    return {std::nullopt, kExitUsage};
  }
  // Reached only when every check passed; the line carries the request and its outputs.
  return {std::move(line), kExitSuccess};
}

}  // namespace qv::command
