/*
 * Carries out file operations through system calls and reports them as result codes: the helpers
 * return an optional Failure, empty on success, and the public methods log its description and
 * translate its error number. Replacing a file writes a temporary sibling, syncs and closes it,
 * then renames it over the target, so a reader finds the old content or the new, not a mixture.
 * Reading collects raw bytes under a size limit and then converts them to UTF-8 according to their
 * byte order mark.
 */
#include "library/persistency/FileManager.h"

#include "engine/platform/DurableStorage.h"
#include "library/logging/ILogger.h"
#include "library/utils/ExceptionUtils.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Korvale::Library::Persistency
{
namespace
{

using Utils::ExceptionUtils;

// What went wrong in one step of a file operation, with the errno the platform gave.
struct Failure
{
    // Drives the mapping in ResultOf; some checks here pick the number themselves, such as EFBIG
    // for an oversized file.
    int error;
    std::string description;
};

Failure FailureOf(std::string_view step, int error)
{
    return Failure{error, std::string(step) + ": " + std::generic_category().message(error)};
}

// Errors that are not listed, such as ENOENT, ENOSPC or EFBIG, end up as IOException.
FileIOResult ResultOf(int error)
{
    switch (error)
    {
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return FileIOResult::UnauthorizedAccessException;
    case EINVAL:
    case EILSEQ:
        return FileIOResult::ArgumentException;
    case EOPNOTSUPP:
        return FileIOResult::NotSupportedException;
    case EBADF:
        return FileIOResult::ObjectDisposedException;
    default:
        return FileIOResult::IOException;
    }
}

// A path with a NUL character cannot reach the operating system intact.
std::optional<Failure> CheckPathCharacters(const std::filesystem::path& path)
{
    if (path.native().find('\0') != std::string::npos)
    {
        return Failure{EINVAL, "the path contains a null character"};
    }
    return std::nullopt;
}

// A single write may take only part of the data: if 4 of 10 bytes are accepted, the next round
// offers the remaining 6. An interrupted call is repeated with the same remainder, and empty
// content makes no call at all.
std::optional<Failure> WriteAllTo(int descriptor, std::string_view content)
{
    while (!content.empty())
    {
        const ssize_t written = ::write(descriptor, content.data(), content.size());
        if (written < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return FailureOf("write", errno);
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return std::nullopt;
}

// Flushes to the device and closes; a failure of either means the data may not be in the file.
std::optional<Failure> SyncAndClose(int descriptor, std::optional<Failure> failure)
{
    // After an earlier failure the flush is skipped, but the descriptor is still closed. The first
    // failure is the one reported, since later ones may only follow from it.
    if (!failure && ::fsync(descriptor) != 0)
    {
        failure = FailureOf("flush", errno);
    }
    if (::close(descriptor) != 0 && !failure)
    {
        failure = FailureOf("close", errno);
    }
    return failure;
}

// Unlike Replace, this writes into the file itself, so a failure midway can leave part of the
// content at its end.
std::optional<Failure> AppendTo(const std::filesystem::path& path, std::string_view content)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor < 0)
    {
        return FailureOf("open", errno);
    }
    return SyncAndClose(descriptor, WriteAllTo(descriptor, content));
}

// Makes a completed rename survive a power loss; file systems that cannot sync a folder lose nothing
// else by it, so its failure is not the write's.
void SyncDirectoryOf(const std::filesystem::path& path)
{
    // A bare file name has no parent part; its folder is the current directory.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0)
    {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

std::filesystem::path TemporaryOf(const std::filesystem::path& path)
{
    std::filesystem::path temporary = path;
    // += joins the suffix to the file name without a separator, where /= would make a path below
    // it. The temporary file has to share the target's file system, because rename cannot cross
    // from one to another.
    temporary += FileManager::TEMPORARY_FILE_SUFFIX;
    return temporary;
}

std::optional<Failure> Replace(const std::filesystem::path& path, std::string_view content)
{
    const std::filesystem::path temporary = TemporaryOf(path);
    // O_TRUNC clears whatever an interrupted earlier write left in the temporary file.
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0)
    {
        return FailureOf("create the temporary file", errno);
    }
    // The data must be on the device before the rename; otherwise a power loss could leave the
    // target's name on incomplete content.
    std::optional<Failure> failure = SyncAndClose(descriptor, WriteAllTo(descriptor, content));
    if (!failure && ::rename(temporary.c_str(), path.c_str()) != 0)
    {
        failure = FailureOf("replace", errno);
    }
    // The target has not been changed on this path, so removing the temporary file is all the
    // cleanup needed.
    if (failure)
    {
        ::unlink(temporary.c_str());
        return failure;
    }
    SyncDirectoryOf(path);
    return std::nullopt;
}

// May leave partial content in bytes when it fails; ReadFile therefore passes a local string and
// not its caller's.
std::optional<Failure> ReadBytes(const std::filesystem::path& path, std::string& bytes)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
    {
        return FailureOf("open", errno);
    }
    std::optional<Failure> failure;
    struct stat status
    {
    };
    if (::fstat(descriptor, &status) != 0)
    {
        failure = FailureOf("stat", errno);
    }
    else if (S_ISDIR(status.st_mode))
    {
        // Opening a directory for reading can succeed, so it is caught here and gets the error
        // that ResultOf maps to UnauthorizedAccessException.
        failure = FailureOf("read", EISDIR);
    }
    else if (status.st_size > static_cast<off_t>(FileManager::MAX_READ_SIZE))
    {
        // Refuses an oversized file before reading any of it; the loop below repeats the check on
        // the bytes actually received.
        failure = Failure{EFBIG,
                          "the file is larger than " + std::to_string(FileManager::MAX_READ_SIZE) + " bytes"};
    }
    char buffer[16384];
    while (!failure)
    {
        const ssize_t read = ::read(descriptor, buffer, sizeof buffer);
        if (read < 0)
        {
            // An interrupted read is simply tried again; any other error sets failure, which ends
            // the loop at its condition.
            if (errno != EINTR)
            {
                failure = FailureOf("read", errno);
            }
            continue;
        }
        if (read == 0)
        {
            break;
        }
        // The file may grow while it is read.
        if (bytes.size() + static_cast<std::size_t>(read) > FileManager::MAX_READ_SIZE)
        {
            failure = Failure{EFBIG, "the file is larger than " + std::to_string(FileManager::MAX_READ_SIZE) +
                                         " bytes"};
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(read));
    }
    ::close(descriptor);
    return failure;
}

void AppendUtf8(std::string& text, std::uint32_t codePoint)
{
    // Surrogate values and numbers above U+10FFFF have no valid UTF-8 form. Unpaired UTF-16 halves
    // passed on by FromUtf16 are replaced here.
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
    {
        codePoint = 0xFFFD;
    }
    if (codePoint < 0x80)
    {
        text.push_back(static_cast<char>(codePoint));
    }
    else if (codePoint < 0x800)
    {
        text.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
    else if (codePoint < 0x10000)
    {
        // U+20AC, for example, becomes E2 82 AC: the top 4 bits, then two groups of 6.
        text.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        text.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
    else
    {
        text.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        text.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

// Reads width bytes starting at the given offset; the caller makes sure that they all exist.
std::uint32_t Unit(std::string_view bytes, std::size_t at, std::size_t width, bool bigEndian)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
    {
        // The most significant byte is taken first in either order: little-endian 3D D8 is read
        // from its second byte backwards and gives 0xD83D.
        const auto byte = static_cast<unsigned char>(bytes[at + (bigEndian ? i : width - 1 - i)]);
        value = (value << 8) | byte;
    }
    return value;
}

// Units that do not form a character become U+FFFD, as do trailing bytes short of a whole unit.
std::string FromUtf16(std::string_view bytes, bool bigEndian)
{
    std::string text;
    text.reserve(bytes.size());
    std::size_t at = 0;
    while (at + 2 <= bytes.size())
    {
        const std::uint32_t unit = Unit(bytes, at, 2, bigEndian);
        at += 2;
        if (unit >= 0xD800 && unit <= 0xDBFF && at + 2 <= bytes.size())
        {
            const std::uint32_t low = Unit(bytes, at, 2, bigEndian);
            if (low >= 0xDC00 && low <= 0xDFFF)
            {
                at += 2;
                // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600.
                AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                continue;
            }
        }
        // A high half without a matching low half also arrives here. The unit after it has not
        // been consumed, so the next round decodes it on its own.
        AppendUtf8(text, unit);
    }
    if (at < bytes.size())
    {
        AppendUtf8(text, 0xFFFD);
    }
    return text;
}

std::string FromUtf32(std::string_view bytes, bool bigEndian)
{
    std::string text;
    text.reserve(bytes.size());
    std::size_t at = 0;
    for (; at + 4 <= bytes.size(); at += 4)
    {
        AppendUtf8(text, Unit(bytes, at, 4, bigEndian));
    }
    // One to three leftover bytes yield a single replacement character.
    if (at < bytes.size())
    {
        AppendUtf8(text, 0xFFFD);
    }
    return text;
}

std::string DecodeText(std::string_view bytes)
{
    const auto startsWith = [bytes](std::string_view mark)
    {
        // substr stops at the end of the input, so text shorter than the mark compares unequal.
        return bytes.substr(0, mark.size()) == mark;
    };
    using namespace std::string_view_literals;
    if (startsWith("\xEF\xBB\xBF"sv))
    {
        return std::string(bytes.substr(3));
    }
    // Has to be tested before the UTF-16 mark FF FE, which is the beginning of this one; in the
    // other order UTF-32 text would be decoded as UTF-16.
    if (startsWith("\xFF\xFE\x00\x00"sv))
    {
        return FromUtf32(bytes.substr(4), false);
    }
    // The sv suffix keeps the zero bytes. Built from a plain character pointer, this mark would be
    // empty and match every input.
    if (startsWith("\x00\x00\xFE\xFF"sv))
    {
        return FromUtf32(bytes.substr(4), true);
    }
    if (startsWith("\xFF\xFE"sv))
    {
        return FromUtf16(bytes.substr(2), false);
    }
    if (startsWith("\xFE\xFF"sv))
    {
        return FromUtf16(bytes.substr(2), true);
    }
    // Without a mark the bytes are returned unchanged, with no check that they are valid UTF-8.
    return std::string(bytes);
}

} // namespace

FileManager::FileManager(Logging::ILogger* logger)
    : logger(logger)
{
    ExceptionUtils::AssertArgumentNotNull(logger, "logger");
}

FileIOResult FileManager::WriteFile(const std::filesystem::path& path, std::string_view content, bool append,
                                    bool createDirectory)
{
    ExceptionUtils::AssertArgumentNotNullOrWhitespace(path.native(), "path");
    std::optional<Failure> failure = CheckPathCharacters(path);
    if (!failure && createDirectory)
    {
        // This step logs its own failure, so returning its result directly avoids a second log
        // entry for the same cause.
        const FileIOResult created = CreateDirectoriesIfNotExistent(path);
        if (created != FileIOResult::OK)
        {
            return created;
        }
    }
    if (!failure)
    {
        failure = append ? AppendTo(path, content) : Replace(path, content);
    }
    if (failure)
    {
        logger->LogErrorFormat(FILE_WRITE_LOG_ERROR_FORMAT, {path.native(), failure->description});
        return ResultOf(failure->error);
    }
    Engine::DurableStorage::PersistWrites();
    return FileIOResult::OK;
}

FileIOResult FileManager::ReadFile(const std::filesystem::path& path, std::string& content)
{
    ExceptionUtils::AssertArgumentNotNullOrWhitespace(path.native(), "path");
    std::string bytes;
    std::optional<Failure> failure = CheckPathCharacters(path);
    if (!failure)
    {
        failure = ReadBytes(path, bytes);
    }
    if (failure)
    {
        logger->LogErrorFormat(FILE_READ_LOG_ERROR_FORMAT, {path.native(), failure->description});
        return ResultOf(failure->error);
    }
    // Assigned only on success; after a failure the caller's string keeps its previous value.
    content = DecodeText(bytes);
    return FileIOResult::OK;
}

bool FileManager::FileExists(const std::filesystem::path& path)
{
    ExceptionUtils::AssertArgumentNotNullOrWhitespace(path.native(), "path");
    if (CheckPathCharacters(path))
    {
        return false;
    }
    // A path that cannot be examined counts as absent, and nothing is logged. Directories give
    // false too, while a symbolic link is judged by what it points to.
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

FileIOResult FileManager::MoveFile(const std::filesystem::path& sourcePath,
                                   const std::filesystem::path& destinationPath)
{
    ExceptionUtils::AssertArgumentNotNullOrWhitespace(sourcePath.native(), "sourcePath");
    ExceptionUtils::AssertArgumentNotNullOrWhitespace(destinationPath.native(), "destinationPath");
    std::optional<Failure> failure = CheckPathCharacters(sourcePath);
    if (!failure)
    {
        failure = CheckPathCharacters(destinationPath);
    }
    // An existing destination file is replaced. A move to another file system fails, since rename
    // does not copy, and is reported as IOException.
    if (!failure && ::rename(sourcePath.c_str(), destinationPath.c_str()) != 0)
    {
        failure = FailureOf("rename", errno);
    }
    if (failure)
    {
        logger->LogErrorFormat(FILE_MOVE_LOG_ERROR_FORMAT,
                               {sourcePath.native(), destinationPath.native(), failure->description});
        return ResultOf(failure->error);
    }
    SyncDirectoryOf(destinationPath);
    Engine::DurableStorage::PersistWrites();
    return FileIOResult::OK;
}

// Takes the target's path, not the temporary one, and deletes the file that Replace leaves if the
// process stops before its rename. It must not run while Replace is working on the same path, as
// it would remove the file being written.
FileIOResult FileManager::RemoveInterruptedWrite(const std::filesystem::path& path)
{
    ExceptionUtils::AssertArgumentNotNullOrWhitespace(path.native(), "path");
    std::optional<Failure> failure = CheckPathCharacters(path);
    const std::filesystem::path temporary = TemporaryOf(path);
    // Having nothing to remove is a success: ENOENT means that the temporary file is absent,
    // ENOTDIR that a part of the path is not a folder.
    if (!failure && ::unlink(temporary.c_str()) != 0 && errno != ENOENT && errno != ENOTDIR)
    {
        failure = FailureOf("remove", errno);
    }
    if (failure)
    {
        logger->LogErrorFormat(FILE_REMOVE_LOG_ERROR_FORMAT, {temporary.native(), failure->description});
        return ResultOf(failure->error);
    }
    return FileIOResult::OK;
}

FileIOResult FileManager::CreateDirectoriesIfNotExistent(const std::filesystem::path& path)
{
    ExceptionUtils::AssertArgumentNotNullOrWhitespace(path.native(), "path");
    std::optional<Failure> failure = CheckPathCharacters(path);
    // The path names a file, so for "a/b/c.txt" only "a/b" is created. A bare file name has no
    // folder part and succeeds without touching the disk.
    const std::filesystem::path folder = path.parent_path();
    if (!failure && !folder.empty())
    {
        std::error_code code;
        std::filesystem::create_directories(folder, code);
        std::error_code ignored;
        // Success is judged by whether the folder is there afterwards, not by the creation's error
        // code, so one that already existed or was made meanwhile by someone else is accepted.
        // ENOTDIR is used when no error was given and there is still no folder.
        if (!std::filesystem::is_directory(folder, ignored))
        {
            failure = FailureOf("create", code ? code.value() : ENOTDIR);
        }
    }
    if (failure)
    {
        logger->LogErrorFormat(FILE_WRITE_DIR_LOG_ERROR_FORMAT, {path.native(), failure->description});
        return ResultOf(failure->error);
    }
    return FileIOResult::OK;
}

} // namespace Korvale::Library::Persistency
