/*
 * Rasterizes the glyphs of one font with SDL_ttf and packs their ink into a square texture.
 * GetGlyph answers from its map and calls Draw only on a miss; Draw puts the ink at a shelf cursor
 * that moves right along a shelf, then up to the next. Glyphs that could not be drawn are cached
 * as well, so each is tried once. The mutex covers only opening and closing fonts, so calls that
 * may draw into the same atlas must not overlap.
 */
#include "engine/render/GlyphAtlas.h"

#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace Korvale::Engine
{
namespace
{

// SDL2_ttf counts its users without a lock; fonts are opened on the loading worker and on the main
// thread, and closed on the main thread.
std::mutex& TtfLock()
{
    static std::mutex lock;
    return lock;
}

// Reads the alpha of one pixel, which ARGB8888 keeps in the top byte: 0x80FFFFFF gives 0x80. The
// surface must already be in that format. The row offset is added in bytes, since the pitch is in
// bytes and may include padding.
std::uint8_t Coverage(const SDL_Surface& surface, int x, int row)
{
    const auto* line = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) +
                                                       static_cast<std::ptrdiff_t>(row) * surface.pitch);
    return static_cast<std::uint8_t>((line[x] >> 24) & 0xFFU);
}

} // namespace

GlyphAtlas::GlyphAtlas(std::shared_ptr<const std::string> fontBytes, int size)
    : bytes(std::move(fontBytes))
    , pixelSize(size)
{
    {
        const std::lock_guard guard(TtfLock());
        if (TTF_Init() != 0)
        {
            throw std::runtime_error(std::string("Unable to start the font renderer: ") + TTF_GetError());
        }
        // The stream reads the bytes in place and the open font keeps reading from it, so the
        // atlas holds on to the shared bytes until the font is closed.
        SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
        font = stream != nullptr ? TTF_OpenFontRW(stream, 1, pixelSize) : nullptr;
        if (font == nullptr)
        {
            // The reason is copied before TTF_Quit can disturb the error text. The quit balances
            // the TTF_Init above, because the destructor does not run when the constructor throws.
            const std::string reason = TTF_GetError();
            TTF_Quit();
            throw std::runtime_error("Unable to read the font: " + reason);
        }
    }
    ascent = static_cast<float>(TTF_FontAscent(font));
    descent = static_cast<float>(TTF_FontDescent(font));
    lineHeight = static_cast<float>(TTF_FontLineSkip(font));
    const int side = AtlasSizeFor(pixelSize);
    // White with zero alpha, so that filtering at a glyph's edge fades its coverage without
    // darkening its colour.
    atlas = std::make_unique<Texture>(side, side, Color{1, 1, 1, 0});
    // Digits are drawn at every size: counters change them while they are shown, and a glyph
    // first drawn then would allocate during play.
    const char32_t first = pixelSize <= ASCII_DRAWN_UP_TO ? U' ' : U'0';
    const char32_t last = pixelSize <= ASCII_DRAWN_UP_TO ? U'~' : U'9';
    for (char32_t c = first; c <= last; ++c)
    {
        // Draw uses the font, the ascent and the atlas, so all three must be set before this loop.
        GetGlyph(c);
    }
}

GlyphAtlas::~GlyphAtlas()
{
    const std::lock_guard guard(TtfLock());
    // The font has to be closed before the library's user count drops, and both happen before the
    // members, the font's bytes among them, are destroyed.
    TTF_CloseFont(font);
    TTF_Quit();
}

int GlyphAtlas::AtlasSizeFor(int size)
{
    if (size > ASCII_DRAWN_UP_TO)
    {
        // Sizes from 97 to 128 get a side of 1024, larger ones 2048.
        return size <= LARGE_ATLAS_SIZE / 16 ? LARGE_ATLAS_SIZE / 2 : LARGE_ATLAS_SIZE;
    }
    // ASCII's ink takes about 45 squares of the size, with what a shelf leaves unused.
    int side = SMALLEST_ATLAS_SIZE;
    // Size 12 needs 120 and stays at 128; size 32 needs 320 and doubles to 512; size 96 needs 960
    // and ends at 1024.
    while (side < 10 * size)
    {
        side *= 2;
    }
    return side;
}

