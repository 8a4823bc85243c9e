#pragma once

// Dims the scene's light by the section's intensity pulse in the middle of each pulse and brings it
// back to the section's initial intensity at its ends.

#include "game/scene/environment/LightPulseController.h"

namespace Korvale::Engine
{
class Light;
}

namespace Korvale::Tavrine::Game::Scene::Environment
{

class LightIntensityController final : public LightPulseController
{
public:
    // `controlledLight` is required and outlives the controller.
    explicit LightIntensityController(Engine::Light* controlledLight, bool isPulsing = true);

    bool IsPulsing(const Level::LevelSection& section) const override;
    float GetPulsePeriod(const Level::LevelSection& section) const override;
    void UpdateControlledProperty(float relativePulse, const Level::LevelSection& section) override;
    static float IntensityAt(float relativePulse, const Level::LevelSection& section);

private:
    void ApplyDefault(const Level::LevelDefinition& level) override;
    void CaptureTransition(float relativePulse, const Level::LevelSection& section) override;
    void ApplyTransition(float ratio) override;

    Engine::Light* controlledLight;
    float lightIntensityAtMoveStart = 0.0F;
    float targetLightIntensity = 0.0F;
};

} // namespace Korvale::Tavrine::Game::Scene::Environment
