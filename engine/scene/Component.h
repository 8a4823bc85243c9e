#pragma once

// Base of everything attached to a scene object. Components do not update themselves: the scene's
// controller initialises them and calls their update functions in its written-down order.

namespace Korvale::Engine
{

class SceneObject;

class Component
{
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Owner() const { return *owner; }

protected:
    Component() = default;

private:
    friend class SceneObject;
    SceneObject* owner = nullptr;
};

} // namespace Korvale::Engine
