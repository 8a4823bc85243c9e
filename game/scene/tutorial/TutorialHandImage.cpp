/*
 * Draws the hand from signed distances: Distance merges capsules and rounded boxes into one shape,
 * and Create samples it at the centre of each pixel. The distance gives both the soft outer edge,
 * kept in alpha, and the dark outline, kept in the colour. Lengths are fractions of the picture,
 * so the shape is the same at any size and only the blending width follows the pixel.
 */
#include "game/scene/tutorial/TutorialHandImage.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace Korvale::Tavrine::Game::Scene::Tutorial
{
namespace
{

using Engine::Vector2;

// At 256 pixels this makes an outline of about 9 pixels.
constexpr float OUTLINE = 0.035F;
constexpr Engine::Color OUTLINE_COLOR{0.12F, 0.10F, 0.14F, 1.0F};

float Capsule(Vector2 p, Vector2 a, Vector2 b, float radius)
{
    const float abx = b.x - a.x;
    const float aby = b.y - a.y;
    // The clamp keeps the nearest point on the segment, which rounds the ends; the lower bound of
    // the divisor avoids a division by zero when a and b coincide.
    const float t = std::clamp(
        ((p.x - a.x) * abx + (p.y - a.y) * aby) / std::max(abx * abx + aby * aby, 1e-6F), 0.0F, 1.0F);
    const float dx = p.x - (a.x + t * abx);
    const float dy = p.y - (a.y + t * aby);
    return std::sqrt(dx * dx + dy * dy) - radius;
}

float RoundedBox(Vector2 p, Vector2 centre, Vector2 halfSize, float radius)
{
    const float qx = std::abs(p.x - centre.x) - halfSize.x + radius;
    const float qy = std::abs(p.y - centre.y) - halfSize.y + radius;
    const float outside = std::hypot(std::max(qx, 0.0F), std::max(qy, 0.0F));
    // Outside the inner box the first term counts, inside it the second. At the palm's centre qx
    // is -0.12 and qy is -0.08, so the result is -0.08 - 0.09 = -0.17, the distance to the top or
    // bottom edge.
    return outside + std::min(std::max(qx, qy), 0.0F) - radius;
}

// Joins two shapes with a small fillet, so the fingers grow out of the palm.
float SmoothUnion(float a, float b, float k)
{
    // Once a and b differ by k or more, this is the plain minimum. Where they are equal, h is 0.5
    // and the result drops by k / 4, so 0.04 adds a fillet of 0.01.
    const float h = std::clamp(0.5F + 0.5F * (b - a) / k, 0.0F, 1.0F);
    return b + (a - b) * h - k * h * (1.0F - h);
}

} // namespace

float TutorialHandImage::Distance(Vector2 p)
{
    // The upper end plus the radius, 0.90 + 0.07, gives the 0.97 of FINGERTIP; change them
    // together.
    const float index = Capsule(p, {0.40F, 0.52F}, {0.40F, 0.90F}, 0.07F);
    const float middle = Capsule(p, {0.53F, 0.47F}, {0.54F, 0.58F}, 0.068F);
    const float ring = Capsule(p, {0.65F, 0.45F}, {0.66F, 0.54F}, 0.064F);
    const float little = Capsule(p, {0.76F, 0.41F}, {0.77F, 0.48F}, 0.056F);
    const float thumb = Capsule(p, {0.36F, 0.24F}, {0.22F, 0.44F}, 0.065F);
    const float palm = RoundedBox(p, {0.57F, 0.31F}, {0.21F, 0.17F}, 0.09F);
    const float cuff = RoundedBox(p, {0.58F, 0.08F}, {0.17F, 0.08F}, 0.03F);
    float hand = SmoothUnion(palm, index, 0.04F);
    hand = SmoothUnion(hand, thumb, 0.04F);
    for (const float finger : {middle, ring, little})
    {
        // A plain minimum adds no fillet, so the curled fingers keep their own outlines.
        hand = std::min(hand, finger);
    }
    return SmoothUnion(hand, cuff, 0.02F);
}

std::shared_ptr<Engine::Texture> TutorialHandImage::Create(int size)
{
    auto texture = std::make_shared<Engine::Texture>(size, size, Engine::Color{1, 1, 1, 0});
    const float pixel = 1.0F / static_cast<float>(size);
    // The edges of the curled fingers show as creases inside the hand.
    const auto crease = [](Vector2 p)
    {
        // These capsules repeat the ones in Distance and must stay equal to them, or the creases
        // leave the fingers' edges.
        const float middle = Capsule(p, {0.53F, 0.47F}, {0.54F, 0.58F}, 0.068F);
        const float ring = Capsule(p, {0.65F, 0.45F}, {0.66F, 0.54F}, 0.064F);
        const float little = Capsule(p, {0.76F, 0.41F}, {0.77F, 0.48F}, 0.056F);
        return std::min({std::abs(middle), std::abs(ring), std::abs(little)});
    };
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            const Vector2 p{(static_cast<float>(x) + 0.5F) * pixel, (static_cast<float>(y) + 0.5F) * pixel};
            const float d = Distance(p);
            // An edge through the pixel's centre gives 0.5; half a pixel further in gives 1, half
            // a pixel further out gives 0.
            const float coverage = std::clamp(0.5F - d / pixel, 0.0F, 1.0F);
            if (coverage <= 0.0F)
            {
                continue;
            }
            // White inside, dark within OUTLINE of the edge and along the creases, smoothly blended.
            const float edge = std::clamp((-d - OUTLINE) / pixel + 0.5F, 0.0F, 1.0F);
            const float creaseLine = std::clamp((crease(p) - OUTLINE * 0.35F) / pixel + 0.5F, 0.0F, 1.0F);
            // Below 0.40 only the outline counts, which keeps the round lower ends of the ring and
            // little fingers from being drawn across the palm.
            const float white = p.y > 0.40F ? std::min(edge, creaseLine) : edge;
            const float dark = 1.0F - white;
            texture->SetPixel(x, y,
                              {white + dark * OUTLINE_COLOR.r, white + dark * OUTLINE_COLOR.g,
                               white + dark * OUTLINE_COLOR.b, coverage});
        }
    }
    return texture;
}

} // namespace Korvale::Tavrine::Game::Scene::Tutorial
