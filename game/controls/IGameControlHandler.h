#pragma once

// What the player's actions reach: the back request and the start and end of each action. A start
// of a hand's action says how long before the frame's input poll the player pressed, so that the
// press is judged at the moment it happened rather than at the frame that handles it.

namespace Korvale::Tavrine::Game::Controls
{

class IGameControlHandler
{
public:
    virtual ~IGameControlHandler() = default;

    // True when the back request was consumed; the controls then do nothing more this frame.
    virtual bool HandleBack() = 0;
    virtual void HandleActionLeftStart(double secondsBeforePoll) = 0;
    virtual void HandleActionLeftEnd() = 0;
    virtual void HandleActionRightStart(double secondsBeforePoll) = 0;
    virtual void HandleActionRightEnd() = 0;
    virtual void HandleActionMiddleStart() = 0;
    virtual void HandleActionMiddleEnd() = 0;
};

} // namespace Korvale::Tavrine::Game::Controls
