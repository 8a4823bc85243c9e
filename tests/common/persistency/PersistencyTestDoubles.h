/*
 * Replaces the services around the persistency manager with versions that a test can steer and
 * inspect. A test first fills the level catalogue and names the files that are to fail, then runs
 * the code, then reads the events and queued writes back from public vectors, where they stand in
 * call order. File access is the exception to working in memory: it goes through to a wrapped file
 * manager unless a failure is set for the path.
 */
#pragma once

// Test doubles around the persistency manager: a level catalogue of the test's choosing, an analytics
// tracker that keeps its events, a file manager over the real one that can fail chosen reads and
// writes, and a background writer that only keeps what it was given.

#include "game/level/ILevelRegistry.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelSpecification.h"
#include "library/analytics/IAnalyticsTracker.h"
#include "library/persistency/IAsyncTextWriter.h"
#include "library/persistency/IFileManager.h"
#include "library/persistency/TextFileData.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Korvale::Testing
{

// Level infos and specifications sit in two parallel containers: Add appends to both, so one index
// addresses a level in each. Ids are looked up by a linear search in the order of adding.
class FakeLevelRegistry final : public Tavrine::Game::Level::ILevelRegistry
{
public:
    using LevelInfo = Tavrine::Game::Level::LevelInfo;
    using LevelSpecification = Tavrine::Game::Level::LevelSpecification;

    // A level that needs these totals to be unlocked; none means it is open from the start.
    void Add(const std::string& id,
             std::optional<LevelSpecification::Requirements> requirements = std::nullopt)
    {
        // The number is taken before the container grows, so the first level gets 1 at index 0.
        levels.emplace_back(static_cast<int>(levels.size()) + 1, id, id, "basic");
        specifications.emplace_back().requirements = requirements;
    }

    bool Initialized() const override { return true; }
    int LevelsCount() const override { return static_cast<int>(levels.size()); }
    const LevelInfo& GetLevelInfo(int index) const override
    {
        // at() throws std::out_of_range for an index beyond the catalogue; a negative one becomes
        // a huge size_t and throws as well.
        return levels.at(static_cast<std::size_t>(index));
    }
    const LevelSpecification& GetLevelSpecification(int index) const override
    {
        return specifications.at(static_cast<std::size_t>(index));
    }
    const LevelInfo* GetLevelInfoByResource(std::string_view, std::string_view,
                                            Tavrine::Game::General::GameDifficulty) const override
    {
        return nullptr;
    }
    const LevelInfo* GetLevelInfoById(std::string_view id) const override
    {
        const int index = GetLevelIndex(id);
        return index < 0 ? nullptr : &levels[static_cast<std::size_t>(index)];
    }
    const LevelSpecification* GetLevelSpecificationById(std::string_view id) const override
    {
        const int index = GetLevelIndex(id);
        return index < 0 ? nullptr : &specifications[static_cast<std::size_t>(index)];
    }
    // Matches by id and not by address, so a copy of a level info finds its level too. The pointer
    // must not be null.
    int GetLevelIndex(const LevelInfo* levelInfo) const override { return GetLevelIndex(levelInfo->Id()); }
    int GetLevelIndex(std::string_view levelId) const override
    {
        for (std::size_t i = 0; i < levels.size(); ++i)
        {
            // With duplicate ids the level added first wins.
            if (levels[i].Id() == levelId)
            {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    int GetLevelIndex(int, bool) const override { return -1; }
    Engine::Task Initialize() override { return {}; }

private:
    // A deque keeps its elements in place when it grows at the end, so pointers and references
    // handed out earlier survive a later Add; a vector could move them.
    std::deque<LevelInfo> levels;
    std::deque<LevelSpecification> specifications;
};

// Keeps each event as "name|data" (or the name alone), in reporting order.
class RecordingAnalyticsTracker final : public Library::Analytics::IAnalyticsTracker
{
public:
    bool EuOrUnknownLocation() const override { return true; }
    void UpdateRoughLocation(bool) override {}
    void Initialize() override {}
    void ReportCustomEvent(std::string_view eventName, std::span<const std::string_view>,
                           std::span<const std::string_view>) override
    {
        // Both spans are dropped, so this event looks the same as one reported by name alone.
        events.emplace_back(eventName);
    }
    void ReportCustomEvent(std::string_view eventName) override { events.emplace_back(eventName); }
    void ReportCustomEvent(std::string_view eventName, std::int64_t value) override
    {
        events.push_back(std::string(eventName) + "|" + std::to_string(value));
    }
    void ReportCustomEvent(std::string_view eventName, std::string_view data) override
    {
        events.push_back(std::string(eventName) + "|" + std::string(data));
    }
    void ReportArbitraryError(std::string_view errorText) override
    {
        // The prefix sets errors apart from custom events, which share the one list.
        events.push_back("err|" + std::string(errorText));
    }
    void ReportException(const std::exception& exception) override
    {
        events.push_back(std::string("exception|") + exception.what());
    }

    std::vector<std::string> events;
};

// The real file manager, except that reads or writes of chosen files fail with a chosen result: as
// root, permissions stop neither, so the tests make them fail here.
class FaultyFileManager final : public Library::Persistency::IFileManager
{
public:
    using FileIOResult = Library::Persistency::FileIOResult;

    // Only a reference is kept, so the wrapped manager must outlive this one.
    explicit FaultyFileManager(IFileManager& files)
        : files(files)
    {
    }
    // Paths are compared as spelled, without consulting the disk, so the code under test must use
    // the same form; naming a path again replaces its result.
    void FailReading(const std::filesystem::path& path, FileIOResult result) { readFailures[path] = result; }
    // Called from the writer's thread: set before the writer starts.
    void FailWriting(const std::filesystem::path& path, FileIOResult result) { writeFailures[path] = result; }

    FileIOResult WriteFile(const std::filesystem::path& path, std::string_view content, bool append,
                           bool createDirectory) override
    {
        // A chosen failure replaces the call: the wrapped manager is not asked, so nothing is
        // written and no directory is created.
        const auto failure = writeFailures.find(path);
        return failure == writeFailures.end() ? files.WriteFile(path, content, append, createDirectory)
                                              : failure->second;
    }
    FileIOResult ReadFile(const std::filesystem::path& path, std::string& content) override
    {
        // On a chosen failure content keeps whatever the caller had in it.
        const auto failure = readFailures.find(path);
        return failure == readFailures.end() ? files.ReadFile(path, content) : failure->second;
    }
    bool FileExists(const std::filesystem::path& path) override { return files.FileExists(path); }
    FileIOResult MoveFile(const std::filesystem::path& sourcePath,
                          const std::filesystem::path& destinationPath) override
    {
        return files.MoveFile(sourcePath, destinationPath);
    }
    FileIOResult RemoveInterruptedWrite(const std::filesystem::path& path) override
    {
        return files.RemoveInterruptedWrite(path);
    }

private:
    IFileManager& files;
    std::map<std::filesystem::path, FileIOResult> readFailures;
    std::map<std::filesystem::path, FileIOResult> writeFailures;
};

class RecordingAsyncTextWriter final : public Library::Persistency::IAsyncTextWriter
{
public:
    void EnqueueForWrite(std::shared_ptr<const Library::Persistency::TextFileData> textFileData) override
    {
        // Shares ownership, so a test can still look at the data after the caller has let go of
        // it.
        queued.push_back(std::move(textFileData));
    }
    void Suspend() override {}
    void Resume() override {}

    std::vector<std::shared_ptr<const Library::Persistency::TextFileData>> queued;
};

} // namespace Korvale::Testing
