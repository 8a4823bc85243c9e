#pragma once

// The glyphs of one font at one pixel size, drawn into a texture that text samples. The printable
// ASCII glyphs are drawn when the atlas is made (only the digits at sizes where all of ASCII would
// not fit), any other glyph the first time it is asked for.

#include "engine/core/Vector.h"

#include <memory>
#include <string>
#include <unordered_map>

struct _TTF_Font;

namespace Korvale::Engine
{

class Texture;

class GlyphAtlas
{
public:
    // Above this size only the glyphs that are asked for are drawn: all of ASCII would not fit.
    static constexpr int ASCII_DRAWN_UP_TO = 96;
    // The atlas's side grows with the size, in powers of two: room for ASCII and Latin-1 up to
    // ASCII_DRAWN_UP_TO, then for about a hundred glyphs.
    static constexpr int SMALLEST_ATLAS_SIZE = 128;
    static constexpr int LARGE_ATLAS_SIZE = 2048;

    struct Glyph
    {
        // The glyph's ink, in pixels at the atlas's size: its lower left corner relative to the pen
        // on the baseline, and its size.
        Vector2 offset;
        Vector2 size;
        float advance = 0.0F;
        Vector2 uvMin;
        Vector2 uvMax;
        // False for glyphs the font lacks, blank ones and those the atlas had no room for: they only
        // advance the pen.
        bool drawn = false;
    };

    // Opens the font file's bytes at `pixelSize`; throws std::runtime_error with the reason on a bad
    // file. Safe on the loading worker.
    GlyphAtlas(std::shared_ptr<const std::string> bytes, int pixelSize);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The atlas's side in pixels for glyphs of a size.
    static int AtlasSizeFor(int pixelSize);

    int PixelSize() const { return pixelSize; }
    const Glyph& GetGlyph(char32_t codepoint) const;
    float Kerning(char32_t previous, char32_t next) const;
    // Above and below (negative) the baseline, and from one baseline to the next, in pixels.
    float Ascent() const { return ascent; }
    float Descent() const { return descent; }
    float LineHeight() const { return lineHeight; }
    const Texture& Atlas() const { return *atlas; }

private:
    Glyph Draw(char32_t codepoint) const;

    std::shared_ptr<const std::string> bytes;
    int pixelSize;
    _TTF_Font* font = nullptr;
    float ascent = 0.0F;
    float descent = 0.0F;
    float lineHeight = 0.0F;
    // The atlas grows as glyphs are first used; that is a change of the cache, not of the font, so
    // it happens behind const.
    std::unique_ptr<Texture> atlas;
    mutable std::unordered_map<char32_t, Glyph> glyphs;
    mutable int shelfX = 1;
    mutable int shelfY = 1;
    mutable int shelfHeight = 0;
};

} // namespace Korvale::Engine
