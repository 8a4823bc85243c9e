/*
 * Reads and writes whole files through C streams in binary mode, so bytes pass unchanged, and
 * creates directories. Failures come back as an empty or false result, with a message for callers
 * that passed a string.
 */
#include "engine/platform/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace Korvale::Engine::TextFile
{
namespace
{

void SetError(std::string* error, const std::filesystem::path& path, const char* what)
{
    if (error != nullptr)
    {
        *error = std::string(what) + " '" + path.string() + "': " + std::strerror(errno);
    }
}

} // namespace

std::optional<std::string> ReadAll(const std::filesystem::path& path, std::string* error)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
    {
        SetError(error, path, "Unable to open");
        return std::nullopt;
    }
    std::string text;
    char buffer[16384];
    std::size_t read = 0;
    // Zero means either the end or an error, which ferror tells apart below. A file of 20000 bytes
    // arrives as 16384 and then 3616.
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    {
        text.append(buffer, read);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
    {
        SetError(error, path, "Unable to read");
        return std::nullopt;
    }
    return text;
}

bool WriteAll(const std::filesystem::path& path, std::string_view text, std::string* error)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        SetError(error, path, "Unable to create");
        return false;
    }
    // Empty text succeeds, as zero bytes equal zero, and leaves an empty file.
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool flushed = std::fflush(file) == 0;
    // Closed whatever happened before, so the stream is not leaked; buffered bytes may fail only
    // at this point.
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed)
    {
        SetError(error, path, "Unable to write");
        return false;
    }
    return true;
}

bool Exists(const std::filesystem::path& path)
{
    std::error_code code;
    return std::filesystem::exists(path, code);
}

bool CreateDirectories(const std::filesystem::path& path, std::string* error)
{
    std::error_code code;
    // Its result is ignored because it is also false for a directory that already exists.
    std::filesystem::create_directories(path, code);
    if (std::filesystem::is_directory(path))
    {
        return true;
    }
    if (error != nullptr)
    {
        *error = "Unable to create the directory '" + path.string() + "': " + code.message();
    }
    return false;
}

} // namespace Korvale::Engine::TextFile
