#pragma once

// Real time from SDL's high-resolution counter.

#include "engine/core/FrameClock.h"

namespace Korvale::Engine
{

class SdlTimeSource final : public ITimeSource
{
public:
    SdlTimeSource();
    double Now() override;

private:
    double secondsPerTick;
};

} // namespace Korvale::Engine
