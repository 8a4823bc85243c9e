#pragma once

// A TrueType font (through SDL2_ttf) with its glyph atlases, one for each pixel size its text is
// shown at, so that glyphs are drawn at the size they appear on the screen rather than scaled up.
// Shown sizes are rounded up to steps of an eighth of an octave, which bounds the atlases a size
// animation passes through; atlases no text uses are dropped once a few of them are kept.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Korvale::Engine
{

class GlyphAtlas;

class Font
{
public:
    // The size of the atlas made with the font: text lays out at it until it is shown in pixels.
    static constexpr int PIXEL_SIZE = 48;
    static constexpr int MIN_PIXEL_SIZE = 6;
    // Larger text is scaled up from this size.
    static constexpr int MAX_PIXEL_SIZE = 320;
    // Atlases that no text uses any more and stay for a text that comes back to their size.
    static constexpr std::size_t UNUSED_ATLASES_KEPT = 3;

    // Reads a TrueType or OpenType file; throws std::runtime_error with the reason on a bad one.
    // Safe on the loading worker.
    static std::shared_ptr<Font> Decode(const std::string& bytes);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The atlas size for text shown `shownPixels` high: the smallest step at or above it.
    static int PixelSizeFor(float shownPixels);
    // The atlas at one of PixelSizeFor's sizes, drawn when first asked for. Main thread only.
    std::shared_ptr<const GlyphAtlas> AtlasAt(int pixelSize) const;
    const GlyphAtlas& BaseAtlas() const { return *base; }
    // Atlases held now, the one made with the font included.
    std::size_t AtlasCount() const { return 1 + sized.size(); }

private:
    struct SizedAtlas
    {
        std::shared_ptr<const GlyphAtlas> atlas;
        unsigned long long lastUse = 0;
    };

    explicit Font(std::shared_ptr<const std::string> bytes);

    std::shared_ptr<const std::string> bytes;
    std::shared_ptr<const GlyphAtlas> base;
    // Adding a size is a change of the font's cache, not of the font, so it happens behind const.
    mutable std::vector<SizedAtlas> sized;
    mutable unsigned long long uses = 0;
};

} // namespace Korvale::Engine
