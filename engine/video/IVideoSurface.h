#pragma once

// Where a video player puts its pictures. A texture surface fills a texture that an image shows; the
// null surface of headless runs takes the pictures' numbers and draws nothing, so the decoder skips
// turning them into pixels.

#include <cstdint>
#include <vector>

namespace Korvale::Engine
{

class IVideoSurface
{
public:
    virtual ~IVideoSurface() = default;

    // The size the pictures are scaled to; 0 x 0 when the surface wants no pixels.
    virtual int PixelWidth() const = 0;
    virtual int PixelHeight() const = 0;
    // A new picture, RGBA from the bottom row up (empty when no pixels are wanted). The surface may
    // swap the buffer for one of the same size, so showing a picture copies nothing.
    virtual void Show(std::vector<std::uint8_t>& pixels, std::int64_t frame) = 0;
};

} // namespace Korvale::Engine
