/*
 * Keeps shared materials in a map by resource path and throws when asked for a path it does not
 * hold.
 */
#include "game/scene/environment/EnvironmentMaterials.h"

#include "library/utils/Exceptions.h"

namespace Korvale::Tavrine::Game::Scene::Environment
{

void EnvironmentMaterials::Add(const std::string& resourcePath, std::shared_ptr<Engine::Material> material)
{
    // Adding a path again replaces its material, which references already returned by Find will
    // then show.
    materials[resourcePath] = std::move(material);
}

const std::shared_ptr<Engine::Material>& EnvironmentMaterials::Find(const std::string& resourcePath) const
{
    const auto found = materials.find(resourcePath);
    if (found == materials.end())
    {
        throw Library::Utils::InvalidOperationException("Unable to find material '" + resourcePath + "'.");
    }
    return found->second;
}

const std::shared_ptr<Engine::Material>&
EnvironmentMaterials::FindOr(const std::string& resourcePath,
                             const std::shared_ptr<Engine::Material>& fallback) const
{
    // Only an empty name takes the fallback; an unknown one still throws. The result may refer to
    // the caller's own fallback, which must then outlive it.
    return resourcePath.empty() ? fallback : Find(resourcePath);
}

} // namespace Korvale::Tavrine::Game::Scene::Environment
