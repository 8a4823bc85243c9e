/*
 * Holds one timed request to keep the screen on: adding it notes the real time, and the frame
 * update drops it once the period is over. Initialize has to come first, because adding and
 * removing a lock go through the pointers it stores.
 */
#include "library/scene/WakeLockManager.h"

#include "engine/core/EngineSettings.h"
#include "engine/core/FrameClock.h"
#include "library/utils/Exceptions.h"
#include "library/utils/MathUtils.h"

namespace Korvale::Library::Scene
{

void WakeLockManager::Initialize(Engine::IEngineSettings& engineSettings,
                                 const Engine::IFrameClock& frameClock)
{
    settings = &engineSettings;
    clock = &frameClock;
}

void WakeLockManager::PerformUpdate()
{
    if (!wakeLockAdded)
    {
        return;
    }
    const double elapsed = clock->RealTime() - wakeLockAddTime;
    // The small negative tolerance absorbs rounding. An elapsed time equal to the time-out already
    // ends the lock.
    if (elapsed < -Utils::MathUtils::ZERO_THRESHOLD || elapsed >= timeOut)
    {
        RemoveWakeLock();
    }
}

void WakeLockManager::AddWakeLock(float newTimeOut)
{
    // Written as a negation so that a time-out that is not a number is refused too.
    if (!(newTimeOut >= Utils::MathUtils::ZERO_THRESHOLD))
    {
        throw Utils::ArgumentOutOfRangeException("timeOut");
    }
    timeOut = newTimeOut;
    wakeLockAddTime = clock->RealTime();
    // A repeat request only moves the start time.
    if (!wakeLockAdded)
    {
        settings->SetKeepScreenAwake(true);
        wakeLockAdded = true;
    }
}

void WakeLockManager::RemoveWakeLock()
{
    wakeLockAdded = false;
    settings->SetKeepScreenAwake(false);
}

} // namespace Korvale::Library::Scene