const GlyphAtlas::Glyph& GlyphAtlas::GetGlyph(char32_t codepoint) const
{
    const auto found = glyphs.find(codepoint);
    if (found != glyphs.end())
    {
        return found->second;
    }
    // References into an unordered_map survive rehashing, so glyphs handed out earlier stay valid
    // while new ones are added.
    return glyphs.emplace(codepoint, Draw(codepoint)).first->second;
}

GlyphAtlas::Glyph GlyphAtlas::Draw(char32_t codepoint) const
{
    Glyph glyph;
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int advance = 0;
    if (TTF_GlyphIsProvided32(font, codepoint) == 0 ||
        TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0)
    {
        return glyph;
    }
    // Set before the drawing steps, so that a space, or a glyph without room, still moves the pen.
    glyph.advance = static_cast<float>(advance);
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr)
    {
        return glyph;
    }
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (surface == nullptr)
    {
        return glyph;
    }
    // The rendered cell spans the whole line; only its ink goes into the atlas, so large sizes fit
    // more glyphs.
    int left = surface->w;
    // The box starts inside out; right stays at -1 when no pixel has ink.
    int right = -1;
    int top = surface->h;
    int bottom = -1;
    for (int row = 0; row < surface->h; ++row)
    {
        for (int x = 0; x < surface->w; ++x)
        {
            if (Coverage(*surface, x, row) != 0)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, row);
                bottom = std::max(bottom, row);
            }
        }
    }
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    const int side = atlas->Width();
    // Blank glyphs leave here, before their negative width could move the cursor. The 2 is a
    // one-pixel margin on both sides.
    if (right < 0 || width + 2 > side || height + 2 > side)
    {
        SDL_FreeSurface(surface);
        return glyph;
    }
    // A free pixel after each glyph keeps linear filtering from picking up its neighbour. With
    // side 128, shelfX 100 and width 30 the sum is 131, so the glyph starts a new shelf above the
    // tallest glyph of this one.
    if (shelfX + width + 1 > side)
    {
        shelfX = 1;
        shelfY += shelfHeight + 1;
        shelfHeight = 0;
    }
    if (shelfY + height + 1 > side)
    {
        SDL_FreeSurface(surface);
        return glyph;
    }
    for (int row = top; row <= bottom; ++row)
    {
        // Surface rows run downwards and atlas rows upwards from the baseline side, so the lowest
        // ink row lands on shelfY and uvMin is the lower left corner.
        const int y = shelfY + (bottom - row);
        for (int x = left; x <= right; ++x)
        {
            const float coverage = static_cast<float>(Coverage(*surface, x, row)) / 255.0F;
            atlas->SetPixel(shelfX + (x - left), y, {1, 1, 1, coverage});
        }
    }
    SDL_FreeSurface(surface);
    // The rendered cell's top row is the font's ascent above the baseline, its left column the pen.
    glyph.offset = {static_cast<float>(left), ascent - static_cast<float>(bottom + 1)};
    glyph.size = {static_cast<float>(width), static_cast<float>(height)};
    const auto fraction = [side](int pixels)
    {
        return static_cast<float>(pixels) / static_cast<float>(side);
    };
    glyph.uvMin = {fraction(shelfX), fraction(shelfY)};
    glyph.uvMax = {fraction(shelfX + width), fraction(shelfY + height)};
    glyph.drawn = true;
    shelfX += width + 1;
    shelfHeight = std::max(shelfHeight, height);
    atlas->MarkModified();
    return glyph;
}

float GlyphAtlas::Kerning(char32_t previous, char32_t next) const
{
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font, previous, next));
}

} // namespace Korvale::Engine
