/*
 * Converts SDL's performance counter to seconds with a factor worked out once, when the object is
 * made.
 */
#include "engine/core/SdlTimeSource.h"

#include <SDL.h>

namespace Korvale::Engine
{

SdlTimeSource::SdlTimeSource()
    : secondsPerTick(1.0 / static_cast<double>(SDL_GetPerformanceFrequency()))
{
}

double SdlTimeSource::Now()
{
    return static_cast<double>(SDL_GetPerformanceCounter()) * secondsPerTick;
}

} // namespace Korvale::Engine
