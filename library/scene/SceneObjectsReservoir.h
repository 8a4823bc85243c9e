#pragma once

// A fixed-capacity pool of scene objects, itself a component of the pool's scene object: every copy
// of the template is created up front, as a child of the pool's object, so that nothing is created
// or destroyed during play. Idle objects are handed out last in, first out. A concrete pool prepares
// each fresh copy in InitializeObject and decides what hand-out and return do to an object.

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneTemplate.h"
#include "library/utils/Exceptions.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace Korvale::Library::Scene
{

template <class T> class SceneObjectsReservoir : public Engine::Component
{
    static_assert(std::is_base_of_v<Engine::Component, T>, "a pool hands out components of its copies");

public:
    static constexpr const char* COMPONENT_MISSING_MESSAGE =
        "Unable to initialize the game objects reservoir - component N/A";
    static constexpr const char* EMPTY_MESSAGE = "Unable to get - game object reservoir is empty.";
    static constexpr const char* CAPACITY_REACHED_MESSAGE =
        "Unable to return game object to reservoir - capacity reached.";

    // Creates `capacity` copies of the template under the pool's object, each found by its component
    // T on the copy's root; a capacity of 0 or less creates nothing. Runs once, when the scene starts.
    virtual void Initialize()
    {
        idleObjects.clear();
        idleObjects.reserve(static_cast<std::size_t>(std::max(capacity, 0)));
        for (int index = 0; index < capacity; ++index)
        {
            Engine::SceneObject& copy = template_.Instantiate(Owner());
            T* component = copy.GetComponent<T>();
            if (component == nullptr)
            {
                throw Utils::InvalidOperationException(COMPONENT_MISSING_MESSAGE);
            }
            idleObjects.push_back(component);
            InitializeObject(index);
        }
    }

    // The idle object added last; never null.
    virtual T* GetObject()
    {
        if (idleObjects.empty())
        {
            throw Utils::InvalidOperationException(EMPTY_MESSAGE);
        }
        T* object = idleObjects.back();
        idleObjects.pop_back();
        return object;
    }

    // Takes `obj` back as an idle object. Nothing checks that it came from this pool or that it is
    // not already idle: the caller hands back only what it got.
    virtual void ReturnObject(T* obj)
    {
        if (obj == nullptr || obj->Owner().IsDestroyed())
        {
            throw Utils::ArgumentNullException("obj");
        }
        if (Count() >= capacity)
        {
            throw Utils::InvalidOperationException(CAPACITY_REACHED_MESSAGE);
        }
        idleObjects.push_back(obj);
    }

    // Calls `action` (T&) on every idle object, in list order; objects handed out are not visited.
    template <class Action> void PerformAction(Action&& action)
    {
        // Indexed, so an action that takes or returns objects cannot invalidate the walk.
        for (std::size_t i = 0; i < idleObjects.size(); ++i)
        {
            action(*idleObjects[i]);
        }
    }

    const Engine::SceneTemplate& Template() const { return template_; }
    int Capacity() const { return capacity; }
    // The number of idle objects.
    int Count() const { return static_cast<int>(idleObjects.size()); }

protected:
    SceneObjectsReservoir(Engine::SceneTemplate templateObject, int poolCapacity)
        : template_(std::move(templateObject))
        , capacity(poolCapacity)
    {
    }

    // Prepares the fresh copy that stands at `index` of IdleObjects().
    virtual void InitializeObject(int index) = 0;

    const std::vector<T*>& IdleObjects() const { return idleObjects; }

private:
    Engine::SceneTemplate template_;
    int capacity;
    std::vector<T*> idleObjects;
};

} // namespace Korvale::Library::Scene
