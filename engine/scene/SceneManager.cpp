/*
 * Switches between registered scenes by holding at most one load request and acting on it at the
 * end of the frame. LoadSceneAsync only records the request; ApplyPendingChanges first removes
 * destroyed objects, then closes the open scene, builds the next one and marks the request done.
 * The persistent scene is created with the manager and outlives every switch.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/FrameClock.h"
#include "engine/core/LogSink.h"

#include <optional>
#include <stdexcept>

namespace Korvale::Engine
{

SceneManager::SceneManager(EngineContext& engineContext, FrameClock& frameClock)
    : context(engineContext)
    , clock(frameClock)
    , persistent(std::make_unique<Scene>("Persistent", engineContext))
    , persistentObject(&persistent->CreateObject("Persistent"))
{
}

SceneManager::~SceneManager()
{
    CloseActiveScene();
    persistent.reset();
}

void SceneManager::RegisterScene(const std::string& name, SceneBuilder builder)
{
    builders[name] = std::move(builder);
}

bool SceneManager::HasScene(const std::string& name) const
{
    return builders.contains(name);
}

std::shared_ptr<const SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name)
{
    if (!HasScene(name))
    {
        throw std::invalid_argument("There is no scene named '" + name + "'.");
    }
    if (pending)
    {
        // The replaced request ends as done but not succeeded, so whoever waits on it does not
        // wait for ever.
        pending->done = true;
    }
    pending = std::make_shared<SceneLoadOperation>(name);
    return pending;
}

void SceneManager::SetBuildFailureHandler(BuildFailureHandler handler)
{
    buildFailureHandler = std::move(handler);
}

void SceneManager::PerformFrameUpdate()
{
    persistent->PerformFrameUpdate();
    if (active)
    {
        active->PerformFrameUpdate();
    }
}

void SceneManager::ApplyPendingChanges()
{
    persistent->RemoveDestroyedObjects();
    if (active)
    {
        active->RemoveDestroyedObjects();
    }
    while (pending)
    {
        // Moving the request out leaves pending null, so after a failed build the loop repeats
        // only if the builder or the failure handler asked for another scene.
        const std::shared_ptr<SceneLoadOperation> request = std::move(pending);
        CloseActiveScene();
        active = std::make_unique<Scene>(request->sceneName, context);
        ++sceneChanges;
        clock.MarkSceneLoaded();
        std::optional<std::string> failureMessage;
        try
        {
            builders.at(request->sceneName)(*active);
            request->succeeded = true;
        }
        catch (const std::exception& failure)
        {
            failureMessage = failure.what();
            context.log.Write(LogLevel::Error,
                              "Unable to build the scene '" + request->sceneName + "': " + *failureMessage);
            CloseActiveScene();
        }
        request->done = true;
        // A scene that a built scene requests waits for the next frame as every request does.
        if (!failureMessage || !buildFailureHandler)
        {
            return;
        }
        buildFailureHandler(request->sceneName, *failureMessage);
    }
}

void SceneManager::CloseActiveScene()
{
    if (active)
    {
        // Replacing an open scene adds two to the count, one here and one on opening; a failed
        // build adds a third.
        ++sceneChanges;
    }
    active.reset();
}

} // namespace Korvale::Engine
