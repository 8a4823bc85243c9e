#pragma once

// Where the visualizer around the planet reads its band heights: a number of frequency bands for the
// left and for the right side, each a relative value 0 … 1. Its owner initialises it with the band
// count and updates it once per running frame, before the visualizer reads it.

#include "engine/scene/Component.h"

namespace Korvale::Library::Scene::Audio
{

class AudioSpectrumProvider : public Engine::Component
{
public:
    // An argument-out-of-range failure naming "freqBandsCount" when it is 0 or less.
    virtual void Initialize(int freqBandsCount);
    virtual void PerformUpdate() = 0;
    virtual float GetRelativeBandValueLeft(int bandIndex) const = 0;
    virtual float GetRelativeBandValueRight(int bandIndex) const = 0;

    int FreqBandsCount() const { return freqBandsCount; }

private:
    int freqBandsCount = 0;
};

} // namespace Korvale::Library::Scene::Audio
