#pragma once

// The part that every controls class shares: it keeps whether each action is active and turns a
// change of that state into the handler's start or end call.

#include "game/controls/IGameControls.h"

namespace Korvale::Engine
{
class IInput;
}

namespace Korvale::Tavrine::Game::Controls
{

class IGameControlHandler;

class GameControlsBase : public IGameControls
{
public:
    bool IsLeftActionActive(Engine::Vector2& coords) const override;
    bool IsRightActionActive(Engine::Vector2& coords) const override;
    bool IsMiddleActionActive(Engine::Vector2& coords) const override;

protected:
    // The handler is required: an argument-null failure names it otherwise.
    GameControlsBase(IGameControlHandler* controlHander, const Engine::IInput& input);

    virtual Engine::Vector2 GetLeftActionCoords() const = 0;
    virtual Engine::Vector2 GetRightActionCoords() const = 0;
    virtual Engine::Vector2 GetMiddleActionCoords() const = 0;

    // pressAge: how long before the input's poll the action began; only a start reads it.
    void CommitNewLeftActionActive(bool value, double pressAge);
    void CommitNewRightActionActive(bool value, double pressAge);
    void CommitNewMiddleActionActive(bool value);

    // Where devices without a position put the actions: a tenth of the width in from either side,
    // and the centre, at half the height.
    Engine::Vector2 FixedLeftCoords() const;
    Engine::Vector2 FixedRightCoords() const;
    Engine::Vector2 FixedMiddleCoords() const;
    // How long before the input's poll a change at `changeTime` happened; never negative.
    double AgeOf(double changeTime) const;

    IGameControlHandler& controlHander;
    const Engine::IInput& input;
    bool leftActionActive = false;
    bool rightActionActive = false;
    bool middleActionActive = false;
};

} // namespace Korvale::Tavrine::Game::Controls
