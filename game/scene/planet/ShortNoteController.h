#pragma once

// The object of a short note: one bar of its own, made once as a child of the note's object.

#include "engine/scene/SceneTemplate.h"
#include "game/scene/planet/CircularNoteController.h"

namespace Korvale::Engine
{
class SceneObject;
}

namespace Korvale::Tavrine::Game::Scene::Planet
{

class ShortNoteController final : public CircularNoteController
{
public:
    // barTemplate builds the bar that the note copies for itself.
    ShortNoteController(float collapseTimeRatio, Engine::SceneTemplate barTemplate);

    void Initialize() override;
    bool IsFirstBarRunning() const override;
    bool IsSuitableForPowerAction() const override;
    void PerformPowerActionStart() override;
    void HandleBarMatched(CircularNoteBarController& matchedNoteBar) override;
    void HandleBarFailed(CircularNoteBarController& failedNoteBar) override;
    void PerformPostCameraUpdate(const Engine::Camera& sceneCamera) override;
    void PerformUpdate(float deltaTime) override;
    void ResolveElapsed() override;
    // Moves the bar's trail under trailParent, once, when the pool is filled.
    void SeparateTrail(Engine::SceneObject& trailParent);

    CircularNoteBarController& Bar() const { return *bar; }

private:
    void SwitchFromIdleToRunningState() override;
    void SwitchFromRunningToMatchedState() override;
    void ResetToIdle() override;
    void PerformStartAction() override;

    Engine::SceneTemplate barTemplate;
    CircularNoteBarController* bar = nullptr;
};

} // namespace Korvale::Tavrine::Game::Scene::Planet
