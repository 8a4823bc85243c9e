/*
 * Builds the texture through the render target constructor, which allocates no pixels.
 */
#include "engine/render/RenderTexture.h"

namespace Korvale::Engine
{

RenderTexture::RenderTexture(int width, int height)
    : Texture(width, height, RenderTargetTag{})
{
}

} // namespace Korvale::Engine
