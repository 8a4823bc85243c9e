/*
 * Runs cooperative jobs by hand and checks when each step happens, from the number RunSteps
 * returns and the order of names in a log. Jobs join the run when they are constructed, and
 * RunSteps is static and covers the jobs of every test, so a test's jobs must end with it or later
 * counts would be off. A CountedJob's step writes to the log that its test owns.
 */
#include "engine/platform/CooperativeJob.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Korvale::Engine
{
namespace
{

// A job with a number of pieces of work; each step does one and notes it in the shared log.
struct CountedJob
{
    CountedJob(std::string jobName, int pieces, std::vector<std::string>& stepLog)
        : name(std::move(jobName))
        , remaining(pieces)
        , log(stepLog)
        , job([this] { return Step(); })
    {
    }

    bool Step()
    {
        if (remaining == 0)
        {
            return false;
        }
        --remaining;
        log.push_back(name);
        return true;
    }

    std::string name;
    int remaining;
    std::vector<std::string>& log;
    // Declared last so that it is built after and destroyed before the members its step uses. The
    // step captures this, so a CountedJob must stay at one address.
    CooperativeJob job;
};

TEST(CooperativeJobTest, EachCallRunsOneStepOfEveryJobInTheOrderTheyStarted)
{
    std::vector<std::string> log;
    CountedJob first("first", 2, log);
    CountedJob second("second", 1, log);

    EXPECT_EQ(CooperativeJob::RunSteps(), 2U);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(CooperativeJob::RunSteps(), 1U);
    EXPECT_EQ(CooperativeJob::RunSteps(), 0U);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "first"}));
}

TEST(CooperativeJobTest, AJobEndedOrStartedByAStepSitsOutTheRestOfThatCall)
{
    std::vector<std::string> log;
    auto ended = std::make_unique<CountedJob>("ended", 5, log);
    std::unique_ptr<CountedJob> started;
    CooperativeJob owner(
        [&]
        {
            if (ended)
            {
                ended.reset();
                started = std::make_unique<CountedJob>("started", 1, log);
                // Returning true counts this step as work, so with ended's step the call reports 2
                // while started adds nothing.
                return true;
            }
            return false;
        });

    // The ended job came first and so ran before its end; the new one waits for the next call.
    EXPECT_EQ(CooperativeJob::RunSteps(), 2U);
    EXPECT_EQ(log, (std::vector<std::string>{"ended"}));
    EXPECT_EQ(CooperativeJob::RunSteps(), 1U);
    EXPECT_EQ(log, (std::vector<std::string>{"ended", "started"}));
}

TEST(CooperativeJobTest, AnEndedJobNoLongerRuns)
{
    std::vector<std::string> log;
    {
        CountedJob gone("gone", 3, log);
    }
    EXPECT_EQ(CooperativeJob::RunSteps(), 0U);
    EXPECT_TRUE(log.empty());
}

TEST(CooperativeJobTest, RunUntilIdleRunsOneJobUntilItHasNothingLeft)
{
    std::vector<std::string> log;
    CountedJob drained("drained", 3, log);
    CountedJob other("other", 3, log);

    // The other job has three pieces waiting too, yet none of its steps may run here.
    drained.job.RunUntilIdle();

    EXPECT_EQ(log, (std::vector<std::string>{"drained", "drained", "drained"}));
}

TEST(CooperativeJobTest, AFailingStepReachesTheCallerAndTheJobsGoOnAtTheNextCall)
{
    std::vector<std::string> log;
    bool fail = true;
    CooperativeJob failing(
        [&]() -> bool
        {
            if (fail)
            {
                fail = false;
                throw std::runtime_error("step failed");
            }
            return false;
        });
    CountedJob after("after", 1, log);

    EXPECT_THROW(CooperativeJob::RunSteps(), std::runtime_error);
    // The throw cut the first call short before after had its turn, so its single piece of work is
    // done, and counted, here.
    EXPECT_EQ(CooperativeJob::RunSteps(), 1U);
    EXPECT_EQ(log, (std::vector<std::string>{"after"}));
}

} // namespace
} // namespace Korvale::Engine
