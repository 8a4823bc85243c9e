#include "library/scene/ui/CanvasController.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "library/utils/Exceptions.h"

namespace Korvale::Library::Scene::UI
{

void CanvasController::Initialize()
{
    Surface();
    initialized = true;
}

bool CanvasController::IsShown() const
{
    const Engine::Canvas* found = canvas != nullptr ? canvas : Owner().GetComponent<Engine::Canvas>();
    return found != nullptr && found->IsEnabled();
}

void CanvasController::Show()
{
    Surface().SetEnabled(true);
}

void CanvasController::Hide()
{
    Surface().SetEnabled(false);
}

Engine::Canvas& CanvasController::Surface()
{
    // Looked up on first use as well, so a screen that failed before its initialisation can still be
    // hidden by the game's state changes.
    if (canvas == nullptr)
    {
        canvas = Owner().GetComponent<Engine::Canvas>();
        if (canvas == nullptr)
        {
            throw Library::Utils::InvalidOperationException("Unable to find the canvas of " + Owner().Name() +
                                                            ".");
        }
    }
    return *canvas;
}

} // namespace Korvale::Library::Scene::UI
