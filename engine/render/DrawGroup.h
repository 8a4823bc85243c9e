#pragma once

// A component that draws a whole subtree of its own (the user interface's canvases): the frame's
// draw list hands it over instead of walking the subtree for world drawables. It either covers the
// screen in pixels after every camera, or is drawn by one camera after that camera's world.

#include "engine/scene/Component.h"

#include <vector>

namespace Korvale::Engine
{

class Camera;
class Material;
struct DrawItem;

struct DrawGroupContext
{
    std::vector<DrawItem>& items;
    // The look of graphics that have no material of their own.
    const Material& defaultMaterial;
    // Counts discoveries across the frame.
    unsigned& sequence;
    // The frame becomes pixels on a screen, so graphics draw their pictures for the size they
    // appear at; false for a frame that is never shown.
    bool showsPixels = false;
};

class DrawGroup : public Component
{
public:
    DrawGroup()
        : Component(ComponentKind::DrawGroup)
    {
    }
    // None: drawn over the screen in pixel coordinates (origin bottom left).
    virtual Camera* RenderCamera() const = 0;
    // Groups over the screen draw in increasing order.
    virtual int GroupSortingOrder() const = 0;
    // Appends this frame's items in drawing order.
    virtual void CollectDrawItems(DrawGroupContext& context) = 0;
};

} // namespace Korvale::Engine
