#include "engine/render/Font.h"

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

// SDL2_ttf counts its users without a lock; fonts are opened on the loading worker and closed on the
// main thread.
std::mutex& TtfLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

Font::Font(std::string fontBytes)
    : bytes(std::move(fontBytes))
    , atlas(std::make_unique<Texture>(ATLAS_SIZE, ATLAS_SIZE, Color{1, 1, 1, 0}))
{
}

std::shared_ptr<Font> Font::Decode(const std::string& fileBytes)
{
    std::shared_ptr<Font> result(new Font(fileBytes));
    {
        const std::lock_guard guard(TtfLock());
        if (TTF_Init() != 0)
        {
            throw std::runtime_error(std::string("Unable to start the font renderer: ") + TTF_GetError());
        }
        SDL_RWops* stream = SDL_RWFromConstMem(result->bytes.data(), static_cast<int>(result->bytes.size()));
        result->font = stream != nullptr ? TTF_OpenFontRW(stream, 1, PIXEL_SIZE) : nullptr;
        if (result->font == nullptr)
        {
            const std::string reason = TTF_GetError();
            TTF_Quit();
            throw std::runtime_error("Unable to read the font: " + reason);
        }
    }
    result->ascent = static_cast<float>(TTF_FontAscent(result->font));
    result->descent = static_cast<float>(TTF_FontDescent(result->font));
    result->lineHeight = static_cast<float>(TTF_FontLineSkip(result->font));
    for (char32_t c = U' '; c <= U'~'; ++c)
    {
        result->GetGlyph(c);
    }
    return result;
}

Font::~Font()
{
    if (font != nullptr)
    {
        const std::lock_guard guard(TtfLock());
        TTF_CloseFont(font);
        TTF_Quit();
    }
}

const Font::Glyph& Font::GetGlyph(char32_t codepoint) const
{
    const auto found = glyphs.find(codepoint);
    if (found != glyphs.end())
    {
        return found->second;
    }
    return glyphs.emplace(codepoint, Draw(codepoint)).first->second;
}

Font::Glyph Font::Draw(char32_t codepoint) const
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
    const int width = surface->w;
    const int height = surface->h;
    if (shelfX + width + 1 > ATLAS_SIZE)
    {
        shelfX = 1;
        shelfY += shelfHeight + 1;
        shelfHeight = 0;
    }
    if (width <= 0 || height <= 0 || width + 2 > ATLAS_SIZE || shelfY + height + 1 > ATLAS_SIZE)
    {
        SDL_FreeSurface(surface);
        return glyph;
    }
    // The rendered cell's top row is the font's ascent above the baseline.
    for (int row = 0; row < height; ++row)
    {
        const auto* source = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(row) * surface->pitch);
        const int y = shelfY + (height - 1 - row);
        for (int x = 0; x < width; ++x)
        {
            const float coverage = static_cast<float>((source[x] >> 24) & 0xFFU) / 255.0F;
            atlas->SetPixel(shelfX + x, y, {1, 1, 1, coverage});
        }
    }
    SDL_FreeSurface(surface);
    glyph.offset = {0.0F, ascent - static_cast<float>(height)};
    glyph.size = {static_cast<float>(width), static_cast<float>(height)};
    glyph.uvMin = {static_cast<float>(shelfX) / ATLAS_SIZE, static_cast<float>(shelfY) / ATLAS_SIZE};
    glyph.uvMax = {static_cast<float>(shelfX + width) / ATLAS_SIZE,
                   static_cast<float>(shelfY + height) / ATLAS_SIZE};
    glyph.drawn = true;
    shelfX += width + 1;
    shelfHeight = std::max(shelfHeight, height);
    atlas->MarkModified();
    return glyph;
}

float Font::Kerning(char32_t previous, char32_t next) const
{
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font, previous, next));
}

} // namespace Korvale::Engine
