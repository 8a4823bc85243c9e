/*
 * Switches the button between its original and pressed scale as its state changes. Until
 * Initialize has recorded both, state changes leave the scale alone.
 */
#include "library/scene/ui/CustomButton.h"

#include "engine/scene/SceneObject.h"

namespace Korvale::Library::Scene::UI
{

void CustomButton::Initialize()
{
    origScale = Owner().GetTransform().LocalScale();
    // Derived from the original scale, not the current one, so repeated presses do not add up.
    scaledScale = origScale * pressedScaleCoef;
    initialized = true;
}

void CustomButton::SetScalePressed(bool value)
{
    scalePressed = value;
    ApplyState(State());
}

void CustomButton::ApplyState(Engine::ButtonState newState)
{
    Button::ApplyState(newState);
    if (initialized && scalePressed)
    {
        Owner().GetTransform().SetLocalScale(newState == Engine::ButtonState::Pressed ? scaledScale
                                                                                      : origScale);
    }
}

} // namespace Korvale::Library::Scene::UI
