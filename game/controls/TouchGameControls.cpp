/*
 * Sorts the fingers on the screen into three regions and commits one held state per region each
 * frame. A consumed back request, a game that does not run or a focused interface control ends
 * Update before any commit. The position queries scan the current touches again with the same
 * tests, so they agree with Update on what counts as a finger and where it lies.
 */
#include "game/controls/TouchGameControls.h"

#include "engine/input/Input.h"
#include "game/controls/IGameControlHandler.h"
#include "library/utils/Exceptions.h"

#include <algorithm>

namespace Korvale::Tavrine::Game::Controls
{

TouchGameControls::TouchGameControls(IGameControlHandler* handler, const Engine::IInput& inputSource,
                                     std::function<bool()> focusQuery)
    : GameControlsBase(handler, inputSource)
    , uiHoldsFocus(std::move(focusQuery))
{
}

bool TouchGameControls::IsValid(const Engine::Touch& touch)
{
    return touch.phase == Engine::TouchPhase::Began || touch.phase == Engine::TouchPhase::Moved ||
           touch.phase == Engine::TouchPhase::Stationary;
}

TouchGameControls::Region TouchGameControls::RegionOf(Engine::Vector2 position) const
{
    const Engine::Vector2 size = input.ScreenSize();
    // On a 1920 by 1080 screen this is about 154, so the middle square spans x from about 806 to
    // 1114 and y from about 386 to 694, edges included.
    const float halfSide = std::min(size.x, size.y) * MIDDLE_TOUCH_SCREEN_SMALLER_DIM_COEF;
    const float centreX = size.x / 2.0F;
    const float centreY = size.y / 2.0F;
    if (centreX - halfSide <= position.x && position.x <= centreX + halfSide &&
        centreY - halfSide <= position.y && position.y <= centreY + halfSide)
    {
        return Region::Middle;
    }
    // The middle was ruled out above; a touch exactly on the centre line counts as right.
    return position.x < size.x * 0.5F ? Region::Left : Region::Right;
}

void TouchGameControls::Update(bool isRunning)
{
    if (input.BackRequested() && controlHander.HandleBack())
    {
        return;
    }
    if (!isRunning)
    {
        return;
    }
    // Nothing is committed here, so an action that was already active gets no end call in this
    // frame.
    if (uiHoldsFocus && uiHoldsFocus())
    {
        return;
    }
    bool left = false;
    bool right = false;
    bool middle = false;
    // A side's action begins when its earliest finger went down.
    double leftBegan = input.PollTime();
    // The poll time is the starting value for the minimum: with a poll at 10.00 and fingers down
    // since 9.98 and 9.95, the result is 9.95.
    double rightBegan = input.PollTime();
    for (const Engine::Touch& touch : input.Touches())
    {
        if (!IsValid(touch))
        {
            continue;
        }
        // The region follows the finger's current position, so sliding across the screen can
        // change the action without a lift.
        switch (RegionOf(touch.position))
        {
        case Region::Middle:
            middle = true;
            break;
        case Region::Left:
            left = true;
            leftBegan = std::min(leftBegan, touch.beganTime);
            break;
        case Region::Right:
            right = true;
            rightBegan = std::min(rightBegan, touch.beganTime);
            break;
        }
    }
    CommitNewLeftActionActive(left, AgeOf(leftBegan));
    CommitNewRightActionActive(right, AgeOf(rightBegan));
    CommitNewMiddleActionActive(middle);
}

bool TouchGameControls::FindFirst(Region region, Engine::Vector2& coords) const
{
    // The first match in the input's order wins, not the earliest press; without a match coords
    // keeps its old value.
    for (const Engine::Touch& touch : input.Touches())
    {
        if (IsValid(touch) && RegionOf(touch.position) == region)
        {
            coords = touch.position;
            return true;
        }
    }
    return false;
}

bool TouchGameControls::IsLeftActionActive(Engine::Vector2& coords) const
{
    return FindFirst(Region::Left, coords);
}

bool TouchGameControls::IsRightActionActive(Engine::Vector2& coords) const
{
    return FindFirst(Region::Right, coords);
}

bool TouchGameControls::IsMiddleActionActive(Engine::Vector2& coords) const
{
    return FindFirst(Region::Middle, coords);
}

Engine::Vector2 TouchGameControls::GetLeftActionCoords() const
{
    throw Library::Utils::NotImplementedException();
}

Engine::Vector2 TouchGameControls::GetRightActionCoords() const
{
    throw Library::Utils::NotImplementedException();
}

Engine::Vector2 TouchGameControls::GetMiddleActionCoords() const
{
    throw Library::Utils::NotImplementedException();
}

} // namespace Korvale::Tavrine::Game::Controls
