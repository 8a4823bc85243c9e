#pragma once

// The time the scenery's pulses run on past the level's end. The timeline stops when the level is
// won or lost, yet behind the finish screens the lights and decorations go on beating with the
// music's last verse: the seconds counted here since the end are added to the timeline's time. Zero
// while the level plays. A component of the environment's object, advanced by the environment.

#include "engine/scene/Component.h"

namespace Korvale::Tavrine::Game::Scene::Pulse
{

class SceneryClock final : public Engine::Component
{
public:
    float TimeAfterEnd() const { return timeAfterEnd; }
    // Once per frame in which the scenery moves; counts the frame's time once the game has ended.
    void PerformUpdate(bool gameEnded, float deltaTime)
    {
        if (gameEnded)
        {
            timeAfterEnd += deltaTime;
        }
    }

private:
    float timeAfterEnd = 0.0F;
};

} // namespace Korvale::Tavrine::Game::Scene::Pulse
