#pragma once

// The menu's drag controls: raw input turned into drag phases for the level carousel.

namespace Korvale::Tavrine::Menu::Controls
{

class IMenuDragControls
{
public:
    virtual ~IMenuDragControls() = default;

    // Once per frame, from the menu controller; calls its handler once.
    virtual void Update() = 0;
};

} // namespace Korvale::Tavrine::Menu::Controls
