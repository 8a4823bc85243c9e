#pragma once

// The materials a level may name for its background, planet, gizmos and decorations, by resource
// path. A level naming one that is not here cannot be drawn as it asks: that is a failure of its data.

#include <map>
#include <memory>
#include <string>

namespace Korvale::Engine
{
class Material;
}

namespace Korvale::Tavrine::Game::Scene::Environment
{

class EnvironmentMaterials
{
public:
    void Add(const std::string& resourcePath, std::shared_ptr<Engine::Material> material);
    // The material of that path; an invalid operation "Unable to find material '{path}'." otherwise.
    const std::shared_ptr<Engine::Material>& Find(const std::string& resourcePath) const;
    // The named material, or `fallback` when the name is empty.
    const std::shared_ptr<Engine::Material>& FindOr(const std::string& resourcePath,
                                                    const std::shared_ptr<Engine::Material>& fallback) const;

private:
    std::map<std::string, std::shared_ptr<Engine::Material>, std::less<>> materials;
};

} // namespace Korvale::Tavrine::Game::Scene::Environment
