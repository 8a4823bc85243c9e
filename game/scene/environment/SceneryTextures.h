#pragma once

// The textures of the moving layers, made when the scene is built from a seed: nothing is stored or
// downloaded. Both tile seamlessly in both directions, white with the picture in the alpha channel,
// so that a layer's colour tints them.

#include <cstdint>
#include <memory>

namespace Korvale::Engine
{
class Texture;
}

namespace Korvale::Tavrine::Game::Scene::Environment
{

class SceneryTextures
{
public:
    // Soft clouds: several octaves of value noise on lattices that wrap at the texture's edges, cut
    // so that clear sky shows between the clouds. `size` must be at least 8.
    static std::shared_ptr<Engine::Texture> CreateClouds(int size, std::uint32_t seed);
    // `count` small round stars of a few pixels, each of its own brightness, wrapping at the edges.
    static std::shared_ptr<Engine::Texture> CreateStars(int size, int count, std::uint32_t seed);
};

} // namespace Korvale::Tavrine::Game::Scene::Environment
