#pragma once

// Whole-file text access on the local file system. A write goes to a temporary file next to the
// target (its name followed by ".tmp"), is flushed to the device and then replaces the target by a
// rename, so an interrupted write leaves either the old or the new content, never a truncated file;
// at most the temporary file is left, and the next write of that file reuses it. Writes of one path
// must therefore not overlap, which the background writer's single worker ensures. Failures are
// logged as errors.

#include "library/persistency/IFileManager.h"

#include <cstddef>

namespace Korvale::Library::Logging
{
class ILogger;
}

namespace Korvale::Library::Persistency
{

class FileManager final : public IFileManager
{
public:
    // {0} is the path, {1} the failure as the platform describes it.
    static constexpr const char* FILE_READ_LOG_ERROR_FORMAT = "Error reading file '{0}': {1}";
    static constexpr const char* FILE_WRITE_LOG_ERROR_FORMAT = "Error writing file '{0}': {1}";
    static constexpr const char* FILE_WRITE_DIR_LOG_ERROR_FORMAT =
        "Error creating parent directories for '{0}': {1}";
    // {0} is the source, {1} the destination, {2} the failure.
    static constexpr const char* FILE_MOVE_LOG_ERROR_FORMAT = "Error moving file '{0}' to '{1}': {2}";
    static constexpr const char* FILE_REMOVE_LOG_ERROR_FORMAT = "Error removing file '{0}': {1}";
    static constexpr const char* TEMPORARY_FILE_SUFFIX = ".tmp";
    // The game's files are a few hundred bytes; a bigger file is not read into memory.
    static constexpr std::size_t MAX_READ_SIZE = 16 * 1024 * 1024;

    explicit FileManager(Logging::ILogger* logger);

    FileIOResult WriteFile(const std::filesystem::path& path, std::string_view content, bool append,
                           bool createDirectory) override;
    // A byte-order mark at the start (UTF-8, UTF-16 or UTF-32) selects the encoding and is not part of
    // the text; the text is given as UTF-8.
    FileIOResult ReadFile(const std::filesystem::path& path, std::string& content) override;
    bool FileExists(const std::filesystem::path& path) override;
    FileIOResult MoveFile(const std::filesystem::path& sourcePath,
                          const std::filesystem::path& destinationPath) override;
    // Removes the temporary file of `path`.
    FileIOResult RemoveInterruptedWrite(const std::filesystem::path& path) override;

    // Creates the folder that holds the file at `path`, with every missing folder above it.
    FileIOResult CreateDirectoriesIfNotExistent(const std::filesystem::path& path);

private:
    Logging::ILogger* logger;
};

} // namespace Korvale::Library::Persistency
