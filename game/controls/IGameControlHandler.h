#pragma once

// What the player's actions reach: the back request and the start and end of each action.

namespace Korvale::Tavrine::Game::Controls
{

class IGameControlHandler
{
public:
    virtual ~IGameControlHandler() = default;

    // True when the back request was consumed; the controls then do nothing more this frame.
    virtual bool HandleBack() = 0;
    virtual void HandleActionLeftStart() = 0;
    virtual void HandleActionLeftEnd() = 0;
    virtual void HandleActionRightStart() = 0;
    virtual void HandleActionRightEnd() = 0;
    virtual void HandleActionMiddleStart() = 0;
    virtual void HandleActionMiddleEnd() = 0;
};

} // namespace Korvale::Tavrine::Game::Controls
