#pragma once

// A node of a scene: a transform, components, child objects, a shown/hidden flag and the tasks it
// owns. Its scene owns it; destroying it is deferred to the end of the frame, so pointers held during
// the frame stay valid and can ask IsDestroyed().

#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Korvale::Engine
{

class Scene;

class SceneObject
{
public:
    SceneObject(Scene& scene, std::string name, SceneObject* parent);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return name; }
    Scene& OwningScene() const { return *scene; }
    SceneObject* Parent() const { return parent; }
    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }

    SceneObject& CreateChild(std::string childName);
    std::size_t ChildCount() const { return children.size(); }
    SceneObject& Child(std::size_t index) const { return *children[index]; }
    SceneObject* FindChild(const std::string& childName) const;
    // Moves this object, with its children, under `newParent` of the same scene, keeping its local
    // transform; it goes after the new parent's other children. A root object, the object itself or one
    // of its descendants as the new parent, or an object of another scene is std::invalid_argument.
    void SetParent(SceneObject& newParent);
    // Room for this many children, so that moving pooled objects under this one during play
    // allocates nothing.
    void ReserveChildren(std::size_t count) { children.reserve(count); }

    template <class T, class... Args> T& AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    template <class T> T* GetComponent() const
    {
        for (const auto& component : components)
        {
            if (auto* found = dynamic_cast<T*>(component.get()))
            {
                return found;
            }
        }
        return nullptr;
    }
    // This object first, then its children depth first; hidden objects only when asked.
    template <class T> T* GetComponentInChildren(bool includeHidden = false) const
    {
        if (!includeHidden && !IsActiveInHierarchy())
        {
            return nullptr;
        }
        if (T* found = GetComponent<T>())
        {
            return found;
        }
        for (const auto& child : children)
        {
            if (T* found = child->GetComponentInChildren<T>(includeHidden))
            {
                return found;
            }
        }
        return nullptr;
    }

    // The first component of that kind, of the kind's base class; none when the object has none.
    Component* FirstOfKind(ComponentKind kind) const
    {
        if ((componentKinds & KindBit(kind)) == 0)
        {
            return nullptr;
        }
        for (const auto& component : components)
        {
            if (component->Kind() == kind)
            {
                return component.get();
            }
        }
        return nullptr;
    }

    // Show or hide the object; a hidden object hides its children too.
    void SetActive(bool active) { activeSelf = active; }
    bool IsActiveSelf() const { return activeSelf; }
    bool IsActiveInHierarchy() const;
    // Components with effects on this object and its descendants.
    std::size_t EffectsInSubtree() const { return effectsInSubtree; }

    // Ends the object's tasks at once and removes it with its children at the end of the frame.
    void Destroy();
    bool IsDestroyed() const { return destroyed; }

    // Runs the task at once until its first wait; it ends when this object is destroyed.
    void StartTask(Task task);

private:
    friend class Scene;
    static constexpr std::uint8_t KindBit(ComponentKind kind)
    {
        return static_cast<std::uint8_t>(1U << static_cast<unsigned>(kind));
    }
    void Attach(std::unique_ptr<Component> component);
    void MarkDestroyed();
    void RemoveDestroyedChildren();
    // Adds `count` (which may wrap round to take away) to this object's and its ancestors' counts.
    void CountEffects(std::size_t count);

    Scene* scene;
    SceneObject* parent;
    std::string name;
    Transform transform;
    bool activeSelf = true;
    bool destroyed = false;
    // One bit per kind of the components attached, so most objects are passed over at once.
    std::uint8_t componentKinds = 0;
    std::size_t effectsInSubtree = 0;
    std::vector<std::unique_ptr<Component>> components;
    std::vector<std::unique_ptr<SceneObject>> children;
};

} // namespace Korvale::Engine
