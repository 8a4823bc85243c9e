/*
 * Composes a mode's drawing from simple images under one child object of the panel. Build creates
 * that child, then a short-lived Drawing adds the rim shared by the modes and the notes and marks
 * of the one asked for. Each image is also appended to the caller's list, through which the help
 * screen colours it later; here it gets only white and an opacity.
 */
#include "intro/HelpPanelPictures.h"

#include "common/ui/HudShapes.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widget.h"
#include "intro/IntroScreenKit.h"
#include "library/utils/Exceptions.h"

#include <array>

namespace Korvale::Tavrine::TutorialIntro
{

using Common::UI::HudShapes;
using Engine::Vector2;
using Game::General::GameMode;

namespace
{

constexpr int SYMBOL_SIZE = 128;
// The planet's rim and the gizmo on it, at the drawing's left; notes run along its middle.
constexpr Vector2 PLANET_POSITION{-175, 0};
// Centred at x -175, the disc reaches from -220, the left edge of the 440 wide drawing, to -130.
constexpr float PLANET_DIAMETER = 90.0F;
constexpr Vector2 GIZMO_POSITION{-115, 0};
// The ring spans x -139 to -91, so it lies across the disc's right edge at -130.
constexpr float GIZMO_DIAMETER = 48.0F;
constexpr Vector2 NOTE_SIZE{14, 40};
constexpr float MARK_SIZE = 34.0F;

// Holds references only, so it must not outlive the Build call that makes it.
class Drawing
{
public:
    Drawing(Engine::SceneObject& root, const IntroScreenKit& screenKit, std::vector<Engine::Image*>& images)
        : object(root)
        , kit(screenKit)
        , pictures(images)
    {
    }

    void Add(const char* name, const IntroScreenKit::TexturePtr& picture, Vector2 position, Vector2 size,
             float opacity = 1.0F)
    {
        Engine::Image& image = IntroScreenKit::AddImage(object, name, picture, position, size);
        // White leaves the tint to the screen's colouring, which multiplies its own alpha by the
        // one set here.
        image.SetColor({1, 1, 1, opacity});
        pictures.push_back(&image);
    }
    void Rim()
    {
        Add("Planet", kit.Hud().Pictures().disc, PLANET_POSITION, {PLANET_DIAMETER, PLANET_DIAMETER}, 0.35F);
        Add("Gizmo", kit.Hud().Pictures().ring, GIZMO_POSITION, {GIZMO_DIAMETER, GIZMO_DIAMETER});
    }
    void Note(float x, float opacity = 1.0F)
    {
        Add("Note", kit.Hud().Pictures().panel, {x, 0}, NOTE_SIZE, opacity);
    }
    void Symbol(const char* name, HudShapes::Symbol symbol, Vector2 position, float size)
    {
        Add(name, HudShapes::SymbolIcon(SYMBOL_SIZE, symbol), position, {size, size});
    }

private:
    Engine::SceneObject& object;
    const IntroScreenKit& kit;
    std::vector<Engine::Image*>& pictures;
};

} // namespace

void HelpPanelPictures::Build(Engine::SceneObject& panel, const IntroScreenKit& kit, GameMode mode,
                              Vector2 position, std::vector<Engine::Image*>& pictures)
{
    Engine::SceneObject& root = panel.CreateChild("Picture");
    root.AddComponent<Engine::Widget>().SetCenteredRect(position, SIZE);
    Drawing drawing(root, kit, pictures);
    drawing.Rim();
    switch (mode)
    {
    case GameMode::NotSustained:
        // Matched on this pass (the tick above the gizmo), and the same notes coming round again.
        drawing.Note(GIZMO_POSITION.x);
        // Centred at y 44 and 34 high, the mark starts at 27, just above the ring, whose top is at
        // 24.
        drawing.Add("Matched", kit.Hud().Pictures().tick, {GIZMO_POSITION.x, 44}, {MARK_SIZE, MARK_SIZE});
        drawing.Add("Again", HudShapes::ButtonIcon(SYMBOL_SIZE, HudShapes::Icon::Restart), {-20, 0},
                    {52, 52});
        drawing.Note(60);
        drawing.Note(120);
        drawing.Note(180);
        return;
    case GameMode::BlindNotSustained:
        // Clear far out, gone before the gizmo.
        drawing.Symbol("Eye", HudShapes::Symbol::Eye, {GIZMO_POSITION.x, 44}, MARK_SIZE);
        // Pairs of x and opacity, 60 units apart: the note at 180 is solid and each one nearer to
        // the gizmo is fainter, down to 0.08 at -60.
        for (const auto& [x, opacity] : std::array<std::pair<float, float>, 5>{
                 {{-60, 0.08F}, {0, 0.25F}, {60, 0.5F}, {120, 0.75F}, {180, 1.0F}}})
        {
            drawing.Note(x, opacity);
        }
        return;
    case GameMode::Perfect:
        // One note missed at the gizmo, and the level is over.
        drawing.Note(GIZMO_POSITION.x - 24, 0.6F);
        drawing.Symbol("Missed", HudShapes::Symbol::Close, {GIZMO_POSITION.x, 44}, MARK_SIZE);
        drawing.Symbol("Then", HudShapes::Symbol::Forward, {0, 0}, 44);
        drawing.Add("Lost", kit.Hud().Pictures().starOutline, {120, 0}, {84, 84}, 0.5F);
        // Shares the star's middle at 120 and is smaller, 48 against 84, so the outline shows
        // around the cross.
        drawing.Symbol("Over", HudShapes::Symbol::Close, {120, 0}, 48);
        return;
    // Leaves the switch for the failure below. With no default label, compilers can warn when a
    // new mode is not handled here.
    case GameMode::Sustained:
        break;
    }
    throw Library::Utils::ArgumentOutOfRangeException("mode");
}

} // namespace Korvale::Tavrine::TutorialIntro
