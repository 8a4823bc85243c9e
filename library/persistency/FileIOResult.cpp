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
    return "IOException";
}

} // namespace Korvale::Library::Persistency
