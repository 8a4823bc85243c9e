#pragma once

// A decoration behind the planet that belongs to one section: it appears while the section's pre
// part plays, moves with the section's music and fades out after the next section change. Its
// pieces take the decoration's colours and materials in turn.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "game/level/LevelSection.h"

#include <memory>

namespace Korvale::Engine
{
class Camera;
class Material;
class RenderSettings;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Scene::Planet
{
class PlanetController;
}

namespace Korvale::Tavrine::Game::Scene::Pulse
{
class SceneryClock;
}

namespace Korvale::Tavrine::Game::Scene::Environment
{

class EnvironmentMaterials;

class BackDecorBase : public Engine::Component
{
public:
    // What every decoration draws with.
    struct Resources
    {
        const EnvironmentMaterials* materials = nullptr;
        // For a decoration that names no material.
        std::shared_ptr<Engine::Material> defaultMaterial;
        const Engine::RenderSettings* renderSettings = nullptr;
        // Keeps the decorations moving past the level's end; none stops them there.
        const Pulse::SceneryClock* sceneryClock = nullptr;
    };

    // Argument-null failures naming sceneCamera, planetController and config; a negative section is
    // argument-out-of-range naming "levelSectionIndex". Then builds the pieces, hidden, and fades
    // them in after `appearanceDelay` over `appearanceDuration` seconds of game time.
    void Initialize(Engine::Camera* sceneCamera, Planet::PlanetController* planetController,
                    int referenceSectionIndex, const Level::LevelSection::BackDecorationConfig* config,
                    const Resources& resources, float appearanceDelay, float appearanceDuration);

    virtual void PerformUpdate(bool isRunning) = 0;
    // True once the decoration has faded out and destroyed its scene object.
    virtual bool PerformDisappearingUpdate(bool isRunning) = 0;
    virtual void StartRemovalFromScene(float timeToRemove) = 0;

    Engine::Color GetColor(int index) const;
    // The default material when the decoration names none.
    const std::shared_ptr<Engine::Material>& GetMaterial(int index) const;
    // The world length of the view's diagonal at the depth of (0, 0, worldZ).
    float CalculateWorldVisibleDiagonal(float worldZ) const;
    int ReferenceSectionIndex() const { return referenceSectionIndex; }

protected:
    virtual void Build(float appearanceDelay, float appearanceDuration) = 0;
    float DeltaTime() const;

    const Level::LevelSection::BackDecorationConfig* config = nullptr;
    Engine::Camera* sceneCamera = nullptr;
    Planet::PlanetController* planetController = nullptr;
    Resources resources;
    int referenceSectionIndex = 0;
    float preDuration = 0.0F;
};

} // namespace Korvale::Tavrine::Game::Scene::Environment
