/*
 * Checks how content left out of the first download is fetched and unpacked on request. The
 * manifest names each package's folder, address, size and byte ranges; a request for such a folder
 * starts a fetch and returns a package object at once, which the fetch's listener then moves from
 * Arriving to Ready or Failed. The tests play the host: a scripted fetcher keeps the listeners,
 * and the test calls them with progress, bytes or an error when it wants to.
 */
#include "engine/platform/TextFile.h"
#include "engine/resources/ContentPackage.h"
#include "engine/resources/ContentPackageManifest.h"
#include "engine/resources/FetchedContentPackages.h"
#include "support/CapturingLogSink.h"
#include "support/TemporaryDirectory.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Korvale::Engine
{
namespace
{

using Status = ContentPackage::Status;

// Two levels left out of the first download; their packages hold "ab" + "cde" and "xyz".
constexpr const char* MANIFEST = R"({"packages": [
    {"folder": "Levels/basic/dawnfield", "address": "packages/basic-dawnfield.data", "size": 5,
     "files": [{"path": "audio/a.ogg", "start": 0, "end": 2}, {"path": "easy/dawnfield.level.json", "start": 2, "end": 5}]},
    {"folder": "Levels/basic/tidepool", "address": "packages/basic-tidepool.data", "size": 3,
     "files": [{"path": "audio/b.ogg", "start": 0, "end": 3}]}]})";

// Fetches that the test answers when it likes.
class ScriptedFetcher final : public IContentFetcher
{
public:
    // The listener is not owned. Tests call it after Fetch has returned, so the code that passes
    // it in has to keep it alive until the fetch has ended.
    struct Started
    {
        std::string address;
        IListener* listener;
    };
    // Nothing is answered from within this call, which lets a test look at the package while it is
    // still arriving.
    void Fetch(const std::string& address, IListener& listener) override
    {
        started.push_back({address, &listener});
    }
    std::vector<Started> started;
};

TEST(ContentPackage, ProgressOnlyGrowsAndTheFirstEndStands)
{
    ContentPackage package("Levels/basic/dawnfield");
    EXPECT_EQ(package.CurrentStatus(), Status::Arriving);
    package.ReportProgress(0.4F);
    package.ReportProgress(0.2F);
    // The later 0.2 is ignored, so a progress bar never runs backwards, and the 7.0 that follows
    // is cut to 1.
    EXPECT_FLOAT_EQ(package.Progress(), 0.4F);
    package.ReportProgress(7.0F);
    EXPECT_FLOAT_EQ(package.Progress(), 1.0F);

    ContentPackage failed("Levels/basic/tidepool");
    failed.ReportProgress(0.3F);
    failed.MarkFailed("HTTP 404");
    // The failure came first, so neither this nor the progress after it has an effect: status,
    // reason and the 0.3 stay as they were.
    failed.MarkReady();
    failed.ReportProgress(0.9F);
    EXPECT_EQ(failed.CurrentStatus(), Status::Failed);
    EXPECT_EQ(failed.FailureReason(), "HTTP 404");
    EXPECT_FLOAT_EQ(failed.Progress(), 0.3F);

    ContentPackage ready("Levels/basic/copperline");
    // Becoming ready sets the progress to 1 although none was reported, and the failure that comes
    // late leaves no reason behind.
    ready.MarkReady();
    ready.MarkFailed("late");
    EXPECT_EQ(ready.CurrentStatus(), Status::Ready);
    EXPECT_FLOAT_EQ(ready.Progress(), 1.0F);
    EXPECT_TRUE(ready.FailureReason().empty());
}

TEST(ContentPackageManifest, ReadsEachFolderWithItsFiles)
{
    std::string reason;
    const auto manifest = ContentPackageManifest::Parse(MANIFEST, reason);
    ASSERT_TRUE(manifest) << reason;
    const auto* dawnfield = manifest->Find("Levels/basic/dawnfield");
    ASSERT_NE(dawnfield, nullptr);
    EXPECT_EQ(dawnfield->address, "packages/basic-dawnfield.data");
    EXPECT_EQ(dawnfield->size, 5U);
    ASSERT_EQ(dawnfield->files.size(), 2U);
    EXPECT_EQ(dawnfield->files[1].path, "easy/dawnfield.level.json");
    // The end is exclusive: from 2 to 5 are the three bytes "cde", and the file before it, from 0
    // to 2, ends where this one starts.
    EXPECT_EQ(dawnfield->files[1].start, 2U);
    EXPECT_EQ(dawnfield->files[1].end, 5U);
    // Only whole folder names match; "dawn" is the beginning of "dawnfield" but finds nothing.
    EXPECT_EQ(manifest->Find("Levels/basic/dawn"), nullptr);
    EXPECT_EQ(manifest->Find("Levels/basic/copperline"), nullptr);
}

