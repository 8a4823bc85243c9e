/*
 * Reads a JSON list of packages and later cuts a package's bytes into files on disk. Parse checks
 * every folder, file path and byte range while building the manifest, and Unpack relies on those
 * checks, needing only to compare the total size before slicing. Failures come back as a reason
 * string with an empty or false result.
 */
#include "engine/resources/ContentPackageManifest.h"

#include "engine/platform/TextFile.h"

#include <nlohmann/json.hpp>

namespace Korvale::Engine
{
namespace
{

// Relative, with no part that climbs out, and nothing a file name cannot hold.
bool IsInsidePath(std::string_view path)
{
    // A leading slash would make the path absolute, and joining it to the content root would then
    // discard the root. A backslash is a separator on Windows.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
    {
        return false;
    }
    // Whole components are compared, so "a/../b" is refused while "a..b" is an ordinary name.
    for (const auto& part : std::filesystem::path(path))
    {
        if (part == ".." || part == ".")
        {
            return false;
        }
    }
    return true;
}

ContentPackageManifest::Package ReadPackage(const nlohmann::json& entry)
{
    ContentPackageManifest::Package package;
    package.folder = entry.at("folder").get<std::string>();
    package.address = entry.at("address").get<std::string>();
    package.size = entry.at("size").get<std::uint64_t>();
    if (!IsInsidePath(package.folder))
    {
        throw std::invalid_argument("the folder '" + package.folder + "' is not inside the content");
    }
    for (const auto& file : entry.at("files"))
    {
        ContentPackageManifest::File read{file.at("path").get<std::string>(),
                                          file.at("start").get<std::uint64_t>(),
                                          file.at("end").get<std::uint64_t>()};
        if (!IsInsidePath(read.path))
        {
            throw std::invalid_argument("the file '" + read.path + "' is not inside " + package.folder);
        }
        // The end is exclusive: in a package of 10 bytes, 4 to 10 is a file of 6 bytes, and equal
        // bounds give an empty file. Ordered bounds also keep end - start from wrapping around.
        if (read.start > read.end || read.end > package.size)
        {
            throw std::invalid_argument("the file '" + read.path + "' lies outside the package of " +
                                        package.folder);
        }
        package.files.push_back(std::move(read));
    }
    return package;
}

} // namespace

std::optional<ContentPackageManifest> ContentPackageManifest::Parse(std::string_view json,
                                                                    std::string& reason)
{
    // The last argument turns parse exceptions off; malformed text yields a discarded value
    // instead.
    const auto document = nlohmann::json::parse(json, nullptr, false);
    if (document.is_discarded() || !document.is_object())
    {
        reason = "it is not a JSON object";
        return std::nullopt;
    }
    ContentPackageManifest manifest;
    // A missing field, a wrong type or a refused path all arrive here as exceptions, and one bad
    // entry rejects the whole manifest.
    try
    {
        for (const auto& entry : document.at("packages"))
        {
            manifest.packages.push_back(ReadPackage(entry));
        }
    }
    catch (const std::exception& error)
    {
        reason = error.what();
        return std::nullopt;
    }
    return manifest;
}

const ContentPackageManifest::Package* ContentPackageManifest::Find(std::string_view folder) const
{
    // If a folder is listed twice the first entry wins. The pointer refers into this manifest and
    // must not outlive it.
    for (const Package& package : packages)
    {
        if (package.folder == folder)
        {
            return &package;
        }
    }
    return nullptr;
}

bool ContentPackageManifest::Unpack(const Package& package, std::string_view bytes,
                                    const std::filesystem::path& contentRoot, std::string& reason)
{
    // The ranges were checked against the declared size, so an exact match here keeps each slice
    // below within the bytes.
    if (bytes.size() != package.size)
    {
        reason = "the package of " + package.folder + " has " + std::to_string(bytes.size()) +
                 " bytes, not " + std::to_string(package.size);
        return false;
    }
    const std::filesystem::path folder = contentRoot / package.folder;
    for (const File& file : package.files)
    {
        const std::filesystem::path target = folder / file.path;
        // The parent folder is created first because a file's path may itself contain subfolders;
        // the first failure ends the unpacking.
        if (!TextFile::CreateDirectories(target.parent_path(), &reason) ||
            !TextFile::WriteAll(target, bytes.substr(file.start, file.end - file.start), &reason))
        {
            return false;
        }
    }
    return true;
}

} // namespace Korvale::Engine
