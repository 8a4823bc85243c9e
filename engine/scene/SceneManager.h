#pragma once

// The named scene builders, the open scene and the one object that survives scene changes.
// Loading a scene is asynchronous: the request is taken during a frame and the open scene is replaced
// after that frame has been presented, so no frame ever sees half of two scenes. A builder that fails
// leaves no scene open and is reported to the manager's owner, who decides what to show instead.

#include "engine/core/AsyncOperation.h"
#include "engine/scene/Scene.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Korvale::Engine
{

class FrameClock;

class SceneLoadOperation final : public IAsyncOperation
{
public:
    explicit SceneLoadOperation(std::string name)
        : sceneName(std::move(name))
    {
    }
    bool IsDone() const override { return done; }
    float Progress() const override { return done ? 1.0F : 0.0F; }
    const std::string& SceneName() const { return sceneName; }
    // False when the builder failed or a later request replaced this one.
    bool Succeeded() const { return succeeded; }

private:
    friend class SceneManager;
    std::string sceneName;
    bool done = false;
    bool succeeded = false;
};

class SceneManager
{
public:
    using SceneBuilder = std::function<void(Scene& scene)>;
    // The scene whose builder failed and the failure's message.
    using BuildFailureHandler = std::function<void(const std::string& sceneName, const std::string& message)>;

    SceneManager(EngineContext& context, FrameClock& clock);
    ~SceneManager();

    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    // An unknown name is a programming error (std::invalid_argument). A later request made before the
    // switch replaces an earlier one.
    std::shared_ptr<const SceneLoadOperation> LoadSceneAsync(const std::string& name);
    // Called once a failed build has been logged and its half-built scene closed; a scene it requests
    // opens in the same step, so no frame runs without one. A handler that requests a scene for every
    // failure must not fail with that scene itself.
    void SetBuildFailureHandler(BuildFailureHandler handler);

    Scene* ActiveScene() const { return active.get(); }
    // Counts the scenes opened and closed: it changes whenever the open scene does, even when a new
    // scene takes the place in memory of the one before, so a caller can keep what it found in a scene.
    std::uint64_t SceneChanges() const { return sceneChanges; }
    SceneObject& PersistentObject() const { return *persistentObject; }
    Scene& PersistentScene() const { return *persistent; }

    // The frame's scene update: the persistent scene's controller, then the open scene's.
    void PerformFrameUpdate();
    // The frame's last step: removes destroyed objects and switches scenes when one was requested.
    void ApplyPendingChanges();
    // Closes the open scene now (shutdown).
    void CloseActiveScene();

private:
    EngineContext& context;
    FrameClock& clock;
    std::map<std::string, SceneBuilder, std::less<>> builders;
    BuildFailureHandler buildFailureHandler;
    std::unique_ptr<Scene> persistent;
    SceneObject* persistentObject;
    std::unique_ptr<Scene> active;
    std::uint64_t sceneChanges = 0;
    std::shared_ptr<SceneLoadOperation> pending;
};

} // namespace Korvale::Engine
