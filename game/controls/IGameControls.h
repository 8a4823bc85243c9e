#pragma once

// The player's three actions as one input device gives them: left and right (the hands' staves) and
// middle (collecting a diamond). Update polls the device once per frame and reports each action's
// start and end to the handler; the queries say where an action is on the screen, in pixels.

#include "engine/core/Vector.h"

namespace Korvale::Tavrine::Game::Controls
{

class IGameControls
{
public:
    virtual ~IGameControls() = default;

    virtual bool IsLeftActionActive(Engine::Vector2& coords) const = 0;
    virtual bool IsRightActionActive(Engine::Vector2& coords) const = 0;
    virtual bool IsMiddleActionActive(Engine::Vector2& coords) const = 0;
    // While the game does not run, only the back request is handled.
    virtual void Update(bool isRunning) = 0;
};

} // namespace Korvale::Tavrine::Game::Controls
