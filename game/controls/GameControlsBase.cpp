/*
 * Turns the state of three actions, left, right and middle, into start and end calls on a handler,
 * and answers whether each is active and where. The commit methods hold the flags that the queries
 * read, and pass on changes alone. The fixed positions are worked out from the current screen size
 * at each call, so they follow a resize.
 */
#include "game/controls/GameControlsBase.h"

#include "engine/input/Input.h"
#include "game/controls/IGameControlHandler.h"
#include "library/utils/Exceptions.h"

#include <algorithm>

namespace Korvale::Tavrine::Game::Controls
{
namespace
{

// Checks the pointer while the reference member is being initialised, so a null handler throws
// before any object exists.
IGameControlHandler& Require(IGameControlHandler* handler)
{
    if (handler == nullptr)
    {
        throw Library::Utils::ArgumentNullException("controlHander");
    }
    return *handler;
}

} // namespace

GameControlsBase::GameControlsBase(IGameControlHandler* handler, const Engine::IInput& inputSource)
    : controlHander(Require(handler))
    , input(inputSource)
{
}

// `coords` is written only when the action is active; on false the caller's value is left as it
// was.
bool GameControlsBase::IsLeftActionActive(Engine::Vector2& coords) const
{
    if (!leftActionActive)
    {
        return false;
    }
    coords = GetLeftActionCoords();
    return true;
}

bool GameControlsBase::IsRightActionActive(Engine::Vector2& coords) const
{
    if (!rightActionActive)
    {
        return false;
    }
    coords = GetRightActionCoords();
    return true;
}

bool GameControlsBase::IsMiddleActionActive(Engine::Vector2& coords) const
{
    if (!middleActionActive)
    {
        return false;
    }
    coords = GetMiddleActionCoords();
    return true;
}

void GameControlsBase::CommitNewLeftActionActive(bool value, double pressAge)
{
    // Committing the same value again does nothing, so the handler gets one start per press and
    // one end per release, however often this is called.
    if (value == leftActionActive)
    {
        return;
    }
    // Set before the handler is called, so a handler that asks back already sees the new state.
    // The age goes with a start only; an end ignores it.
    leftActionActive = value;
    value ? controlHander.HandleActionLeftStart(pressAge) : controlHander.HandleActionLeftEnd();
}

void GameControlsBase::CommitNewRightActionActive(bool value, double pressAge)
{
    if (value == rightActionActive)
    {
        return;
    }
    rightActionActive = value;
    value ? controlHander.HandleActionRightStart(pressAge) : controlHander.HandleActionRightEnd();
}

void GameControlsBase::CommitNewMiddleActionActive(bool value)
{
    if (value == middleActionActive)
    {
        return;
    }
    middleActionActive = value;
    value ? controlHander.HandleActionMiddleStart() : controlHander.HandleActionMiddleEnd();
}

Engine::Vector2 GameControlsBase::FixedLeftCoords() const
{
    const Engine::Vector2 size = input.ScreenSize();
    const int width = static_cast<int>(size.x);
    const int height = static_cast<int>(size.y);
    // Whole-number division drops fractions: a 1925 x 1080 screen gives (192, 540).
    return {static_cast<float>(width / 10), static_cast<float>(height / 2)};
}

Engine::Vector2 GameControlsBase::FixedRightCoords() const
{
    const Engine::Vector2 size = input.ScreenSize();
    const int width = static_cast<int>(size.x);
    const int height = static_cast<int>(size.y);
    // Subtracting the same rounded tenth keeps both margins equal: at a width of 1925 this is
    // 1733, 192 from the right edge.
    return {static_cast<float>(width - width / 10), static_cast<float>(height / 2)};
}

Engine::Vector2 GameControlsBase::FixedMiddleCoords() const
{
    const Engine::Vector2 size = input.ScreenSize();
    const int width = static_cast<int>(size.x);
    const int height = static_cast<int>(size.y);
    return {static_cast<float>(width / 2), static_cast<float>(height / 2)};
}

double GameControlsBase::AgeOf(double changeTime) const
{
    // Seconds or any other unit, both times must share one clock. A poll at 10.50 and a change at
    // 10.25 give 0.25; a change stamped after the poll gives 0 rather than a negative age.
    return std::max(0.0, input.PollTime() - changeTime);
}

} // namespace Korvale::Tavrine::Game::Controls
