#pragma once

// Swings the colour of the scene's light between the section's high colour (at the start and end of
// each pulse) and its low colour (in the middle).

#include "game/scene/environment/LightPulseController.h"

namespace Korvale::Engine
{
class Light;
}

namespace Korvale::Tavrine::Game::Scene::Environment
{

class LightColorController final : public LightPulseController
{
public:
    // `controlledLight` is required and outlives the controller.
    explicit LightColorController(Engine::Light* controlledLight, bool isPulsing = true);

    bool IsPulsing(const Level::LevelSection& section) const override;
    float GetPulsePeriod(const Level::LevelSection& section) const override;
    void UpdateControlledProperty(float relativePulse, const Level::LevelSection& section) override;
    static Engine::Color ColorAt(float relativePulse, const Level::LevelSection& section);

private:
    void ApplyDefault(const Level::LevelDefinition& level) override;
    void CaptureTransition(float relativePulse, const Level::LevelSection& section) override;
    void ApplyTransition(float ratio) override;

    Engine::Light* controlledLight;
    Engine::Color lightColorAtMoveStart;
    Engine::Color targetLightColor;
};

} // namespace Korvale::Tavrine::Game::Scene::Environment
