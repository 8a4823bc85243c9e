#include "library/analytics/AnalyticsJournal.h"

#include "support/RecordingLogger.h"
#include "support/TemporaryDirectory.h"
#include "tests/library/analytics/JournalReader.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Korvale::Library::Analytics
{
namespace
{

using nlohmann::ordered_json;
using Testing::ReadJournal;

TEST(AnalyticsJournal, AppendsOneTimedObjectPerLineInCallOrder)
{
    Testing::TemporaryDirectory data;
    const auto file = data.Path() / AnalyticsJournal::FILE_NAME;
    AnalyticsJournal journal(file, nullptr);
    journal.Append({{"type", "event"}, {"name", "app_start"}, {"parameters", {{"data", "1"}}}});
    journal.Append({{"type", "event"}, {"name", "level_start"}, {"parameters", ordered_json::object()}});

    const auto records = ReadJournal(file);
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[0].dump(), R"({"type":"event","name":"app_start","parameters":{"data":"1"}})");
    EXPECT_EQ(records[1].dump(), R"({"type":"event","name":"level_start","parameters":{}})");
}

TEST(AnalyticsJournal, StartsANewFileBeforeALineWouldPassTheSizeKeepingOneOldGeneration)
{
    Testing::TemporaryDirectory data;
    const auto file = data.Path() / AnalyticsJournal::FILE_NAME;
    const auto old = data.Path() / "analytics.jsonl.1";
    // Each line is 42 bytes with its time and line break: three fit into 130, a fourth does not.
    AnalyticsJournal journal(file, nullptr, 130);
    const auto append = [&](int n)
    {
        journal.Append({{"n", n}});
    };
    for (int n = 0; n < 3; ++n)
    {
        append(n);
    }
    EXPECT_FALSE(std::filesystem::exists(old));
    append(3);
    EXPECT_EQ(ReadJournal(old).size(), 3U);
    EXPECT_EQ(ReadJournal(file).size(), 1U);
    for (int n = 4; n < 7; ++n)
    {
        append(n);
    }
    const auto oldRecords = ReadJournal(old);
    ASSERT_EQ(oldRecords.size(), 3U);
    EXPECT_EQ(oldRecords.front()["n"], 3);
    EXPECT_EQ(ReadJournal(file).front()["n"], 6);
    EXPECT_LE(std::filesystem::file_size(file), 130U);
    EXPECT_LE(std::filesystem::file_size(old), 130U);
    EXPECT_EQ(journal.OldGenerationPath(), old);
}

TEST(AnalyticsJournal, ReplacesBytesThatAreNotUtf8InsteadOfFailingTheReport)
{
    Testing::TemporaryDirectory data;
    const auto file = data.Path() / AnalyticsJournal::FILE_NAME;
    AnalyticsJournal journal(file, nullptr);
    EXPECT_NO_THROW(journal.Append({{"data", "IOException - caf\xe9.dat"}}));
    const auto records = ReadJournal(file);
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records[0]["data"], "IOException - caf\uFFFD.dat");
}

TEST(AnalyticsJournal, AFailedWriteIsLoggedAndDropped)
{
    Testing::TemporaryDirectory data;
    std::ofstream(data.Path() / "not-a-folder") << "x";
    Testing::RecordingLogger logger;
    const auto file = data.Path() / "not-a-folder" / AnalyticsJournal::FILE_NAME;
    AnalyticsJournal journal(file, &logger);
    EXPECT_NO_THROW(journal.Append({{"type", "event"}}));
    const auto errors = logger.Texts(Testing::RecordingLogger::Level::Error);
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_EQ(errors[0].rfind("Unable to write the analytics journal '" + file.string() + "': ", 0), 0U)
        << errors[0];
}

} // namespace
} // namespace Korvale::Library::Analytics
