#pragma once

// Base of everything attached to a scene object. Components do not update themselves: the scene's
// controller initialises them and calls their update functions in its written-down order.

#include <cstdint>

namespace Korvale::Engine
{

class SceneObject;

// The components the frame's draw list looks for, told apart without a type test: each names the
// base class of that kind (Drawable, DrawGroup, Camera, Light, RenderSettings), which sets it.
enum class ComponentKind : std::uint8_t
{
    Other,
    Drawable,
    DrawGroup,
    Camera,
    Light,
    RenderSettings,
};

class Component
{
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Owner() const { return *owner; }
    ComponentKind Kind() const { return kind; }
    // True for a component whose state advances once per drawn frame (particles, trails); fixed for
    // its life, so that its objects count it and a frame finds every one without walking the rest.
    virtual bool HasEffects() const { return false; }

protected:
    Component() = default;
    explicit Component(ComponentKind componentKind)
        : kind(componentKind)
    {
    }

private:
    friend class SceneObject;
    SceneObject* owner = nullptr;
    ComponentKind kind = ComponentKind::Other;
};

} // namespace Korvale::Engine
