/*
 * Holds pictures as 8-bit RGBA pixels with the bottom row first, and reads and writes image files
 * through SDL_image. A texture made with a painter has no pixels at first; GetPixel, SetPixel and
 * SavePng call PaintIfDue before they touch the array, and Paint does the work. Render targets
 * leave the array empty, which is why the same methods also check for that.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace Korvale::Engine
{
namespace
{

std::uint64_t NextTextureId()
{
    // The counter is atomic so that textures made on different threads get different ids; relaxed
    // order is enough because only uniqueness matters. Counting starts at 1, which leaves 0
    // unused.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::uint8_t ToByte(float channel)
{
    // Clamping comes first because a value outside 0 to 255 would not fit the byte. A channel of
    // 0.5 gives 127.5, which rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0F, 1.0F) * 255.0F));
}

void CheckSize(int width, int height)
{
    // At the upper limit the pixels take 1 GiB (16384 x 16384 x 4 bytes).
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
    {
        throw std::invalid_argument("A texture needs a size from 1 x 1 to 16384 x 16384 pixels.");
    }
}

} // namespace

Texture::Texture(int textureWidth, int textureHeight, Color fill)
    : width(textureWidth)
    , height(textureHeight)
    , id(NextTextureId())
{
    // The check has to precede Fill, where a negative size would turn into an enormous unsigned
    // one.
    CheckSize(width, height);
    Fill(fill);
}

Texture::Texture(int textureWidth, int textureHeight, Color fill, std::function<void(Texture&)> paint)
    : width(textureWidth)
    , height(textureHeight)
    , painter(std::move(paint))
    , unpaintedFill(fill)
    , id(NextTextureId())
{
    CheckSize(width, height);
    // An empty function is refused here, because an empty painter otherwise means that nothing is
    // left to paint.
    if (!painter)
    {
        throw std::invalid_argument("A painted texture needs something to paint it.");
    }
}

// This is const because painting on demand happens inside const calls such as GetPixel.
void Texture::Fill(Color fill) const
{
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const std::uint8_t bytes[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (std::size_t i = 0; i < pixels.size(); i += 4)
    {
        std::memcpy(&pixels[i], bytes, 4);
    }
}

void Texture::Paint() const
{
    // Let go first: the painter's own SetPixel calls find nothing left to paint.
    const std::function<void(Texture&)> paint = std::exchange(painter, nullptr);
    // Pixels that the painter leaves alone keep this fill.
    Fill(unpaintedFill);
    paint(const_cast<Texture&>(*this));
}

Texture::Texture(int textureWidth, int textureHeight, RenderTargetTag)
    : width(textureWidth)
    , height(textureHeight)
    , id(NextTextureId())
{
    CheckSize(width, height);
}

std::shared_ptr<Texture> Texture::Decode(const std::string& bytes)
{
    // The stream reads straight from `bytes` without copying, so the string has to outlive the
    // decoding. The 1 passed to IMG_Load_RW closes the stream, also when decoding fails.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr)
    {
        throw std::runtime_error(std::string("Unable to read the image: ") + SDL_GetError());
    }
    SDL_Surface* decoded = IMG_Load_RW(stream, 1);
    if (decoded == nullptr)
    {
        throw std::runtime_error(std::string("Unable to decode the image: ") + IMG_GetError());
    }
    // The format names a packed 32-bit value; on a little-endian machine its bytes lie in memory
    // as red, green, blue, alpha, the order used throughout this class.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(decoded);
    if (rgba == nullptr)
    {
        throw std::runtime_error(std::string("Unable to convert the image: ") + SDL_GetError());
    }
    std::shared_ptr<Texture> texture;
    try
    {
        // The constructor throws for a picture above the size limit, and the surface has to be
        // freed before the exception goes on.
        texture = std::make_shared<Texture>(rgba->w, rgba->h, Color{0, 0, 0, 0});
    }
    catch (...)
    {
        SDL_FreeSurface(rgba);
        throw;
    }
    // Image files store the top row first; textures keep the bottom row first, as OpenGL does.
    const auto rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int row = 0; row < rgba->h; ++row)
    {
        // Rows are copied one at a time because the surface's pitch may be longer than a row of
        // pixels. In a picture of three rows, source row 0 lands in row 2.
        std::memcpy(&texture->pixels[static_cast<std::size_t>(rgba->h - 1 - row) * rowBytes],
                    source + static_cast<std::size_t>(row) * static_cast<std::size_t>(rgba->pitch), rowBytes);
    }
    SDL_FreeSurface(rgba);
    return texture;
}

bool Texture::SavePng(const std::filesystem::path& file, std::string& error) const
{
    PaintIfDue();
    if (pixels.empty())
    {
        error = "A render target keeps its pixels in the renderer.";
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (surface == nullptr)
    {
        error = std::string("Unable to hold the picture: ") + SDL_GetError();
        return false;
    }
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    for (int row = 0; row < height; ++row)
    {
        // The same flip as in Decode, the other way round: the last row in memory becomes the
        // first in the file.
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) +
                        static_cast<std::ptrdiff_t>(row) * surface->pitch,
                    &pixels[static_cast<std::size_t>(height - 1 - row) * rowBytes], rowBytes);
    }
    const int saved = IMG_SavePNG(surface, file.string().c_str());
    SDL_FreeSurface(surface);
    if (saved != 0)
    {
        error = "Unable to write the picture to '" + file.string() + "': " + IMG_GetError();
        return false;
    }
    return true;
}

Color Texture::GetPixel(int x, int y) const
{
    PaintIfDue();
    // Reading outside the picture, or from a render target, gives transparent black; SetPixel
    // ignores such positions in the same way.
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty())
    {
        return {0, 0, 0, 0};
    }
    // Four bytes a pixel, row after row: with a width of 10, the pixel at x 3, y 2 starts at (2 *
    // 10 + 3) * 4 = 92.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
    return {pixels[at] / 255.0F, pixels[at + 1] / 255.0F, pixels[at + 2] / 255.0F, pixels[at + 3] / 255.0F};
}

void Texture::SetPixel(int x, int y, Color color)
{
    PaintIfDue();
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty())
    {
        return;
    }
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
    pixels[at] = ToByte(color.r);
    pixels[at + 1] = ToByte(color.g);
    pixels[at + 2] = ToByte(color.b);
    pixels[at + 3] = ToByte(color.a);
}

void Texture::Resize(int newWidth, int newHeight)
{
    // Checked before anything is assigned, so a refused size leaves the texture as it was.
    CheckSize(newWidth, newHeight);
    width = newWidth;
    height = newHeight;
    // The old content is not carried over: a painter that has not run yet is dropped, and ordinary
    // textures start again as transparent black.
    painter = nullptr;
    if (!IsRenderTarget())
    {
        pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    }
    MarkModified();
}

void Texture::SetFilter(TextureFilter value)
{
    // Setting the value it already has does not mark the texture as modified.
    if (filter != value)
    {
        filter = value;
        MarkModified();
    }
}

void Texture::SetWrap(TextureWrap value)
{
    if (wrap != value)
    {
        wrap = value;
        MarkModified();
    }
}

} // namespace Korvale::Engine
