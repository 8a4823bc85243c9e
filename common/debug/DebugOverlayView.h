#pragma once

// The developer overlay's drawing: a canvas under the overlay's own object, drawn over every scene
// and the house ads, with two panels of small text on dark backing, the figures at the bottom left
// and the judged presses at the bottom right, clear of the game's pause button, progress strip and
// energy bar along the top. It is made the first time it is shown, so an overlay never
// shown costs nothing, and it goes with its parent object.

#include <memory>
#include <string>
#include <string_view>

namespace Korvale::Engine
{
class Canvas;
class Font;
class Image;
class SceneObject;
class Text;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Common::Debug
{

class DebugOverlayView
{
public:
    // Over the house ads (1000).
    static constexpr int SORTING_ORDER = 2000;
    static constexpr float FONT_SIZE = 14.0F;

    DebugOverlayView(Engine::SceneObject& parent, std::string fontPath);
    DebugOverlayView(const DebugOverlayView&) = delete;
    DebugOverlayView& operator=(const DebugOverlayView&) = delete;

    void SetShown(bool shown);
    bool Shown() const;
    // An empty text hides its panel.
    void SetTexts(std::string_view figures, std::string_view presses);

    const Engine::Canvas* GetCanvas() const { return canvas; }
    const Engine::Text* FiguresText() const { return figures.text; }
    const Engine::Text* PressesText() const { return presses.text; }

private:
    struct Panel
    {
        Engine::Image* backing = nullptr;
        Engine::Text* text = nullptr;
    };

    void Build();
    Panel BuildPanel(const char* name, float corner);
    static void Fill(Panel& panel, std::string_view text);

    Engine::SceneObject& parent;
    std::string fontPath;
    Engine::SceneObject* root = nullptr;
    Engine::Canvas* canvas = nullptr;
    std::shared_ptr<const Engine::Font> font;
    Panel figures;
    Panel presses;
};

} // namespace Korvale::Tavrine::Common::Debug
