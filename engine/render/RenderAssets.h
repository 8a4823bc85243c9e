#pragma once

// Registers the asset types of rendering with the resource manager: textures ("path.png") and
// fonts ("path.ttf", "path.otf").

namespace Korvale::Engine
{

class ResourceManager;

class RenderAssets
{
public:
    static void Register(ResourceManager& resources);
};

} // namespace Korvale::Engine
