#pragma once

// The pictures of the game's and the menu's screens, drawn once when the scene is built: white
// shapes (discs, rings, rounded panels, stars, ticks, the diamond, the buttons' icons, the menu's
// symbols, soft glows) with smooth edges, which the screens tint in the level's colours.

#include <memory>

namespace Korvale::Engine
{
class Texture;
}

namespace Korvale::Tavrine::Common::UI
{

class HudShapes
{
public:
    // The signs on the game's buttons.
    enum class Icon
    {
        Pause,
        Resume,
        Restart,
        Menu,
        Stats,
    };

    // The menu's signs: the modes', the start buttons' lock and badge, arrows, the settings gear,
    // confirm and close.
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

    static std::shared_ptr<Engine::Texture> Disc(int size);
    // `thickness` as a share of the size.
    static std::shared_ptr<Engine::Texture> Ring(int size, float thickness);
    // A rounded rectangle, brighter at the top than at the bottom.
    static std::shared_ptr<Engine::Texture> Panel(int width, int height, int radius);
    static std::shared_ptr<Engine::Texture> PanelOutline(int width, int height, int radius, int thickness);
    static std::shared_ptr<Engine::Texture> Star(int size, bool filled);
    static std::shared_ptr<Engine::Texture> Tick(int size, bool filled);
    static std::shared_ptr<Engine::Texture> Diamond(int size);
    // The icon inside a thin ring.
    static std::shared_ptr<Engine::Texture> ButtonIcon(int size, Icon icon);
    static std::shared_ptr<Engine::Texture> SymbolIcon(int size, Symbol symbol);
    // The symbol inside a thin ring at the picture's edge.
    static std::shared_ptr<Engine::Texture> RingedSymbolIcon(int size, Symbol symbol);
    // Opaque in the middle, fading to nothing at the rim; `sharpness` 1 is soft, higher is tighter.
    static std::shared_ptr<Engine::Texture> Glow(int size, float sharpness);
};

} // namespace Korvale::Tavrine::Common::UI
