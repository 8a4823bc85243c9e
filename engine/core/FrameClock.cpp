/*
 * Turns readings of a time source into per-frame deltas and running totals.
 */
#include "engine/core/FrameClock.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Korvale::Engine
{

FrameClock::FrameClock(ITimeSource& source)
    : timeSource(source)
    , startTime(source.Now())
{
}

void FrameClock::Advance()
{
    const double now = timeSource.Now() - startTime;
    // After a stall of 1 s the delta is 0.25, yet realTime moves the full second.
    unscaledDeltaTime = static_cast<float>(std::clamp(now - realTime, 0.0, double{MAX_DELTA_TIME}));
    realTime = now;
    deltaTime = unscaledDeltaTime * timeScale;
    gameTime += deltaTime;
    timeSinceSceneLoad += deltaTime;
    ++frameCount;
}

void FrameClock::SetTimeScale(float newTimeScale)
{
    // Written as a negation so that NaN, for which >= is false, is refused too.
    if (!(newTimeScale >= 0.0F) || !std::isfinite(newTimeScale))
    {
        throw std::invalid_argument("The time scale must be a finite number of at least 0.");
    }
    timeScale = newTimeScale;
}

} // namespace Korvale::Engine
