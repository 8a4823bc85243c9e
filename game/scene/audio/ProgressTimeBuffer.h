#pragma once

// Game time by which the reported progress of the music runs ahead of the back track's reported
// position: positions are published per mixed block, so between blocks the progress moves on with
// game time and the audio catches up when the next block arrives.

#include <algorithm>

namespace Korvale::Tavrine::Game::Scene::Audio
{

struct ProgressTimeBuffer
{
    float time = 0.0F;
    // While true the buffer does not grow: the audio has not moved since the last reset or overrun.
    bool watingForAudio = true;
    // Game time still to pass before the buffer may grow again.
    float timeToIgnore = 0.0F;

    void Reset()
    {
        time = 0.0F;
        watingForAudio = true;
        timeToIgnore = 0.0F;
    }

    void IncrementTime(float increment)
    {
        if (increment > 0.0F)
        {
            time += increment;
        }
    }

    void DecrementTime(float decrement) { time = std::max(time - decrement, 0.0F); }
};

} // namespace Korvale::Tavrine::Game::Scene::Audio
