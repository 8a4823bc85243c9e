#pragma once

// One open scene: its root objects, and the controller that runs its frame update. Built by the scene
// builder registered under its name.

#include "engine/core/EngineContext.h"
#include "engine/scene/SceneObject.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvale::Engine
{

// The scene's controller: called once per frame, it updates the scene's parts in its fixed order.
class IFrameUpdater
{
public:
    virtual ~IFrameUpdater() = default;
    virtual void PerformFrameUpdate() = 0;
};

class Scene
{
public:
    Scene(std::string name, EngineContext& context);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    EngineContext& Context() const { return context; }
    TaskScheduler& Scheduler() const { return context.tasks; }

    SceneObject& CreateObject(std::string objectName);
    std::size_t RootCount() const { return roots.size(); }
    SceneObject& Root(std::size_t index) const { return *roots[index]; }
    template <class T> T* FindComponent(bool includeHidden = false) const
    {
        for (const auto& root : roots)
        {
            if (T* found = root->GetComponentInChildren<T>(includeHidden))
            {
                return found;
            }
        }
        return nullptr;
    }

    // The updater is a component of this scene; it is called by the frame after the tasks.
    void SetFrameUpdater(IFrameUpdater* updater) { frameUpdater = updater; }
    void PerformFrameUpdate();

    // Called by the frame at its end: objects destroyed during the frame are removed now.
    void ScheduleRemoval() { removalPending = true; }
    void RemoveDestroyedObjects();

private:
    std::string name;
    EngineContext& context;
    std::vector<std::unique_ptr<SceneObject>> roots;
    IFrameUpdater* frameUpdater = nullptr;
    bool removalPending = false;
};

} // namespace Korvale::Engine
