#pragma once

// Scene-wide render values, on any one object of the scene: the ambient light colour that every
// "Lit" material receives besides the directional light.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"

namespace Korvale::Engine
{

class RenderSettings final : public Component
{
public:
    // Used when a scene has no RenderSettings.
    static constexpr Color DEFAULT_AMBIENT{0.2F, 0.2F, 0.2F, 1.0F};

    RenderSettings()
        : Component(ComponentKind::RenderSettings)
    {
    }

    Color AmbientColor() const { return ambient; }
    void SetAmbientColor(Color value) { ambient = value; }

private:
    Color ambient = DEFAULT_AMBIENT;
};

} // namespace Korvale::Engine
