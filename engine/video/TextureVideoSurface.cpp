#include "engine/video/TextureVideoSurface.h"

#include "engine/render/Texture.h"

#include <stdexcept>

namespace Korvale::Engine
{

TextureVideoSurface::TextureVideoSurface(std::shared_ptr<Texture> target)
    : texture(std::move(target))
{
    if (!texture || texture->IsRenderTarget())
    {
        throw std::invalid_argument("A video is shown in a texture with pixels of its own.");
    }
}

int TextureVideoSurface::PixelWidth() const
{
    return texture->Width();
}

int TextureVideoSurface::PixelHeight() const
{
    return texture->Height();
}

void TextureVideoSurface::Show(std::vector<std::uint8_t>& pixels, std::int64_t)
{
    // A texture resized since the video was opened keeps its picture rather than take one that does
    // not fit.
    if (pixels.size() != texture->Pixels().size())
    {
        return;
    }
    texture->Pixels().swap(pixels);
    texture->MarkModified();
}

} // namespace Korvale::Engine
