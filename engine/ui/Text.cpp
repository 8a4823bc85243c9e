/*
 * Lays out UTF-8 text as one quad per drawn glyph, taking metrics and texture places from a glyph
 * atlas. The font size and the pixels each unit covers choose the atlas, and the mesh has to be
 * rebuilt whenever that choice changes, since its texture coordinates belong to one atlas.
 * Measuring and drawing split lines at newlines and advance with the same kerning and scale, so
 * alignment fits what is drawn. Lines are not wrapped to the rectangle.
 */
#include "engine/ui/Text.h"

#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace Korvale::Engine
{
namespace
{

constexpr char32_t REPLACEMENT = 0xFFFD;

// Relies on the alignments being numbered row by row, three to a row: 5 gives column 2 and row 1,
// which Populate places at the right and in the middle.
int Column(TextAlignment alignment)
{
    return static_cast<int>(alignment) % 3;
}

int Row(TextAlignment alignment)
{
    return static_cast<int>(alignment) / 3;
}

} // namespace

// Decodes one character and moves `at` past it; `at` must lie within the source. Even malformed
// input moves it by at least one byte, so loops that call this come to an end.
char32_t Text::DecodeUtf8(std::string_view source, std::size_t& at)
{
    const auto byte = [&](std::size_t i)
    {
        return static_cast<unsigned char>(source[i]);
    };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80)
    {
        ++at;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0)
    {
        length = 2;
        value = lead & 0x1F;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        length = 3;
        value = lead & 0x0F;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        length = 4;
        value = lead & 0x07;
    }
    else
    {
        ++at;
        return REPLACEMENT;
    }
    if (at + static_cast<std::size_t>(length) > source.size())
    {
        ++at;
        return REPLACEMENT;
    }
    for (int i = 1; i < length; ++i)
    {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80)
        {
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded as a
            // start of its own.
            ++at;
            return REPLACEMENT;
        }
        // Each further byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 0x29 = 0xE9.
        value = (value << 6) | (next & 0x3F);
    }
    // The smallest value that needs each length, indexed by length. Overlong forms fall below it:
    // C0 80 decodes to 0, under 0x80, and is replaced.
    static constexpr char32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
    at += static_cast<std::size_t>(length);
    if (value < SMALLEST[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    {
        return REPLACEMENT;
    }
    return value;
}

void Text::SetText(std::string_view value)
{
    if (value != text)
    {
        text.assign(value);
        MarkDirty();
    }
}

void Text::SetFont(std::shared_ptr<const Font> value)
{
    font = std::move(value);
    // Dropped first, because ChooseAtlas keeps an atlas of the right size and would otherwise stay
    // with the old font's.
    atlas.reset();
    ChooseAtlas();
    MarkDirty();
}

void Text::SetFontSize(float value)
{
    if (value != fontSize)
    {
        fontSize = value;
        ChooseAtlas();
        MarkDirty();
    }
}

void Text::UpdatePixelScale(float value)
{
    if (value == pixelsPerUnit)
    {
        return;
    }
    pixelsPerUnit = value;
    const GlyphAtlas* before = atlas.get();
    ChooseAtlas();
    // A new scale that leads to the same atlas leaves the mesh valid, so small zooms need not
    // rebuild it.
    if (atlas.get() != before)
    {
        MarkDirty();
    }
}

void Text::ChooseAtlas()
{
    if (!font)
    {
        atlas.reset();
        return;
    }
    // A font size of 20 at 2 pixels per unit asks for the size that suits 40 pixels; without a
    // known scale the font's standard size serves.
    const int size = pixelsPerUnit > 0.0F ? Font::PixelSizeFor(fontSize * pixelsPerUnit) : Font::PIXEL_SIZE;
    if (!atlas || atlas->PixelSize() != size)
    {
        atlas = font->AtlasAt(size);
    }
}

int Text::AtlasPixelSize() const
{
    return atlas ? atlas->PixelSize() : 0;
}

void Text::SetAlignment(TextAlignment value)
{
    if (value != alignment)
    {
        alignment = value;
        MarkDirty();
    }
}

void Text::SetLineSpacing(float value)
{
    if (value != lineSpacing)
    {
        lineSpacing = value;
        MarkDirty();
    }
}

const Texture* Text::MainTexture() const
{
    return atlas ? &atlas->Atlas() : nullptr;
}

// Needs an atlas, which both callers check for. The scale turns atlas pixels into widget units:
// font size 24 from a 48 pixel atlas halves each advance.
float Text::LineWidth(std::string_view line) const
{
    const float scale = fontSize / static_cast<float>(atlas->PixelSize());
    float width = 0.0F;
    char32_t previous = 0;
    for (std::size_t at = 0; at < line.size();)
    {
        const char32_t c = DecodeUtf8(line, at);
        if (previous != 0)
        {
            width += atlas->Kerning(previous, c) * scale;
        }
        width += atlas->GetGlyph(c).advance * scale;
        previous = c;
    }
    return width;
}

Vector2 Text::PreferredSize() const
{
    if (!atlas)
    {
        return {};
    }
    const float scale = fontSize / static_cast<float>(atlas->PixelSize());
    float widest = 0.0F;
    int lines = 0;
    std::string_view rest = text;
    for (;;)
    {
        const std::size_t end = rest.find('\n');
        // Without a newline `end` is npos and the whole rest is taken. Empty text counts as one
        // line, and a trailing newline adds an empty one.
        widest = std::max(widest, LineWidth(rest.substr(0, end)));
        ++lines;
        if (end == std::string_view::npos)
        {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    const float lineHeight = atlas->LineHeight() * scale * lineSpacing;
    // Only the lines after the first add a line height: ascent 10, descent -3 and line height 15
    // give 13 + 30 = 43 for three lines.
    return {widest,
            (atlas->Ascent() - atlas->Descent()) * scale + lineHeight * static_cast<float>(lines - 1)};
}

void Text::Populate(Mesh& target, const UiRect& rect, Color vertexColor)
{
    if (!atlas || text.empty())
    {
        return;
    }
    const float scale = fontSize / static_cast<float>(atlas->PixelSize());
    const float lineHeight = atlas->LineHeight() * scale * lineSpacing;
    const float blockHeight = PreferredSize().y;
    float top = rect.max.y;
    if (Row(alignment) == 1)
    {
        top = rect.Center().y + blockHeight * 0.5F;
    }
    else if (Row(alignment) == 2)
    {
        top = rect.min.y + blockHeight;
    }
    float baseline = top - atlas->Ascent() * scale;
    std::string_view rest = text;
    for (;;)
    {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        const float width = LineWidth(line);
        float pen = rect.min.x;
        if (Column(alignment) == 1)
        {
            pen = rect.Center().x - width * 0.5F;
        }
        else if (Column(alignment) == 2)
        {
            pen = rect.max.x - width;
        }
        // Starts afresh on each line, so no kerning reaches across a line break.
        char32_t previous = 0;
        for (std::size_t at = 0; at < line.size();)
        {
            const char32_t c = DecodeUtf8(line, at);
            if (previous != 0)
            {
                pen += atlas->Kerning(previous, c) * scale;
            }
            const GlyphAtlas::Glyph& glyph = atlas->GetGlyph(c);
            if (glyph.drawn)
            {
                const Vector2 low{pen + glyph.offset.x * scale, baseline + glyph.offset.y * scale};
                const Vector2 high{low.x + glyph.size.x * scale, low.y + glyph.size.y * scale};
                // Taken before the four corners are added, so the indices point at this glyph's
                // own quad.
                const auto base = static_cast<std::uint32_t>(target.Vertices().size());
                target.Vertices().insert(
                    target.Vertices().end(),
                    {{low.x, low.y, 0}, {low.x, high.y, 0}, {high.x, high.y, 0}, {high.x, low.y, 0}});
                target.TextureCoordinates().insert(target.TextureCoordinates().end(),
                                                   {glyph.uvMin,
                                                    {glyph.uvMin.x, glyph.uvMax.y},
                                                    glyph.uvMax,
                                                    {glyph.uvMax.x, glyph.uvMin.y}});
                target.Colors().insert(target.Colors().end(), 4, vertexColor);
                target.Normals().insert(target.Normals().end(), 4, Vector3{0, 0, -1});
                target.Indices().insert(target.Indices().end(),
                                        {base, base + 1, base + 2, base, base + 2, base + 3});
            }
            // Outside the test above, so a glyph that is not drawn still takes up its width.
            pen += glyph.advance * scale;
            previous = c;
        }
        if (end == std::string_view::npos)
        {
            break;
        }
        rest.remove_prefix(end + 1);
        baseline -= lineHeight;
    }
}

} // namespace Korvale::Engine
