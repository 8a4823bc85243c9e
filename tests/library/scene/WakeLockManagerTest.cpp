/*
 * Checks the manager that keeps the screen awake for a limited time after a request. The fixture
 * connects it to the engine's settings and clock, and the tests read the outcome from the settings
 * flag as well as from the manager. The manager is updated by hand after each quarter-second
 * frame, so a lock's end shows up only at such a step.
 */
#include "library/scene/WakeLockManager.h"

#include "engine/core/FrameClock.h"
#include "engine/scene/SceneManager.h"
#include "library/utils/Exceptions.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>
#include <limits>

namespace Korvale::Library::Scene
{
namespace
{

class WakeLockManagerTest : public testing::Test
{
protected:
    WakeLockManagerTest()
    {
        engine.OpenScene("Scene", [](Engine::Scene&) {});
        wakeLock.Initialize(engine.Settings(), engine.Host().Clock());
    }

    // Frames of a quarter second, each followed by the manager's update, as the services object runs it.
    void RunSeconds(double seconds)
    {
        // The small margin keeps a rounding error from adding a frame: 0.5 seconds give exactly
        // two.
        for (double elapsed = 0.0; elapsed < seconds - 1e-9; elapsed += 0.25)
        {
            engine.RunFrame(0.25);
            wakeLock.PerformUpdate();
        }
    }

    bool ScreenKeptAwake() { return engine.Settings().KeepScreenAwake(); }

    Testing::HeadlessEngine engine;
    WakeLockManager& wakeLock = engine.Scenes().PersistentObject().AddComponent<WakeLockManager>();
};

TEST_F(WakeLockManagerTest, RefusesATimeOutBelowAMillisecond)
{
    // 0.0009 lies just under the limit and 0.001, accepted below, sits on it. NaN would slip
    // through a plain less-than check.
    for (const float timeOut : {0.0F, 0.0009F, -1.0F, std::numeric_limits<float>::quiet_NaN()})
    {
        try
        {
            wakeLock.AddWakeLock(timeOut);
            FAIL() << "the time-out " << timeOut << " was accepted";
        }
        catch (const Utils::ArgumentOutOfRangeException& failure)
        {
            EXPECT_EQ(failure.ParamName(), "timeOut");
        }
    }
    EXPECT_FALSE(ScreenKeptAwake());
    wakeLock.AddWakeLock(0.001F);
    EXPECT_TRUE(ScreenKeptAwake());
}

TEST_F(WakeLockManagerTest, EveryRequestRestartsThePeriodAndTheLockEndsATimeOutAfterTheLast)
{
    for (int request = 0; request < 6; ++request)
    {
        wakeLock.AddWakeLock(60.0F);
        // Half the time-out passes between requests. If they did not restart the period, the lock
        // would end after 60 of these 180 seconds.
        RunSeconds(30.0);
        ASSERT_TRUE(ScreenKeptAwake()) << "the lock ended after request " << request;
    }
    wakeLock.AddWakeLock(60.0F);
    RunSeconds(59.5);
    EXPECT_TRUE(ScreenKeptAwake());
    EXPECT_TRUE(wakeLock.WakeLockAdded());
    // Brings the time since the last request from 59.5 to 60, so the lock ends on reaching its
    // time-out, not a frame later.
    RunSeconds(0.5);
    EXPECT_FALSE(ScreenKeptAwake());
    EXPECT_FALSE(wakeLock.WakeLockAdded());
}

TEST_F(WakeLockManagerTest, RemovingGivesTheScreenBackToTheSystemAlsoWithoutALock)
{
    // Set directly, with no lock added, to show that removal clears the flag even then.
    engine.Settings().SetKeepScreenAwake(true);
    wakeLock.RemoveWakeLock();
    EXPECT_FALSE(ScreenKeptAwake());
    EXPECT_FALSE(wakeLock.WakeLockAdded());

    wakeLock.AddWakeLock(60.0F);
    RunSeconds(1.0);
    wakeLock.RemoveWakeLock();
    EXPECT_FALSE(ScreenKeptAwake());
    EXPECT_FALSE(wakeLock.WakeLockAdded());
}

} // namespace
} // namespace Korvale::Library::Scene
