/*
 * Translates results to names and back, with ToString as the single source of the names, so that
 * the two directions agree.
 */
#include "library/persistency/FileIOResult.h"

namespace Korvale::Library::Persistency
{

std::string_view ToString(FileIOResult result)
{
    switch (result)
    {
    case FileIOResult::OK:
        return "OK";
    case FileIOResult::IOException:
        return "IOException";
    case FileIOResult::UnauthorizedAccessException:
        return "UnauthorizedAccessException";
    case FileIOResult::SecurityException:
        return "SecurityException";
    case FileIOResult::NotSupportedException:
        return "NotSupportedException";
    case FileIOResult::ObjectDisposedException:
        return "ObjectDisposedException";
    case FileIOResult::ArgumentException:
        return "ArgumentException";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "IOException";
}

std::optional<FileIOResult> FileIOResultNamed(std::string_view name)
{
    // A new enumerator has to be added to this list as well as to the switch, or its name will not
    // be found. The comparison is exact, so "ok" gives no value.
    for (const FileIOResult result :
         {FileIOResult::OK, FileIOResult::IOException, FileIOResult::UnauthorizedAccessException,
          FileIOResult::SecurityException, FileIOResult::NotSupportedException,
          FileIOResult::ObjectDisposedException, FileIOResult::ArgumentException})
    {
        if (ToString(result) == name)
        {
            return result;
        }
    }
    return std::nullopt;
}

} // namespace Korvale::Library::Persistency
