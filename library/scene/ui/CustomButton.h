#pragma once

// A button that can also shrink a little while it is held, so a press shows under the finger even
// where the tint is hard to see.

#include "engine/core/Vector.h"
#include "engine/ui/Button.h"

namespace Korvale::Library::Scene::UI
{

class CustomButton final : public Engine::Button
{
public:
    static constexpr float DEFAULT_PRESSED_SCALE_COEF = 0.92F;

    // Notes the object's scale now as the scale it has when not pressed.
    void Initialize();
    bool ScalePressed() const { return scalePressed; }
    void SetScalePressed(bool value);
    float PressedScaleCoef() const { return pressedScaleCoef; }
    void SetPressedScaleCoef(float value) { pressedScaleCoef = value; }

protected:
    void ApplyState(Engine::ButtonState newState) override;

private:
    bool scalePressed = false;
    float pressedScaleCoef = DEFAULT_PRESSED_SCALE_COEF;
    Engine::Vector3 origScale{1, 1, 1};
    Engine::Vector3 scaledScale{1, 1, 1};
    bool initialized = false;
};

} // namespace Korvale::Library::Scene::UI
