/*
 * Chooses between the caller's default material and one looked up by path in the scene's named
 * materials.
 */
#include "game/scene/audio/visual/AudioVisualMaterials.h"

#include "game/scene/environment/EnvironmentMaterials.h"
#include "library/utils/Exceptions.h"

namespace Korvale::Tavrine::Game::Scene::Audio::Visual
{

const std::shared_ptr<Engine::Material>&
AudioVisualMaterials::Resolve(const std::string& resourcePath,
                              const std::shared_ptr<Engine::Material>& fallback) const
{
    if (resourcePath.empty())
    {
        // This refers to the caller's own pointer, so a temporary passed as `fallback` would leave
        // the result dangling.
        return fallback;
    }
    if (named == nullptr)
    {
        throw Library::Utils::InvalidOperationException("Unable to find material '" + resourcePath + "'.");
    }
    return named->Find(resourcePath);
}

} // namespace Korvale::Tavrine::Game::Scene::Audio::Visual
