#include "engine/scene/SceneObject.h"

#include "engine/core/TaskScheduler.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace Korvale::Engine
{

SceneObject::SceneObject(Scene& owningScene, std::string objectName, SceneObject* parentObject)
    : scene(&owningScene)
    , parent(parentObject)
    , name(std::move(objectName))
{
    transform.parent = parent != nullptr ? &parent->transform : nullptr;
}

SceneObject::~SceneObject()
{
    // Children and components go first, while this object still stands.
    children.clear();
    scene->Scheduler().CancelOwnedBy(this);
    while (!components.empty())
    {
        components.pop_back();
    }
}

SceneObject& SceneObject::CreateChild(std::string childName)
{
    children.push_back(std::make_unique<SceneObject>(*scene, std::move(childName), this));
    return *children.back();
}

SceneObject* SceneObject::FindChild(const std::string& childName) const
{
    for (const auto& child : children)
    {
        if (child->name == childName)
        {
            return child.get();
        }
    }
    return nullptr;
}

bool SceneObject::IsActiveInHierarchy() const
{
    for (const SceneObject* object = this; object != nullptr; object = object->parent)
    {
        if (!object->activeSelf)
        {
            return false;
        }
    }
    return true;
}

void SceneObject::Destroy()
{
    if (destroyed)
    {
        return;
    }
    MarkDestroyed();
    scene->ScheduleRemoval();
}

void SceneObject::MarkDestroyed()
{
    destroyed = true;
    scene->Scheduler().CancelOwnedBy(this);
    for (auto& child : children)
    {
        child->MarkDestroyed();
    }
}

void SceneObject::RemoveDestroyedChildren()
{
    std::erase_if(children, [](const auto& child) { return child->destroyed; });
    for (auto& child : children)
    {
        child->RemoveDestroyedChildren();
    }
}

void SceneObject::StartTask(Task task)
{
    if (!destroyed)
    {
        scene->Scheduler().Start(std::move(task), this);
    }
}

void SceneObject::Attach(std::unique_ptr<Component> component)
{
    component->owner = this;
    components.push_back(std::move(component));
}

} // namespace Korvale::Engine
