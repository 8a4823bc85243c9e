/*
 * Checks the journal in cooperative mode, where no thread writes and queued lines wait until
 * CooperativeJob::RunSteps, Flush or the journal's destructor handles them. The tests run on one
 * thread, so they can look at the file between an append and its write.
 */
#include "engine/platform/CooperativeJob.h"
#include "library/analytics/AnalyticsJournal.h"
#include "library/analytics/JournalLine.h"
#include "support/TemporaryDirectory.h"
#include "tests/library/analytics/JournalReader.h"

#include <gtest/gtest.h>

namespace Korvale::Library::Analytics
{
namespace
{

using Engine::CooperativeJob;
using Engine::WorkerMode;
using Testing::ReadJournal;

void AppendNumber(AnalyticsJournal& journal, std::int64_t n)
{
    JournalLine line;
    line.Number("n", n);
    journal.Append(line);
}

// The journal where the platform has no threads: its writer is a step between frames.
TEST(CooperativeJournal, AStepWritesTheLinesQueuedSoFarInCallOrder)
{
    Testing::TemporaryDirectory data;
    const auto file = data.Path() / AnalyticsJournal::FILE_NAME;
    AnalyticsJournal journal(file, nullptr, AnalyticsJournal::ROTATION_SIZE, WorkerMode::Cooperative);
    AppendNumber(journal, 1);
    AppendNumber(journal, 2);
    // The file need not exist yet: ReadJournal returns no records for a file it cannot open.
    EXPECT_TRUE(ReadJournal(file).empty());

    // One step writes both queued lines. With nothing queued, the second call below finds no step
    // to run.
    EXPECT_EQ(CooperativeJob::RunSteps(), 1U);
    const auto records = ReadJournal(file);
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[0]["n"], 1);
    EXPECT_EQ(records[1]["n"], 2);
    EXPECT_EQ(CooperativeJob::RunSteps(), 0U);
}

TEST(CooperativeJournal, FlushAndTheJournalsEndWriteWhatIsQueued)
{
    Testing::TemporaryDirectory data;
    const auto file = data.Path() / AnalyticsJournal::FILE_NAME;
    {
        AnalyticsJournal journal(file, nullptr, AnalyticsJournal::ROTATION_SIZE, WorkerMode::Cooperative);
        AppendNumber(journal, 1);
        journal.Flush();
        EXPECT_EQ(ReadJournal(file).size(), 1U);
        // This line is left for the destructor to write at the end of the block.
        AppendNumber(journal, 2);
    }
    EXPECT_EQ(ReadJournal(file).size(), 2U);
    // A destroyed journal must leave no step behind, since such a step would run on an object that
    // is gone.
    EXPECT_EQ(CooperativeJob::RunSteps(), 0U);
}

} // namespace
} // namespace Korvale::Library::Analytics
