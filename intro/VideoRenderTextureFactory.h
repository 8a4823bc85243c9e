#pragma once

// The game's video textures: 32-bit RGBA pixels of their own, sampled at the nearest pixel and
// clamped at the edges, no larger than the renderers take.

#include "intro/IVideoRenderTextureFactory.h"

namespace Korvale::Tavrine::TutorialIntro
{

class VideoRenderTextureFactory final : public IVideoRenderTextureFactory
{
public:
    // The side the smallest OpenGL ES 3.0 device still samples.
    static constexpr int MAX_SIDE = 2048;

    bool RgbaSupported() const override { return true; }
    std::shared_ptr<Engine::Texture> Create(int width, int height) override;
};

} // namespace Korvale::Tavrine::TutorialIntro
