/*
 * Checks the life cycle that analytics service managers share, and the coroutine that waits for it
 * with a time limit. A manager goes from unfinished to finished once, either by
 * StartInitialization or by AbandonInitialization, and whether it is available may be asked only
 * afterwards. The waiting tests replace the real manager with a scripted one and advance a
 * headless engine frame by frame, so they decide on which frame an answer arrives.
 */
#include "library/analytics/AnalyticsServiceManager.h"

#include "engine/scene/SceneManager.h"
#include "library/analytics/AnalyticsJournal.h"
#include "library/analytics/AnalyticsServiceStartup.h"
#include "library/analytics/DisabledAnalyticsServiceManager.h"
#include "library/utils/Exceptions.h"
#include "support/HeadlessEngine.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace Korvale::Library::Analytics
{
namespace
{

// Runs the call and compares the message of the InvalidOperationException it must throw. An
// exception of another type is not caught here and fails the test through the framework.
void ExpectInvalidOperation(const std::function<void()>& call, const char* message)
{
    try
    {
        call();
        ADD_FAILURE() << "no failure, expected \"" << message << "\"";
    }
    catch (const Utils::InvalidOperationException& failure)
    {
        EXPECT_STREQ(failure.what(), message);
    }
}

TEST(AnalyticsServiceManager, TheLocalServiceFinishesItsStartUpAtOnceAndIsAvailable)
{
    Testing::TemporaryDirectory data;
    AnalyticsJournal journal(data.Path() / AnalyticsJournal::FILE_NAME, nullptr);
    AnalyticsServiceManager manager(&journal);
    EXPECT_FALSE(manager.InitializationFinished());
    // Asking too early is an error rather than a plain false, so a caller cannot mistake "not
    // known yet" for "unavailable".
    ExpectInvalidOperation([&] { manager.Available(); }, "Initialization not finished.");
    EXPECT_EQ(manager.Service(), nullptr);

    manager.StartInitialization();
    EXPECT_TRUE(manager.InitializationFinished());
    EXPECT_TRUE(manager.Available());
    ASSERT_NE(manager.Service(), nullptr);
    ExpectInvalidOperation([&] { manager.StartInitialization(); }, "Initialization already finished.");
    // Abandoning does nothing once the start-up has finished, so a time limit that strikes late
    // cannot take a working service away.
    manager.AbandonInitialization();
    EXPECT_TRUE(manager.Available()) << "abandoning a finished start-up changed it";

    EXPECT_THROW(AnalyticsServiceManager(nullptr), Utils::ArgumentNullException);
}

TEST(AnalyticsServiceManager, AnAbandonedStartUpFinishesUnavailable)
{
    Testing::TemporaryDirectory data;
    AnalyticsJournal journal(data.Path() / AnalyticsJournal::FILE_NAME, nullptr);
    AnalyticsServiceManager manager(&journal);
    DisabledAnalyticsServiceManager disabled;
    for (IAnalyticsServiceManager* candidate : {static_cast<IAnalyticsServiceManager*>(&manager),
                                                static_cast<IAnalyticsServiceManager*>(&disabled)})
    {
        // Abandoning works without a start before it. It counts as the one finish, which is why
        // the later start is refused.
        candidate->AbandonInitialization();
        EXPECT_TRUE(candidate->InitializationFinished());
        EXPECT_FALSE(candidate->Available());
        EXPECT_EQ(candidate->Service(), nullptr);
        ExpectInvalidOperation([&] { candidate->StartInitialization(); }, "Initialization already finished.");
    }
}

TEST(DisabledAnalyticsServiceManager, FinishesAtOnceWithoutAService)
{
    DisabledAnalyticsServiceManager manager;
    ExpectInvalidOperation([&] { manager.Available(); }, "Initialization not finished.");
    manager.StartInitialization();
    EXPECT_TRUE(manager.InitializationFinished());
    EXPECT_FALSE(manager.Available());
    ExpectInvalidOperation([&] { manager.StartInitialization(); }, "Initialization already finished.");
}

// A service whose check answers only when told to, or never.
class ScriptedServiceManager final : public IAnalyticsServiceManager
{
public:
    bool InitializationFinished() const override { return finished; }
    bool Available() const override { return available; }
    void StartInitialization() override {}
    void AbandonInitialization() override
    {
        // Counts the calls so that a test can tell a timeout from a normal finish. The
        // availability stays as it was, which is false unless Finish ran.
        ++abandoned;
        finished = true;
    }
    IAnalyticsService* Service() override { return nullptr; }

    void Finish()
    {
        finished = true;
        available = true;
    }

    bool finished = false;
    bool available = false;
    int abandoned = 0;
};

class AnalyticsServiceStartupTest : public testing::Test
{
protected:
    AnalyticsServiceStartupTest()
    {
        engine.OpenScene("Loading", [](Engine::Scene&) {});
    }

    // Starts the wait and tells whether it was already over when StartTask returned. A true result
    // means that the coroutine ran to its end without waiting for a frame.
    bool StartWaiting()
    {
        done = false;
        engine.Scenes().PersistentObject().StartTask(Wait());
        return done;
    }

    // Sets done only after the awaited wait has returned, whether by an answer or by the limit of
    // 5 seconds.
    Engine::Task Wait()
    {
        co_await AnalyticsServiceStartup::WaitForInitialization(manager, engine.Host().Clock(), 5.0F);
        done = true;
    }

    Testing::HeadlessEngine engine;
    ScriptedServiceManager manager;
    bool done = false;
};

TEST_F(AnalyticsServiceStartupTest, EndsWhenTheStartUpFinishes)
{
    manager.Finish();
    EXPECT_TRUE(StartWaiting()) << "waited for a start-up that had finished";

    // Only the finished flag is reset; the wait has to go by that flag even though available is
    // still true.
    manager.finished = false;
    StartWaiting();
    engine.RunFrames(60);
    EXPECT_FALSE(done);
    manager.Finish();
    // One frame is enough for the wait to notice the answer.
    engine.RunFrame();
    EXPECT_TRUE(done);
    EXPECT_EQ(manager.abandoned, 0);
    EXPECT_TRUE(manager.Available());
}

// Without a limit, a service that never answers would keep the game on its loading screen.
TEST_F(AnalyticsServiceStartupTest, AbandonsAStartUpThatDoesNotFinishWithinTheTimeLimit)
{
    StartWaiting();
    // At about 60 frames a second the limit of 5 seconds falls near frame 300. Checking at 295 and
    // 305 leaves a few frames of tolerance for rounding on either side.
    engine.RunFrames(295);
    EXPECT_FALSE(done);
    engine.RunFrames(10);
    EXPECT_TRUE(done);
    EXPECT_EQ(manager.abandoned, 1);
    EXPECT_TRUE(manager.InitializationFinished());
    EXPECT_FALSE(manager.Available());
}

TEST_F(AnalyticsServiceStartupTest, TheLimitCountsRealTimeEvenWhileGameTimeStandsStill)
{
    engine.Host().Clock().SetTimeScale(0.0F);
    StartWaiting();
    // With a time scale of 0 the game time never advances, so a limit measured in game time would
    // not be reached however many frames ran.
    engine.RunFrames(305);
    EXPECT_TRUE(done);
    EXPECT_EQ(manager.abandoned, 1);
}

} // namespace
} // namespace Korvale::Library::Analytics
