#pragma once

// The outcome of a file operation: success, or the class of failure it met. Where a result is passed
// on as text (error causes, analytics data) the text is the value's name.

#include <optional>
#include <string_view>

namespace Korvale::Library::Persistency
{

enum class FileIOResult : int
{
    // Success.
    OK = 0,
    // An input/output error: a missing file or directory, a path that is too long, a full disk, a
    // file in use.
    IOException = 1,
    // The operating system refused access: permissions, a read-only file system, a directory where a
    // file was expected.
    UnauthorizedAccessException = 2,
    // The caller lacks a required permission.
    SecurityException = 3,
    // The path has a format the platform does not support.
    NotSupportedException = 4,
    // The file was closed before the operation finished.
    ObjectDisposedException = 5,
    // The path is invalid: empty, or with characters that paths cannot hold.
    ArgumentException = 6,
};

// The value's name exactly as declared, for instance "IOException".
std::string_view ToString(FileIOResult result);
// The value whose name ToString gives; none for any other text.
std::optional<FileIOResult> FileIOResultNamed(std::string_view name);

} // namespace Korvale::Library::Persistency
