#pragma once

// Registers the asset types of rendering with the resource manager: textures ("path.png"), fonts
// ("path.ttf", "path.otf"), and colour gradients and easing curves ("path.json", in the content's
// JSON form).

namespace Korvale::Engine
{

class ResourceManager;

class RenderAssets
{
public:
    static void Register(ResourceManager& resources);
};

} // namespace Korvale::Engine
