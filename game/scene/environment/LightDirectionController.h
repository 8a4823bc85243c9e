#pragma once

// Turns the scene's light with the section's pulse: a swing out by the section's rotation pulse and
// back (Tick), or one full turn about the view axis per period (Clockwise, CounterClockwise). The
// light's object carries the rotation.

#include "game/scene/environment/LightPulseController.h"

namespace Korvale::Tavrine::Game::Scene::Environment
{

class LightDirectionController final : public LightPulseController
{
public:
    explicit LightDirectionController(bool isPulsing = true);

    bool IsPulsing(const Level::LevelSection& section) const override;
    float GetPulsePeriod(const Level::LevelSection& section) const override;
    void UpdateControlledProperty(float relativePulse, const Level::LevelSection& section) override;
    static Engine::Quaternion RotationAt(float relativePulse, const Level::LevelSection& section);
    Engine::Quaternion LightRotation() const { return lightRotation; }

private:
    void ApplyDefault(const Level::LevelDefinition& level) override;
    void CaptureTransition(float relativePulse, const Level::LevelSection& section) override;
    void ApplyTransition(float ratio) override;
    void SetRotation(Engine::Quaternion rotation);

    Engine::Quaternion lightRotation;
    Engine::Quaternion lightRotationAtMoveStart;
    Engine::Quaternion targetLightRotation;
};

} // namespace Korvale::Tavrine::Game::Scene::Environment
