#pragma once

// Text of the user interface: UTF-8, in a font at a size in canvas units, aligned inside the
// rectangle, one line per line break. Characters the font lacks take no room; malformed UTF-8 shows
// as the replacement character. Its glyphs come from the font's atlas for the size the text is shown
// at on the screen, chosen again when that size changes; text never shown in pixels (the headless
// renderer) keeps the font's own atlas.

#include "engine/ui/Graphic.h"

#include <memory>
#include <string>
#include <string_view>

namespace Korvale::Engine
{

class Font;
class GlyphAtlas;

enum class TextAlignment
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text final : public Graphic
{
public:
    const std::string& GetText() const { return text; }
    // Reuses the string's storage, so setting texts no longer than before allocates nothing.
    void SetText(std::string_view value);
    // Room for texts of up to `length` bytes, so that even the first of them allocates nothing.
    void Reserve(std::size_t length) { text.reserve(length); }
    void SetFont(std::shared_ptr<const Font> value);
    const std::shared_ptr<const Font>& GetFont() const { return font; }
    float FontSize() const { return fontSize; }
    void SetFontSize(float value);
    TextAlignment Alignment() const { return alignment; }
    void SetAlignment(TextAlignment value);
    // Multiplies the distance between baselines.
    void SetLineSpacing(float value);

    // Width of the widest line and height of all lines, in canvas units.
    Vector2 PreferredSize() const;

    const Texture* MainTexture() const override;
    // The pixel size of the glyphs drawn now.
    int AtlasPixelSize() const;

    // The next code point of UTF-8 text at `at`, which moves past it; U+FFFD for a malformed one.
    static char32_t DecodeUtf8(std::string_view text, std::size_t& at);

protected:
    void Populate(Mesh& target, const UiRect& rect, Color vertexColor) override;
    void UpdatePixelScale(float pixelsPerUnit) override;

private:
    void ChooseAtlas();
    float LineWidth(std::string_view line) const;

    std::string text;
    std::shared_ptr<const Font> font;
    std::shared_ptr<const GlyphAtlas> atlas;
    float pixelsPerUnit = 0.0F;
    float fontSize = 24.0F;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    float lineSpacing = 1.0F;
};

} // namespace Korvale::Engine
