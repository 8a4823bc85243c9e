/*
 * Paints the cloud and star textures pixel by pixel from an integer hash, so the same size and
 * seed (and star count) give the same picture. Clouds sum noise octaves whose lattices wrap, and
 * stars are stamped one by one with wrapped pixel coordinates, which is what makes both tile.
 */
#include "game/scene/environment/SceneryTextures.h"

#include "engine/render/Texture.h"
#include "library/utils/Exceptions.h"

#include <algorithm>
#include <cmath>

namespace Korvale::Tavrine::Game::Scene::Environment
{
namespace
{

constexpr int CLOUD_OCTAVES = 5;
constexpr int CLOUD_BASE_CELLS = 4;

std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed)
{
    std::uint32_t h = x * 0x8DA6B343U ^ y * 0xD8163841U ^ seed * 0xCB1AB31FU;
    h ^= h >> 13;
    h *= 0x5BD1E995U;
    h ^= h >> 15;
    return h;
}

// Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and stays below
// 1 instead of rounding up to it.
float Unit(std::uint32_t value)
{
    return static_cast<float>(value >> 8) / static_cast<float>(1U << 24);
}

// The slope is 0 at both 0 and 1, so neighbouring cells join without a crease; 0.25 becomes about
// 0.156.
float Smooth(float t)
{
    return t * t * (3.0F - 2.0F * t);
}

// Value noise on a lattice of `cells` x `cells` that wraps, at a point given in cells.
float WrappingNoise(float x, float y, int cells, std::uint32_t seed)
{
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float tx = Smooth(x - static_cast<float>(x0));
    const float ty = Smooth(y - static_cast<float>(y0));
    const auto at = [cells, seed](int cx, int cy)
    {
        const auto wrap = [cells](int c)
        {
            // The remainder can be negative in C++, hence the added cells: with 4 cells, 4 wraps
            // to 0 and -1 to 3.
            return static_cast<std::uint32_t>(((c % cells) + cells) % cells);
        };
        return Unit(Hash(wrap(cx), wrap(cy), seed));
    };
    // Blends along x on the cell's two edges, then between them along y.
    const float bottom = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
    const float top = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
    return bottom + (top - bottom) * ty;
}

void RequireSize(int size)
{
    if (size < 8)
    {
        throw Library::Utils::ArgumentOutOfRangeException("size");
    }
}

} // namespace

std::shared_ptr<Engine::Texture> SceneryTextures::CreateClouds(int size, std::uint32_t seed)
{
    RequireSize(size);
    auto texture = std::make_shared<Engine::Texture>(size, size, Engine::Color{1, 1, 1, 0});
    texture->SetWrap(Engine::TextureWrap::Repeat);
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            float value = 0.0F;
            float weight = 0.5F;
            int cells = CLOUD_BASE_CELLS;
            for (int octave = 0; octave < CLOUD_OCTAVES; ++octave)
            {
                // Converts pixels to cells, so that the texture spans a whole number of them. At
                // size 256 the first octave has 64 pixels to a cell: x = 255 lies at 3.98, between
                // columns 3 and 4, and 4 wraps to 0.
                const float scale = static_cast<float>(cells) / static_cast<float>(size);
                value += weight * WrappingNoise(static_cast<float>(x) * scale, static_cast<float>(y) * scale,
                                                cells, seed + static_cast<std::uint32_t>(octave));
                weight *= 0.5F;
                cells *= 2;
            }
            // The octaves' weights add up to just under 1; the cut leaves about half the sky clear.
            const float cloud = std::clamp((value - 0.45F) / 0.3F, 0.0F, 1.0F);
            // A noise sum of 0.45 or less is clear, 0.6 gives an alpha of 0.5, and 0.75 or more is
            // opaque.
            texture->SetPixel(x, y, {1, 1, 1, Smooth(cloud)});
        }
    }
    return texture;
}

// A count of 0 or less leaves the texture fully transparent.
std::shared_ptr<Engine::Texture> SceneryTextures::CreateStars(int size, int count, std::uint32_t seed)
{
    RequireSize(size);
    auto texture = std::make_shared<Engine::Texture>(size, size, Engine::Color{1, 1, 1, 0});
    texture->SetWrap(Engine::TextureWrap::Repeat);
    for (int i = 0; i < count; ++i)
    {
        const auto star = static_cast<std::uint32_t>(i);
        // The second hash argument, 1 to 5, numbers the star's random draws, so that its place,
        // size and brightness do not depend on each other.
        const float cx = Unit(Hash(star, 1, seed)) * static_cast<float>(size);
        const float cy = Unit(Hash(star, 2, seed)) * static_cast<float>(size);
        // From 0.8 up to just under 2.5 pixels; the product of two draws makes small stars more
        // common than large ones.
        const float radius = 0.8F + 1.7F * Unit(Hash(star, 3, seed)) * Unit(Hash(star, 4, seed));
        const float brightness = 0.35F + 0.65F * Unit(Hash(star, 5, seed));
        const int reach = static_cast<int>(std::ceil(radius));
        for (int dy = -reach; dy <= reach; ++dy)
        {
            for (int dx = -reach; dx <= reach; ++dx)
            {
                const int px = static_cast<int>(std::floor(cx)) + dx;
                const int py = static_cast<int>(std::floor(cy)) + dy;
                const float ox = static_cast<float>(px) + 0.5F - cx;
                const float oy = static_cast<float>(py) + 0.5F - cy;
                // Measured from the pixel's centre: full at the star's centre and 0 from the
                // radius outwards.
                const float falloff = std::clamp(1.0F - std::sqrt(ox * ox + oy * oy) / radius, 0.0F, 1.0F);
                if (falloff <= 0.0F)
                {
                    continue;
                }
                // The reach is at most 3 pixels, so a star's box is at most 7 wide and, at the
                // minimum size of 8, cannot wrap onto itself.
                const int wx = ((px % size) + size) % size;
                const int wy = ((py % size) + size) % size;
                // Where stars overlap the brighter one wins, so a later faint star does not cut a
                // hole in an earlier one.
                const float alpha = std::max(texture->GetPixel(wx, wy).a, brightness * falloff);
                texture->SetPixel(wx, wy, {1, 1, 1, alpha});
            }
        }
    }
    return texture;
}

} // namespace Korvale::Tavrine::Game::Scene::Environment
