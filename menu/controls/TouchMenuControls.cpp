/*
 * Feeds the drag state machine from the engine's touch list, one pointer per frame.
 */
#include "menu/controls/TouchMenuControls.h"

#include "engine/input/Input.h"

namespace Korvale::Tavrine::Menu::Controls
{

bool TouchMenuControls::GetControlCoords(Engine::Vector2& coords) const
{
    for (const Engine::Touch& touch : Input().Touches())
    {
        if (touch.phase == Engine::TouchPhase::Began || touch.phase == Engine::TouchPhase::Moved ||
            touch.phase == Engine::TouchPhase::Stationary)
        {
            coords = touch.position;
            return true;
        }
    }
    // coords is not written on this path, so callers must check the result first.
    return false;
}

} // namespace Korvale::Tavrine::Menu::Controls
