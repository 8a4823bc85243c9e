#pragma once

// The menu's own pictures, drawn once when the scene is built: white symbols with smooth edges (the
// modes' signs, the lock and badge of the start buttons, arrows, the settings gear, confirm and
// close), alone or inside the thin ring the game's buttons wear, for the screens to tint.

#include <memory>

namespace Korvale::Engine
{
class Texture;
}

namespace Korvale::Tavrine::Menu
{

class MenuShapes
{
public:
    enum class Symbol
    {
        // The play triangle: the Sustained mode and the play buttons.
        Play,
        // Two triangles: every cycle must be played (NotSustained).
        Forward,
        // An eye: the notes fade before they arrive (BlindNotSustained).
        Eye,
        // A target: one miss loses the level (Perfect).
        Target,
        Settings,
        Left,
        Right,
        Confirm,
        Close,
        Lock,
        // A disc with a tick cut out of it: a mode won.
        Badge,
    };

    static std::shared_ptr<Engine::Texture> Icon(int size, Symbol symbol);
    // The symbol inside a thin ring at the picture's edge.
    static std::shared_ptr<Engine::Texture> RingIcon(int size, Symbol symbol);
};

} // namespace Korvale::Tavrine::Menu
