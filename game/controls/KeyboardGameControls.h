#pragma once

// The keyboard's controls: the Left and Right arrows are the hands' actions, the Down arrow the
// middle action, Escape the back request.

#include "game/controls/GameControlsBase.h"

namespace Korvale::Tavrine::Game::Controls
{

class KeyboardGameControls final : public GameControlsBase
{
public:
    KeyboardGameControls(IGameControlHandler* controlHander, const Engine::IInput& input);

    void Update(bool isRunning) override;

private:
    Engine::Vector2 GetLeftActionCoords() const override { return FixedLeftCoords(); }
    Engine::Vector2 GetRightActionCoords() const override { return FixedRightCoords(); }
    Engine::Vector2 GetMiddleActionCoords() const override { return FixedMiddleCoords(); }
};

} // namespace Korvale::Tavrine::Game::Controls
