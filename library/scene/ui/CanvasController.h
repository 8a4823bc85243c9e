#pragma once

// A screen of the game drawn on its own canvas: initialised once by its owner, then shown and hidden
// by enabling and disabling that canvas. The screens of the game scene derive from it.

#include "engine/scene/Component.h"

namespace Korvale::Engine
{
class Canvas;
}

namespace Korvale::Library::Scene::UI
{

class CanvasController : public Engine::Component
{
public:
    // Finds the canvas on the same object; an invalid-operation failure when there is none.
    void Initialize();
    bool Initialized() const { return initialized; }
    // The canvas draws and takes touches.
    bool IsShown() const;
    virtual void Show();
    virtual void Hide();

protected:
    Engine::Canvas& Surface();

private:
    Engine::Canvas* canvas = nullptr;
    bool initialized = false;
};

} // namespace Korvale::Library::Scene::UI
