/*
 * Makes transparent textures for the video and returns none, rather than throwing, for a size out
 * of range or when memory runs out.
 */
#include "intro/VideoRenderTextureFactory.h"

#include "engine/render/Texture.h"

#include <new>

namespace Korvale::Tavrine::TutorialIntro
{

std::shared_ptr<Engine::Texture> VideoRenderTextureFactory::Create(int width, int height)
{
    // Both limits are inclusive: a side of 2048 is accepted and 2049 is not.
    if (width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE)
    {
        return nullptr;
    }
    try
    {
        auto texture = std::make_shared<Engine::Texture>(width, height, Engine::Color{0, 0, 0, 0});
        texture->SetFilter(Engine::TextureFilter::Nearest);
        texture->SetWrap(Engine::TextureWrap::Clamp);
        return texture;
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

} // namespace Korvale::Tavrine::TutorialIntro
