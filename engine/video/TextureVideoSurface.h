#pragma once

// Shows a video in a texture with pixels of its own, which the renderer uploads again whenever a new
// picture arrives; a UI image showing the texture shows the video at the texture's size.

#include "engine/video/IVideoSurface.h"

#include <memory>

namespace Korvale::Engine
{

class Texture;

class TextureVideoSurface final : public IVideoSurface
{
public:
    // Throws std::invalid_argument for a render target, whose pixels live only in the renderer.
    explicit TextureVideoSurface(std::shared_ptr<Texture> texture);

    int PixelWidth() const override;
    int PixelHeight() const override;
    void Show(std::vector<std::uint8_t>& pixels, std::int64_t frame) override;

    const std::shared_ptr<Texture>& Target() const { return texture; }

private:
    std::shared_ptr<Texture> texture;
};

} // namespace Korvale::Engine
