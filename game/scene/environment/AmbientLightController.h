#pragma once

// Swings the scene's ambient light between the section's high colour (at the start and end of each
// pulse) and its low colour (in the middle); the background's colours are multiplied by it too.

#include "game/scene/environment/LightPulseController.h"

namespace Korvale::Engine
{
class RenderSettings;
}

namespace Korvale::Tavrine::Game::Scene::Environment
{

class AmbientLightController final : public LightPulseController
{
public:
    // `renderSettings` is required and outlives the controller.
    explicit AmbientLightController(Engine::RenderSettings* renderSettings, bool isPulsing = true);

    bool IsPulsing(const Level::LevelSection& section) const override;
    float GetPulsePeriod(const Level::LevelSection& section) const override;
    void UpdateControlledProperty(float relativePulse, const Level::LevelSection& section) override;
    static Engine::Color ColorAt(float relativePulse, const Level::LevelSection& section);

private:
    void ApplyDefault(const Level::LevelDefinition& level) override;
    void CaptureTransition(float relativePulse, const Level::LevelSection& section) override;
    void ApplyTransition(float ratio) override;

    Engine::RenderSettings* renderSettings;
    Engine::Color lightColorAtMoveStart;
    Engine::Color targetLightColor;
};

} // namespace Korvale::Tavrine::Game::Scene::Environment
