#pragma once

// Synchronous whole-file text access. Ordinary file-system failures never escape as exceptions: they
// come back as a FileIOResult and are logged. A path that is empty or all whitespace is the caller's
// fault and fails as an argument failure naming `path`.

#include "library/persistency/FileIOResult.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace Korvale::Library::Persistency
{

class IFileManager
{
public:
    virtual ~IFileManager() = default;

    // After OK the file holds exactly `content` (or, with `append`, its old content followed by it),
    // and the data has reached the storage device.
    virtual FileIOResult WriteFile(const std::filesystem::path& path, std::string_view content, bool append,
                                   bool createDirectory) = 0;
    // `content` receives the whole text on OK and is left untouched otherwise.
    virtual FileIOResult ReadFile(const std::filesystem::path& path, std::string& content) = 0;
    // True only when a file (not a directory) exists at the path; any doubt gives false.
    virtual bool FileExists(const std::filesystem::path& path) = 0;
    // Renames the file, replacing whatever file the destination held.
    virtual FileIOResult MoveFile(const std::filesystem::path& sourcePath,
                                  const std::filesystem::path& destinationPath) = 0;
    // Removes what a write of `path` cut short by the end of the process left beside it; OK also when
    // nothing was left. Must not overlap a write of the same path.
    virtual FileIOResult RemoveInterruptedWrite(const std::filesystem::path& path) = 0;
};

} // namespace Korvale::Library::Persistency
