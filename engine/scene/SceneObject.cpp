/*
 * Keeps the object tree consistent while objects are created, moved and destroyed. Destroy marks
 * the whole subtree and cancels its tasks at once, but the objects are freed later, in the scene's
 * removal sweep. Each object also carries the number of effect components in its subtree, so
 * attaching, moving and removing must all pass the change up the ancestors through CountEffects.
 */
#include "engine/scene/SceneObject.h"

#include "engine/core/TaskScheduler.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <stdexcept>

namespace Korvale::Engine
{

SceneObject::SceneObject(Scene& owningScene, std::string objectName, SceneObject* parentObject)
    : scene(&owningScene)
    , parent(parentObject)
    , name(std::move(objectName))
    , transform(*this)
{
    transform.parent = parent != nullptr ? &parent->transform : nullptr;
}

SceneObject::~SceneObject()
{
    // Children and components go first, while this object still stands.
    children.clear();
    // Tasks end before the components go, so none can resume and touch a component already freed.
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

void SceneObject::SetParent(SceneObject& newParent)
{
    if (parent == nullptr)
    {
        throw std::invalid_argument("A root object cannot be moved under another object.");
    }
    if (newParent.scene != scene)
    {
        throw std::invalid_argument("An object cannot be moved into another scene.");
    }
    for (const SceneObject* ancestor = &newParent; ancestor != nullptr; ancestor = ancestor->parent)
    {
        if (ancestor == this)
        {
            throw std::invalid_argument("An object cannot be moved under itself or its descendants.");
        }
    }
    if (&newParent == parent)
    {
        return;
    }
    auto& siblings = parent->children;
    const auto found = std::find_if(siblings.begin(), siblings.end(),
                                    [this](const auto& child) { return child.get() == this; });
    // Ownership is taken out first; erasing the entry while it still held the pointer would delete
    // this object in the middle of the move.
    std::unique_ptr<SceneObject> self = std::move(*found);
    siblings.erase(found);
    newParent.children.push_back(std::move(self));
    // Unsigned wrap subtracts: with 2 effects here and 5 in the old parent, adding 0 - 2 leaves 3.
    // Ancestors shared by both parents lose the count and get it back.
    parent->CountEffects(0 - effectsInSubtree);
    newParent.CountEffects(effectsInSubtree);
    parent = &newParent;
    transform.parent = &newParent.transform;
    transform.MarkMoved();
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
    std::erase_if(children,
                  [this](const auto& child)
                  {
                      if (child->destroyed)
                      {
                          // Done while the child still exists, and its count covers its whole
                          // subtree, so deeper objects need no subtraction of their own.
                          CountEffects(0 - child->effectsInSubtree);
                      }
                      return child->destroyed;
                  });
    for (auto& child : children)
    {
        child->RemoveDestroyedChildren();
    }
}

void SceneObject::StartTask(Task task)
{
    // A task for a destroyed object is dropped without running, since MarkDestroyed has already
    // done its cancelling.
    if (!destroyed)
    {
        scene->Scheduler().Start(std::move(task), this);
    }
}

void SceneObject::Attach(std::unique_ptr<Component> component)
{
    component->owner = this;
    componentKinds |= KindBit(component->Kind());
    // Read before the move, which leaves component null.
    const bool effects = component->HasEffects();
    components.push_back(std::move(component));
    if (effects)
    {
        CountEffects(1);
    }
}

void SceneObject::CountEffects(std::size_t count)
{
    for (SceneObject* object = this; object != nullptr; object = object->parent)
    {
        object->effectsInSubtree += count;
    }
}

} // namespace Korvale::Engine
