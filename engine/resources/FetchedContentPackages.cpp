/*
 * Answers each request for a folder with a package and, when the manifest names the folder, starts
 * the fetch that fills it. Request files the package and an Arrival under the folder's name; the
 * Arrival listens to the fetcher, unpacks the bytes and marks the shared package ready or failed.
 * Both endings go through Finish, which destroys the Arrival, while the package stays in its map
 * to answer later requests.
 */
#include "engine/resources/FetchedContentPackages.h"

#include "engine/core/LogSink.h"
#include "engine/platform/TextFile.h"

namespace Korvale::Engine
{

// What one fetch reports lands in its package; it unpacks the bytes when they have all come.
class FetchedContentPackages::Arrival final : public IContentFetcher::IListener
{
public:
    Arrival(FetchedContentPackages& owner, const ContentPackageManifest::Package& entry,
            std::shared_ptr<ContentPackage> package)
        : owner(owner)
        , entry(entry)
        , package(std::move(package))
    {
    }

    void HandleProgress(std::uint64_t loaded, std::uint64_t total) override
    {
        // A host that compresses on the way may not say how much is coming; the manifest knows.
        const std::uint64_t expected = total > 0 ? total : entry.size;
        // With a total of 0, 50 bytes loaded and a size of 200 in the manifest this reports 0.25;
        // when both sizes are 0 nothing is reported, as there is nothing to divide by.
        if (expected > 0)
        {
            package->ReportProgress(
                static_cast<float>(static_cast<double>(loaded) / static_cast<double>(expected)));
        }
    }

    void HandleArrived(std::string_view bytes) override
    {
        std::string reason;
        if (ContentPackageManifest::Unpack(entry, bytes, owner.contentRoot, reason))
        {
            package->MarkReady();
            // This destroys the Arrival itself, so nothing may touch its members afterwards; the
            // folder name passed along lives in the manifest and outlasts it.
            owner.Finish(entry.folder);
            return;
        }
        HandleFailed(std::move(reason));
    }

    void HandleFailed(std::string reason) override
    {
        owner.log.Write(LogLevel::Warning, "The content of " + entry.folder + " could not be fetched from " +
                                               entry.address + ": " + reason);
        package->MarkFailed(std::move(reason));
        owner.Finish(entry.folder);
    }

private:
    FetchedContentPackages& owner;
    const ContentPackageManifest::Package& entry;
    std::shared_ptr<ContentPackage> package;
};

FetchedContentPackages::FetchedContentPackages(std::filesystem::path root, IContentFetcher& contentFetcher,
                                               ILogSink& logSink)
    : contentRoot(std::move(root))
    , fetcher(contentFetcher)
    , log(logSink)
{
    std::string reason;
    const auto text = TextFile::ReadAll(contentRoot / MANIFEST_FILE, &reason);
    if (text)
    {
        manifest = ContentPackageManifest::Parse(*text, reason);
    }
    if (!manifest)
    {
        log.Write(LogLevel::Warning,
                  "The content's packages are unknown (" + reason + "); every folder is taken as on hand.");
    }
}

FetchedContentPackages::~FetchedContentPackages() = default;

std::shared_ptr<const ContentPackage> FetchedContentPackages::Request(std::string_view folder)
{
    const auto known = packages.find(folder);
    // A failed package falls through and is replaced in the map below; holders of the old one keep
    // it as failed.
    if (known != packages.end() && known->second->CurrentStatus() != ContentPackage::Status::Failed)
    {
        return known->second;
    }
    auto package = std::make_shared<ContentPackage>(std::string(folder));
    const ContentPackageManifest::Package* entry = manifest ? manifest->Find(folder) : nullptr;
    if (entry == nullptr)
    {
        package->MarkReady();
        return package;
    }
    packages.insert_or_assign(entry->folder, package);
    auto arrival = std::make_unique<Arrival>(*this, *entry, package);
    Arrival& started = *arrival;
    // The map must own the Arrival before the fetch starts, because Fetch takes only a reference
    // and may report to it from then on.
    arrivals.insert_or_assign(entry->folder, std::move(arrival));
    fetcher.Fetch(entry->address, started);
    return package;
}

void FetchedContentPackages::Finish(const std::string& folder)
{
    arrivals.erase(folder);
}

} // namespace Korvale::Engine
