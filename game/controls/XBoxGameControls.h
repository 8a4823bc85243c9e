#pragma once

// The game controller's controls, in the Xbox layout: the left bumper or trigger and the right
// bumper or trigger are the hands' actions, any of A, B, X and Y the middle action, View (Back) the
// back request. The engine reads the controller through SDL's game-controller mapping.

#include "game/controls/GameControlsBase.h"

namespace Korvale::Tavrine::Game::Controls
{

class XBoxGameControls final : public GameControlsBase
{
public:
    // A trigger pressed further than this is held.
    static constexpr float TRIGGER_THRESHOLD = 0.001F;

    XBoxGameControls(IGameControlHandler* controlHander, const Engine::IInput& input);

    void Update(bool isRunning) override;

private:
    Engine::Vector2 GetLeftActionCoords() const override { return FixedLeftCoords(); }
    Engine::Vector2 GetRightActionCoords() const override { return FixedRightCoords(); }
    Engine::Vector2 GetMiddleActionCoords() const override { return FixedMiddleCoords(); }
};

} // namespace Korvale::Tavrine::Game::Controls
