/*
 * Owns a scene's root objects, passes frame updates to the updater when one is set, and sweeps
 * destroyed objects out of the tree only when a removal was scheduled.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

namespace Korvale::Engine
{

Scene::Scene(std::string sceneName, EngineContext& engineContext)
    : name(std::move(sceneName))
    , context(engineContext)
{
}

Scene::~Scene()
{
    frameUpdater = nullptr;
    while (!roots.empty())
    {
        roots.pop_back();
    }
}

SceneObject& Scene::CreateObject(std::string objectName)
{
    roots.push_back(std::make_unique<SceneObject>(*this, std::move(objectName), nullptr));
    return *roots.back();
}

void Scene::PerformFrameUpdate()
{
    if (frameUpdater != nullptr)
    {
        frameUpdater->PerformFrameUpdate();
    }
}

void Scene::RemoveDestroyedObjects()
{
    if (!removalPending)
    {
        return;
    }
    // Cleared before the sweep, so a Destroy called from a destructor during it schedules another.
    removalPending = false;
    std::erase_if(roots, [](const auto& root) { return root->IsDestroyed(); });
    for (auto& root : roots)
    {
        root->RemoveDestroyedChildren();
    }
}

} // namespace Korvale::Engine
