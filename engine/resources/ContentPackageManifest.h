#pragma once

// What a page that fetches parts of its content needs to know of them: for each folder left out of
// the first download, the address of its package and the files the package holds, as byte ranges.
// The page's build writes it as JSON into the first download:
//
//   {"packages": [{"folder": "Levels/basic/dawnfield", "address": "packages/basic-dawnfield.data",
//                  "size": 123456, "files": [{"path": "audio/pre_intro.ogg", "start": 0, "end": 4242},
//                                            ...]}]}
//
// A file's path is relative to its folder; ranges lie inside the package. Unpacking writes the files
// of a package that arrived under the content root.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvale::Engine
{

class ContentPackageManifest
{
public:
    struct File
    {
        std::string path;
        std::uint64_t start = 0;
        std::uint64_t end = 0;
    };
    struct Package
    {
        std::string folder;
        std::string address;
        std::uint64_t size = 0;
        std::vector<File> files;
    };

    // None, with the reason, for text that is not such a manifest: a path that leaves its folder or
    // the content root, or a range outside its package, is refused.
    static std::optional<ContentPackageManifest> Parse(std::string_view json, std::string& reason);

    // The package of the folder; none when the folder came with the first download.
    const Package* Find(std::string_view folder) const;
    const std::vector<Package>& Packages() const { return packages; }

    // Writes the files of `package`, whose bytes are `bytes`, under `contentRoot`; false, with the
    // reason, when the bytes are not the whole package or a file cannot be written.
    static bool Unpack(const Package& package, std::string_view bytes,
                       const std::filesystem::path& contentRoot, std::string& reason);

private:
    std::vector<Package> packages;
};

} // namespace Korvale::Engine
