#pragma once

// The picture of the tutorial's hand: a hand seen from its back with the index finger stretched up
// to touch, drawn once from rounded shapes, white with a dark outline so that the level's colour
// tints it and it stands out over any background. Its fingertip is at FINGERTIP of the picture.

#include "engine/core/Vector.h"

#include <memory>

namespace Korvale::Engine
{
class Texture;
}

namespace Korvale::Tavrine::Game::Scene::Tutorial
{

class TutorialHandImage
{
public:
    // The fingertip as a fraction of the picture's width and height, from its bottom left.
    static constexpr Engine::Vector2 FINGERTIP{0.40F, 0.97F};

    TutorialHandImage() = delete;

    static std::shared_ptr<Engine::Texture> Create(int size);
    // The signed distance, in fractions of the picture, from a point to the hand's edge (negative
    // inside).
    static float Distance(Engine::Vector2 point);
};

} // namespace Korvale::Tavrine::Game::Scene::Tutorial
