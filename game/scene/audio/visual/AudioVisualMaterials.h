#pragma once

// The materials the visualizers draw with: the game's own, unless a level names one of those the
// scene offers.

#include <memory>
#include <string>

namespace Korvale::Engine
{
class Material;
}

namespace Korvale::Tavrine::Game::Scene::Environment
{
class EnvironmentMaterials;
}

namespace Korvale::Tavrine::Game::Scene::Audio::Visual
{

struct AudioVisualMaterials
{
    // Draws a colour ("_Color") times the vertex colours.
    std::shared_ptr<Engine::Material> part;
    // Draws a blend from "_Color" at a strip's start to "_Color2" at its end, times the vertex colours.
    std::shared_ptr<Engine::Material> gradientPart;
    // The materials a level may name; none when levels may name none.
    const Environment::EnvironmentMaterials* named = nullptr;

    // The material of that path, `fallback` when the path is empty; an unknown path is an invalid
    // operation.
    const std::shared_ptr<Engine::Material>& Resolve(const std::string& resourcePath,
                                                     const std::shared_ptr<Engine::Material>& fallback) const;
};

} // namespace Korvale::Tavrine::Game::Scene::Audio::Visual
