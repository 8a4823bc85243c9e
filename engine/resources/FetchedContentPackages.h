#pragma once

// Content packages for a game whose first download holds only part of its content, as a page's does:
// the manifest in the content root names the folders left out and where their packages are; the
// first time such a folder is asked for, its package is fetched and unpacked under the content root,
// and from then on it is on hand. A folder the manifest does not name came with the first download.
// Asked again while it arrives or once ready, a folder gives the same package and nothing is fetched
// again; a folder that failed is fetched anew.

#include "engine/resources/ContentPackageManifest.h"
#include "engine/resources/IContentFetcher.h"
#include "engine/resources/IContentPackages.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Korvale::Engine
{

class ILogSink;

class FetchedContentPackages final : public IContentPackages
{
public:
    static constexpr const char* MANIFEST_FILE = "packages.json";

    // Reads the manifest from the content root; without a readable one every folder counts as on
    // hand, and the log says why.
    FetchedContentPackages(std::filesystem::path contentRoot, IContentFetcher& fetcher, ILogSink& log);
    ~FetchedContentPackages() override;
    FetchedContentPackages(const FetchedContentPackages&) = delete;
    FetchedContentPackages& operator=(const FetchedContentPackages&) = delete;

    std::shared_ptr<const ContentPackage> Request(std::string_view folder) override;

private:
    class Arrival;

    void Finish(const std::string& folder);

    std::filesystem::path contentRoot;
    IContentFetcher& fetcher;
    ILogSink& log;
    std::optional<ContentPackageManifest> manifest;
    std::map<std::string, std::shared_ptr<ContentPackage>, std::less<>> packages;
    // The fetches under way, by folder.
    std::map<std::string, std::unique_ptr<Arrival>, std::less<>> arrivals;
};

} // namespace Korvale::Engine
