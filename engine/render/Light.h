#pragma once

// The scene's directional light: it shines along its object's forward axis (+Z) with a colour and
// an intensity. The first shown light of the scene lights the "Lit" materials.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"

namespace Korvale::Engine
{

class Light final : public Component
{
public:
    Light()
        : Component(ComponentKind::Light)
    {
    }
    Color LightColor() const { return color; }
    void SetColor(Color value) { color = value; }
    float Intensity() const { return intensity; }
    void SetIntensity(float value) { intensity = value; }
    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value) { enabled = value; }

private:
    Color color{1, 1, 1, 1};
    float intensity = 1.0F;
    bool enabled = true;
};

} // namespace Korvale::Engine
