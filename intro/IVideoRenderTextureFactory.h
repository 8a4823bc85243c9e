#pragma once

// Makes the texture the intro's video is drawn into, and says whether its pixel format can be had.

#include <memory>

namespace Korvale::Engine
{
class Texture;
}

namespace Korvale::Tavrine::TutorialIntro
{

class IVideoRenderTextureFactory
{
public:
    virtual ~IVideoRenderTextureFactory() = default;

    // 32-bit RGBA pictures.
    virtual bool RgbaSupported() const = 0;
    // None when a texture of that size cannot be made.
    virtual std::shared_ptr<Engine::Texture> Create(int width, int height) = 0;
};

} // namespace Korvale::Tavrine::TutorialIntro
