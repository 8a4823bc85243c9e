#pragma once

// The halo drawn slightly towards the camera over a note bar while a note without power approaches.

#include "engine/scene/Component.h"
#include "game/level/LevelSection.h"
#include "game/scene/planet/CircularNoteBarController.h"

namespace Korvale::Engine
{
class Camera;
class MeshRenderer;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Scene::Planet
{

class NoteBarGlowController final : public Engine::Component
{
public:
    using BarState = CircularNoteBarController::State;

    void Initialize(CircularNoteBarController* noteBarController);
    // Shown for a note without power when the side's glow colour is visible at all.
    void ResolveActivation(const Level::LevelSection::SideAppearanceConfig* apperanceConfig, bool hasPower);
    void UpdateAppearance(BarState state, float relativeProgress, bool collapsing, float collapseState);
    void UpdateTransform(const Engine::Camera& sceneCamera, BarState state, float zRotDeg);
    void Hide();
    bool Active() const;

private:
    CircularNoteBarController* noteBarController = nullptr;
    const Level::LevelSection::SideAppearanceConfig* apperanceConfig = nullptr;
    Engine::MeshRenderer* drawable = nullptr;
};

} // namespace Korvale::Tavrine::Game::Scene::Planet
