/*
 * Exercises the journal that stores analytics records as JSON lines, and the line builder that
 * feeds it. A journal test builds a JournalLine, passes it to Append and calls Flush, or ends the
 * journal, before it looks at the file or the logger, because writing happens apart from the
 * appending call. Other tests stop at JournalLine and parse what Finish returns, which checks
 * escaping, cutting and nesting without a file.
 */
#include "library/analytics/AnalyticsJournal.h"

#include "library/analytics/AnalyticsParameter.h"
#include "library/analytics/JournalLine.h"
#include "library/analytics/JournalRecords.h"
#include "support/RecordingLogger.h"
#include "support/TemporaryDirectory.h"
#include "tests/library/analytics/JournalReader.h"

#include <array>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Korvale::Library::Analytics
{
namespace
{

using Testing::ReadJournal;

// Appends a record whose only field besides the time is n. With a one-digit n the line is 42
// bytes: 34 for the opening brace and the time field, 5 for the comma and the key, then the digit,
// the closing brace and the line break. The size arithmetic below rests on this.
void AppendNumber(AnalyticsJournal& journal, std::int64_t n)
{
    JournalLine line;
    line.Number("n", n);
    journal.Append(line);
}

TEST(AnalyticsJournal, AppendsOneTimedObjectPerLineInCallOrder)
{
    Testing::TemporaryDirectory data;
    const auto file = data.Path() / AnalyticsJournal::FILE_NAME;
    AnalyticsJournal journal(file, nullptr);
    const std::array parameters{AnalyticsParameter{"data", std::string_view("1")}};
    JournalLine start;
    JournalRecords::Event(start, "event", "app_start", parameters);
    journal.Append(start);
    JournalLine level;
    JournalRecords::Event(level, "event", "level_start", {});
    journal.Append(level);
    journal.Flush();

    const auto records = ReadJournal(file);
    ASSERT_EQ(records.size(), 2U);
    // ReadJournal returns ordered JSON, so comparing the dumps also fixes the order of the fields.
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
    for (int n = 0; n < 3; ++n)
    {
        AppendNumber(journal, n);
    }
    journal.Flush();
    EXPECT_FALSE(std::filesystem::exists(old));
    AppendNumber(journal, 3);
    journal.Flush();
    EXPECT_EQ(ReadJournal(old).size(), 3U);
    EXPECT_EQ(ReadJournal(file).size(), 1U);
    for (int n = 4; n < 7; ++n)
    {
        AppendNumber(journal, n);
    }
    journal.Flush();
    const auto oldRecords = ReadJournal(old);
    ASSERT_EQ(oldRecords.size(), 3U);
    EXPECT_EQ(oldRecords.front()["n"], 3);
    EXPECT_EQ(ReadJournal(file).front()["n"], 6);
    EXPECT_LE(std::filesystem::file_size(file), 130U);
    EXPECT_LE(std::filesystem::file_size(old), 130U);
    EXPECT_EQ(journal.OldGenerationPath(), old);
}

TEST(AnalyticsJournal, LinesFromSeveralThreadsAreWrittenWholeAndAllOfThemBeforeTheJournalGoes)
{
    Testing::TemporaryDirectory data;
    const auto file = data.Path() / AnalyticsJournal::FILE_NAME;
    constexpr int THREADS = 4;
    constexpr int LINES = 500;
    {
        // The inner block ends the journal before the file is read. Nothing calls Flush, so the
        // destructor has to write whatever is still queued.
        AnalyticsJournal journal(file, nullptr);
        std::vector<std::thread> threads;
        for (int t = 0; t < THREADS; ++t)
        {
            threads.emplace_back(
                [&journal, t]
                {
                    for (int n = 0; n < LINES; ++n)
                    {
                        AppendNumber(journal, t * LINES + n);
                    }
                });
        }
        for (std::thread& thread : threads)
        {
            thread.join();
        }
    }
    const auto records = ReadJournal(file);
    ASSERT_EQ(records.size(), static_cast<std::size_t>(THREADS * LINES));
    // Each thread's lines keep its order.
    std::array<int, THREADS> last{-1, -1, -1, -1};
    for (const auto& record : records)
    {
        const int n = record["n"];
        EXPECT_LT(last[n / LINES], n % LINES);
        last[n / LINES] = n % LINES;
    }
}

TEST(AnalyticsJournal, AFailedWriteIsLoggedAndDropped)
{
    Testing::TemporaryDirectory data;
    // A regular file stands where the path needs a folder, so the journal file below it cannot be
    // opened.
    std::ofstream(data.Path() / "not-a-folder") << "x";
    Testing::RecordingLogger logger;
    const auto file = data.Path() / "not-a-folder" / AnalyticsJournal::FILE_NAME;
    AnalyticsJournal journal(file, &logger);
    EXPECT_NO_THROW(AppendNumber(journal, 1));
    journal.Flush();
    const auto errors = logger.Texts(Testing::RecordingLogger::Level::Error);
    ASSERT_EQ(errors.size(), 1U);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The reason after the colon is left open.
    EXPECT_EQ(errors[0].rfind("Unable to write the analytics journal '" + file.string() + "': ", 0), 0U)
        << errors[0];
}

// A disk that does not keep up, here a pipe read only once the game has reported, fills the journal's
// storage: the game is never held up, the lines that do not fit are dropped, and the log says how many.
TEST(AnalyticsJournal, LinesThatFindTheStorageFullAreDroppedAndCounted)
{
    Testing::TemporaryDirectory data;
    const auto file = data.Path() / AnalyticsJournal::FILE_NAME;
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    // The read end is opened before the journal exists, since a pipe without a reader counts as a
    // failed write. Nothing is read yet, so the pipe can fill up.
    const int pipe = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(pipe, 0);
    Testing::RecordingLogger logger;
    std::string written;
    // 42 bytes a line: more than the pipe and the storage hold together.
    const int lines = static_cast<int>(2 * AnalyticsJournal::QUEUE_CAPACITY / 42);
    {
        AnalyticsJournal journal(file, &logger);
        for (int n = 0; n < lines; ++n)
        {
            // The remainder keeps the number to one digit and so the line at 42 bytes.
            AppendNumber(journal, n % 10);
        }
        std::atomic<bool> flushed = false;
        std::thread reader(
            [&]
            {
                std::array<char, 4096> chunk{};
                while (true)
                {
                    // The flag is loaded before the pipe is read. An empty read ends the loop only
                    // if Flush had returned before it; loading the flag afterwards could miss
                    // bytes written between the two.
                    const bool last = flushed;
                    const ssize_t got = ::read(pipe, chunk.data(), chunk.size());
                    if (got > 0)
                    {
                        written.append(chunk.data(), static_cast<std::size_t>(got));
                    }
                    else if (last)
                    {
                        return;
                    }
                    else
                    {
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    }
                }
            });
        // The reader must already be running here, because a full pipe lets the writer go on only
        // when someone drains it.
        journal.Flush();
        flushed = true;
        reader.join();
    }
    ::close(pipe);
    // Told as the writer catches up, once or, when it caught up for a moment in between, more often.
    const std::string prefix = "The analytics journal '" + file.string() + "' fell behind: ";
    int dropped = 0;
    for (const std::string& error : logger.Texts(Testing::RecordingLogger::Level::Error))
    {
        ASSERT_EQ(error.rfind(prefix, 0), 0U) << error;
        // The count follows the prefix directly, and stoi stops at the first character that is not
        // part of it.
        dropped += std::stoi(error.substr(prefix.size()));
    }
    EXPECT_GT(dropped, 0);
    // Every line is either written whole or counted as dropped.
    EXPECT_EQ(written.size() % 42, 0U);
    EXPECT_EQ(static_cast<int>(written.size() / 42) + dropped, lines);
}

// An ordinary open for writing blocks on a pipe until a reader comes, and Flush would hang with
// it. The journal has to give the line up and log one error instead.
TEST(AnalyticsJournal, APipeThatNobodyReadsIsAFailedWriteNotAWait)
{
    Testing::TemporaryDirectory data;
    const auto file = data.Path() / AnalyticsJournal::FILE_NAME;
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    Testing::RecordingLogger logger;
    AnalyticsJournal journal(file, &logger);
    AppendNumber(journal, 1);
    journal.Flush();
    EXPECT_EQ(logger.Texts(Testing::RecordingLogger::Level::Error).size(), 1U);
}

// One text and what a JSON parser must give back for it. The name becomes part of the test's name,
// so it has to be unique and made of letters, digits or underscores.
struct TextCase
{
    const char* name;
    std::string reported;
    std::string read;
};

class JournalLineText : public testing::TestWithParam<TextCase>
{
};

// Whatever a text holds, the line is JSON that reads back as the text, with U+FFFD for bytes that are
// not UTF-8.
TEST_P(JournalLineText, ReadsBackAsTheReportedText)
{
    JournalLine line;
    line.Text("data", GetParam().reported);
    const std::string_view text = line.Finish();
    ASSERT_EQ(text.back(), '\n');
    const auto record = nlohmann::json::parse(text);
    EXPECT_EQ(record["data"], GetParam().read) << text;
    EXPECT_FALSE(line.Cut());
}

// Bad bytes are replaced one by one, not once per broken character: the two overlong bytes give
// two U+FFFD and the three surrogate bytes give three. Valid neighbours survive, as the dot after
// the lone 0xE9 shows, although that byte announces a three-byte character.
INSTANTIATE_TEST_SUITE_P(
    AnalyticsJournal, JournalLineText,
    testing::Values(TextCase{"Plain", "not_existing - general.dat", "not_existing - general.dat"},
                    TextCase{"QuotesAndBackslashes", R"(say "C:\saves")", R"(say "C:\saves")"},
                    TextCase{"ControlCharacters", "a\nb\tc\x01\x1f\b\f\r", "a\nb\tc\x01\x1f\b\f\r"},
                    TextCase{"Utf8", "caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9D\x84\x9E",
                             "caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9D\x84\x9E"},
                    TextCase{"Latin1Byte", "IOException - caf\xe9.dat", "IOException - caf\xEF\xBF\xBD.dat"},
                    TextCase{"StrayContinuation", "a\x80z", "a\xEF\xBF\xBDz"},
                    TextCase{"Overlong", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
                    TextCase{"Surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
                    TextCase{"CutAtTheEnd", "ok\xE2\x82", "ok\xEF\xBF\xBD\xEF\xBF\xBD"}),
    [](const auto& info) { return info.param.name; });

TEST(AnalyticsJournal, ALineTooLongForItsStorageIsCutAndStaysValid)
{
    JournalLine line;
    line.Number("first", INT64_MIN);
    line.OpenObject("parameters");
    // Two-byte characters, so a cut through a character would show as bytes that are not UTF-8.
    std::string long_text;
    for (std::size_t i = 0; i < JournalLine::CAPACITY; ++i)
    {
        long_text += "\xC3\xA9";
    }
    line.Text("description", long_text);
    line.Text("after", "left out");
    // Once the line has been cut, later fields are left out too, however short they are.
    line.Number("last", INT64_MAX);
    const std::string_view text = line.Finish();

    EXPECT_TRUE(line.Cut());
    EXPECT_LE(text.size(), JournalLine::CAPACITY);
    // The parser throws on broken UTF-8 and on an unclosed object, so getting past this line shows
    // that the cut respected both.
    const auto record = nlohmann::json::parse(text);
    EXPECT_EQ(record["first"], INT64_MIN);
    const std::string description = record["parameters"]["description"];
    EXPECT_GT(description.size(), JournalLine::CAPACITY - 200);
    // These three bytes are U+2026, the ellipsis that marks a cut text.
    EXPECT_EQ(description.substr(description.size() - 3), "\xE2\x80\xA6");
    EXPECT_FALSE(record["parameters"].contains("after"));
    EXPECT_FALSE(record["parameters"].contains("last"));
}

TEST(AnalyticsJournal, ObjectsNestBeyondTheirLimitAreLeftOutAndOpenOnesAreClosed)
{
    JournalLine line;
    for (std::size_t depth = 0; depth < JournalLine::MAX_DEPTH + 2; ++depth)
    {
        line.OpenObject("o");
        // A number that follows a refused OpenObject must be left out as well. If it landed in the
        // innermost open object it would repeat the key there, and the check below would read a
        // larger value than 2.
        line.Number("depth", static_cast<std::int64_t>(depth));
    }
    const auto record = nlohmann::json::parse(line.Finish());
    EXPECT_TRUE(line.Cut());
    EXPECT_EQ(record["o"]["o"]["o"]["depth"], 2);
    EXPECT_FALSE(record["o"]["o"]["o"].contains("o"));
}

} // namespace
} // namespace Korvale::Library::Analytics
