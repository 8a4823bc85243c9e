#pragma once

// A render target: a texture a camera draws into, which images and materials then show (a video, a
// picture in the picture). It has colour and depth; its pixels live only in the renderer.

#include "engine/render/Texture.h"

namespace Korvale::Engine
{

class RenderTexture final : public Texture
{
public:
    RenderTexture(int width, int height);

    bool IsRenderTarget() const override { return true; }
};

} // namespace Korvale::Engine
