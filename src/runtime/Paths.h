#pragma once
// The two kinds of path the program handles, as two types that do not mix:
// a host path is a name exactly as the system gave it (the open or save
// dialog, a drop, the clipboard, a command line) and is used byte for byte;
// a program path is one of the program's own fixed names in DOS form
// ("d:\1.bmp", the run directory joined with "\SkinH_EL.dll"), which only
// ResolveHostPath turns into a host path. Passing one where the other is
// expected does not compile.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace qv {

class HostPath {
 public:
  HostPath() = default;
  explicit HostPath(std::string bytes) : bytes_(std::move(bytes)) {}

  // The name's bytes: not necessarily UTF-8, and a backslash is a character.
  const std::string& Bytes() const { return bytes_; }
  bool empty() const { return bytes_.empty(); }
  // The last component: what follows the last '/'.
  std::string_view FileName() const;
  // The path as UTF-8 text to show a person: bytes that are not UTF-8 and
  // control characters (a newline, an escape) each stand as U+FFFD.
  std::string Shown() const { return ShownText(bytes_); }
  static std::string ShownText(std::string_view bytes);

  friend bool operator==(const HostPath&, const HostPath&) = default;

 private:
  std::string bytes_;
};

class ProgramPath {
 public:
  ProgramPath() = default;
  // The program's own names are written in its source: a string literal is
  // taken as one without ceremony, any other text only when said so.
  template <std::size_t N>
  ProgramPath(const char (&literal)[N]) : dos_(literal, N - 1) {}  // NOLINT: implicit on purpose
  explicit ProgramPath(std::string_view dos) : dos_(dos) {}
  // A name in DOS form below a folder the system named (the run directory):
  // the folder is taken as it stands, only `dos` is mapped.
  static ProgramPath Below(const HostPath& folder, std::string_view dos);

  // The path as the program writes it: the folder, then the DOS part.
  std::string Text() const { return folder_.Bytes() + dos_; }
  bool empty() const { return folder_.empty() && dos_.empty(); }
  // The folder it lies below, empty for a path of its own (a drive's).
  const HostPath& Folder() const { return folder_; }
  // The DOS part: all of the path unless it lies below a folder.
  const std::string& Dos() const { return dos_; }

  // Joins more of the DOS form: GetRunDirectory() + "\\SkinH_EL.dll".
  friend ProgramPath operator+(ProgramPath path, std::string_view more) {
    path.dos_ += more;
    return path;
  }

 private:
  HostPath folder_;
  std::string dos_;
};

inline std::string_view HostPath::FileName() const {
  const std::string_view bytes(bytes_);
  const std::size_t slash = bytes.rfind('/');
  return slash == std::string_view::npos ? bytes : bytes.substr(slash + 1);
}

inline ProgramPath ProgramPath::Below(const HostPath& folder, std::string_view dos) {
  ProgramPath path(dos);
  path.folder_ = folder;
  return path;
}

}  // namespace qv
