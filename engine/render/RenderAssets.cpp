#include "engine/render/RenderAssets.h"

#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/resources/ResourceManager.h"

namespace Korvale::Engine
{

void RenderAssets::Register(ResourceManager& resources)
{
    resources.RegisterType<Texture>("texture", {".png"},
                                    [](const std::string& bytes)
                                    { return std::shared_ptr<const Texture>(Texture::Decode(bytes)); });
    resources.RegisterType<Font>("font", {".ttf", ".otf"},
                                 [](const std::string& bytes)
                                 { return std::shared_ptr<const Font>(Font::Decode(bytes)); });
}

} // namespace Korvale::Engine
