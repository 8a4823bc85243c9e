/*
 * Charges the time since the previous mark to each named phase. The frame under way fills one
 * array and End copies it to another, so readers keep seeing a finished frame while the next is
 * measured. Time between the last mark and End counts in the total but in no phase.
 */
#include "common/debug/FrameProfiler.h"

namespace Korvale::Tavrine::Common::Debug
{
namespace
{

double Milliseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

} // namespace

void FrameProfiler::SetEnabled(bool value)
{
    enabled = value;
    measuring = false;
    currentCount = 0;
    lastCount = 0;
    lastTotal = 0.0;
}

void FrameProfiler::Begin()
{
    if (!enabled)
    {
        return;
    }
    measuring = true;
    currentCount = 0;
    frameStart = Clock::now();
    phaseStart = frameStart;
}

void FrameProfiler::Record(const char* phaseName)
{
    const Clock::time_point now = Clock::now();
    if (currentCount < MAX_PHASES)
    {
        current[currentCount++] = {phaseName, Milliseconds(now - phaseStart)};
    }
    // Moved on even for a dropped phase, so each mark measures from the one before it.
    phaseStart = now;
}

void FrameProfiler::End()
{
    if (!measuring)
    {
        return;
    }
    measuring = false;
    last = current;
    lastCount = currentCount;
    lastTotal = Milliseconds(Clock::now() - frameStart);
}

} // namespace Korvale::Tavrine::Common::Debug
