#pragma once

// A TrueType font (through SDL2_ttf) with its glyph atlas: glyphs are drawn once, at one pixel
// size, into a texture that text then samples, scaled to the size it is shown at. The printable
// ASCII glyphs are drawn when the font is loaded; any other glyph the first time it is asked for.

#include "engine/core/Vector.h"

#include <memory>
#include <string>
#include <unordered_map>

struct _TTF_Font;

namespace Korvale::Engine
{

class Texture;

class Font
{
public:
    // The size glyphs are drawn at, in pixels.
    static constexpr int PIXEL_SIZE = 48;
    static constexpr int ATLAS_SIZE = 1024;

    struct Glyph
    {
        // The glyph's cell, in pixels at PIXEL_SIZE: its lower left corner relative to the pen on
        // the baseline, and its size.
        Vector2 offset;
        Vector2 size;
        float advance = 0.0F;
        Vector2 uvMin;
        Vector2 uvMax;
        // False for glyphs the font lacks or the atlas had no room for: they only advance the pen.
        bool drawn = false;
    };

    // Reads a TrueType or OpenType file; throws std::runtime_error with the reason on a bad one.
    // Safe on the loading worker.
    static std::shared_ptr<Font> Decode(const std::string& bytes);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const Glyph& GetGlyph(char32_t codepoint) const;
    float Kerning(char32_t previous, char32_t next) const;
    // Above and below (negative) the baseline, and from one baseline to the next, in pixels at
    // PIXEL_SIZE.
    float Ascent() const { return ascent; }
    float Descent() const { return descent; }
    float LineHeight() const { return lineHeight; }
    const Texture& Atlas() const { return *atlas; }

private:
    explicit Font(std::string bytes);
    Glyph Draw(char32_t codepoint) const;

    std::string bytes;
    _TTF_Font* font = nullptr;
    float ascent = 0.0F;
    float descent = 0.0F;
    float lineHeight = 0.0F;
    // The atlas grows as glyphs are first used; that is a change of the font's cache, not of the
    // font, so it happens behind const.
    std::unique_ptr<Texture> atlas;
    mutable std::unordered_map<char32_t, Glyph> glyphs;
    mutable int shelfX = 1;
    mutable int shelfY = 1;
    mutable int shelfHeight = 0;
};

} // namespace Korvale::Engine