TEST(ContentPackageManifest, RefusesPathsOutOfTheContentAndRangesOutOfThePackage)
{
    // Builds a manifest with one package of 4 bytes and one file. What is not passed in is valid,
    // so each row that uses it is refused for the one thing its name says.
    const auto package = [](const char* folder, const char* path, int start, int end)
    {
        return std::string(R"({"packages": [{"folder": ")") + folder +
               R"(", "address": "p.data", "size": 4, "files": [{"path": ")" + path + R"(", "start": )" +
               std::to_string(start) + R"(, "end": )" + std::to_string(end) + "}]}]}";
    };
    // The paths matter because unpacking writes files: a folder or file with ".." or an absolute
    // folder could land outside the content. The ranges are held against the size of 4, so 2 to 5
    // goes one byte too far.
    const struct
    {
        const char* name;
        std::string json;
    } cases[] = {
        {"not JSON", "{\"packages\": ["},
        {"no packages", "{}"},
        {"a field missing", R"({"packages": [{"folder": "Levels/a", "size": 1, "files": []}]})"},
        {"a folder climbing out", package("Levels/../../etc", "a.ogg", 0, 1)},
        {"an absolute folder", package("/etc", "a.ogg", 0, 1)},
        {"a file climbing out", package("Levels/a", "../b/a.ogg", 0, 1)},
        {"a range past the end", package("Levels/a", "a.ogg", 2, 5)},
        {"a range backwards", package("Levels/a", "a.ogg", 3, 1)},
        {"a negative offset", package("Levels/a", "a.ogg", -1, 1)},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        std::string reason;
        EXPECT_FALSE(ContentPackageManifest::Parse(test.json, reason));
        // Parse reports failure through an empty result together with a reason, so both are
        // checked.
        EXPECT_FALSE(reason.empty());
    }
}

class FetchedContentPackagesTest : public ::testing::Test
{
protected:
    FetchedContentPackagesTest()
    {
        // Written in the constructor, so the manifest is on disk before a test creates its
        // packages over this directory.
        TextFile::WriteAll(root.Path() / FetchedContentPackages::MANIFEST_FILE, MANIFEST);
    }

    std::string Read(const char* path) { return TextFile::ReadAll(root.Path() / path).value_or("<none>"); }

    Testing::TemporaryDirectory root;
    Testing::CapturingLogSink log;
    ScriptedFetcher fetcher;
};

TEST_F(FetchedContentPackagesTest, AFolderOfTheFirstDownloadIsReadyAtOnce)
{
    FetchedContentPackages packages(root.Path(), fetcher, log);
    // The manifest does not list this folder, which is taken to mean that it came with the first
    // download.
    EXPECT_EQ(packages.Request("Levels/basic/copperline")->CurrentStatus(), Status::Ready);
    EXPECT_TRUE(fetcher.started.empty());
}

TEST_F(FetchedContentPackagesTest, APackageArrivesOnceAndIsUnpackedIntoItsFolder)
{
    FetchedContentPackages packages(root.Path(), fetcher, log);
    const auto package = packages.Request("Levels/basic/dawnfield");
    ASSERT_EQ(fetcher.started.size(), 1U);
    EXPECT_EQ(fetcher.started[0].address, "packages/basic-dawnfield.data");
    EXPECT_EQ(package->CurrentStatus(), Status::Arriving);

    // The host's total of 4 takes precedence over the manifest's 5: 1 / 4 = 0.25.
    fetcher.started[0].listener->HandleProgress(1, 4);
    EXPECT_FLOAT_EQ(package->Progress(), 0.25F);
    // Without a length from the host the manifest's size is the whole.
    fetcher.started[0].listener->HandleProgress(4, 0);
    // A total of 0 stands for an unknown length, so the manifest's size is used: 4 / 5 = 0.8.
    EXPECT_FLOAT_EQ(package->Progress(), 0.8F);
    // Both callers share one package object, and the single fetch serves them both.
    EXPECT_EQ(packages.Request("Levels/basic/dawnfield"), package) << "asked again while it arrives";
    EXPECT_EQ(fetcher.started.size(), 1U);

    // The five bytes are split by the manifest's ranges, and each file's path is taken relative to
    // the package's folder below the root.
    fetcher.started[0].listener->HandleArrived("abcde");
    EXPECT_EQ(package->CurrentStatus(), Status::Ready);
    EXPECT_EQ(Read("Levels/basic/dawnfield/audio/a.ogg"), "ab");
    EXPECT_EQ(Read("Levels/basic/dawnfield/easy/dawnfield.level.json"), "cde");
    EXPECT_EQ(packages.Request("Levels/basic/dawnfield"), package) << "asked again once it is there";
    EXPECT_EQ(fetcher.started.size(), 1U);
}

TEST_F(FetchedContentPackagesTest, AFailedFetchIsReportedAndTheNextRequestFetchesAgain)
{
    // Two ways to fail: the fetch itself reports an error, or it succeeds with 2 bytes where the
    // manifest promises 5.
    const struct
    {
        const char* name;
        std::function<void(IContentFetcher::IListener&)> end;
        const char* reason;
    } cases[] = {
        {"the host refuses", [](IContentFetcher::IListener& listener) { listener.HandleFailed("HTTP 404"); },
         "HTTP 404"},
        {"the bytes are cut short",
         [](IContentFetcher::IListener& listener) { listener.HandleArrived("ab"); }, "has 2 bytes, not 5"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Each row gets its own directory, fetcher and log. The first row ends with a successful
        // unpacking, and its files would break the second row's check that none were written.
        Testing::TemporaryDirectory content;
        TextFile::WriteAll(content.Path() / FetchedContentPackages::MANIFEST_FILE, MANIFEST);
        ScriptedFetcher scripted;
        Testing::CapturingLogSink captured;
        FetchedContentPackages packages(content.Path(), scripted, captured);
        const auto failed = packages.Request("Levels/basic/dawnfield");
        test.end(*scripted.started[0].listener);
        EXPECT_EQ(failed->CurrentStatus(), Status::Failed);
        // Only part of the reason is compared, as it may have more text around it.
        EXPECT_NE(failed->FailureReason().find(test.reason), std::string::npos) << failed->FailureReason();
        EXPECT_TRUE(captured.Contains("Levels/basic/dawnfield"));
        // The two bytes "ab" would be enough for this file, yet it is not written: the length is
        // checked before unpacking begins.
        EXPECT_FALSE(TextFile::Exists(content.Path() / "Levels/basic/dawnfield/audio/a.ogg"));

        const auto again = packages.Request("Levels/basic/dawnfield");
        // A failed package stays failed, so trying again needs a new object. Holders of the old
        // one keep seeing the failure.
        EXPECT_NE(again, failed);
        ASSERT_EQ(scripted.started.size(), 2U);
        // The retry has a listener of its own, the second one recorded, and can end well although
        // the first fetch failed.
        scripted.started[1].listener->HandleArrived("abcde");
        EXPECT_EQ(again->CurrentStatus(), Status::Ready);
    }
}

TEST_F(FetchedContentPackagesTest, WithoutAManifestEveryFolderIsTakenAsOnHand)
{
    // A directory of its own, because the fixture has already put a manifest into root.
    Testing::TemporaryDirectory bare;
    FetchedContentPackages packages(bare.Path(), fetcher, log);
    // With the manifest this same folder would be fetched. Without one nothing tells what is
    // missing, so the request is answered as ready, no fetch starts, and the log says why.
    EXPECT_EQ(packages.Request("Levels/basic/dawnfield")->CurrentStatus(), Status::Ready);
    EXPECT_TRUE(fetcher.started.empty());
    EXPECT_TRUE(log.Contains("packages are unknown"));
}

} // namespace
} // namespace Korvale::Engine
