#pragma once

// The drawing on each help panel, made of the screens' shapes, showing what the mode asks: in Strict
// a matched note comes again when its section repeats, in Blind the notes fade before they reach the
// gizmo, in Perfect one missed note ends the level. Each shows the planet's rim with its gizmo on
// the left and notes arriving from the right.

#include "engine/core/Vector.h"
#include "game/general/GameMode.h"

#include <vector>

namespace Korvale::Engine
{
class Image;
class SceneObject;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::TutorialIntro
{

class IntroScreenKit;

class HelpPanelPictures
{
public:
    // The drawing's size in the panel's units.
    static constexpr Engine::Vector2 SIZE{440, 110};

    HelpPanelPictures() = delete;

    // Adds the drawing of `mode` (NotSustained, BlindNotSustained or Perfect) centred on `position`
    // of `panel` and appends its images to `pictures`; an argument-out-of-range failure for another
    // mode.
    static void Build(Engine::SceneObject& panel, const IntroScreenKit& kit, Game::General::GameMode mode,
                      Engine::Vector2 position, std::vector<Engine::Image*>& pictures);
};

} // namespace Korvale::Tavrine::TutorialIntro
