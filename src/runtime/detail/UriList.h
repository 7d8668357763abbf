#pragma once
// Reading the text/uri-list that drops and clipboards carry files in.
#include <string>
#include <string_view>

namespace qv::detail {

// The path of the first local file URL in a text/uri-list, percent-decoded to
// the raw bytes the file system uses (no text conversion, so names that are
// not UTF-8 survive). Local: "file:" with no host, "localhost" or this
// machine's `hostName`. Empty when the list holds no such URL.
std::string FirstLocalFilePath(std::string_view uriList, std::string_view hostName);

}  // namespace qv::detail
