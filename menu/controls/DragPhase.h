#pragma once

// Where a drag of the menu's carousel stands in this frame: no drag, its first frame, or a frame of
// its movement.

namespace Korvale::Tavrine::Menu::Controls
{

enum class DragPhase
{
    None = 0,
    Start = 1,
    Progress = 2,
};

} // namespace Korvale::Tavrine::Menu::Controls
