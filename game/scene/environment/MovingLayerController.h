#pragma once

// One textured layer that covers the whole view and scrolls its texture (clouds, stars): its colour,
// scroll speed and tiling follow the active section, moving to a new section's over most of its pre
// part. A layer whose colour is fully transparent is not drawn.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "game/level/LevelDefinition.h"
#include "library/utils/LinearColorChanger.h"
#include "library/utils/LinearVec2Changer.h"

namespace Korvale::Engine
{
class Camera;
class Drawable;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Scene::Environment
{

class EnvironmentMaterials;

class MovingLayerController final : public Engine::Component
{
public:
    static constexpr float MARGIN = -0.01F;

    // Takes the layer's material (when it names one) and render queue, and its first look at once.
    // The object's drawable is required.
    void Initialize(const Level::LevelDefinition::MovingLayerFullConfig& config,
                    const EnvironmentMaterials& materials);
    // Moves to a section's look over `duration` seconds; the material is written at once.
    void UpdateConfig(const Level::MovingLayerConfig& config, float duration);
    void PerformUpdate(bool isRunning, const Engine::Camera& camera);

    Engine::Color CurrentColor() const { return colorChanger.CurrentColor(); }
    Engine::Vector2 Velocity() const { return velocityChanger.CurrentValue(); }
    Engine::Vector2 Tiling() const { return tilingChanger.CurrentValue(); }
    Engine::Vector2 TextureOffset() const { return textureOffset; }
    bool IsShown() const;

private:
    void WriteMaterialProperties(bool textureChanged, bool colorChanged);

    Level::LevelDefinition::MovingLayerFullConfig initConfig;
    Engine::Drawable* rendererComponent = nullptr;
    Library::Utils::LinearVec2Changer velocityChanger;
    Library::Utils::LinearVec2Changer tilingChanger;
    Library::Utils::LinearColorChanger colorChanger;
    Engine::Vector2 textureOffset;
};

} // namespace Korvale::Tavrine::Game::Scene::Environment
