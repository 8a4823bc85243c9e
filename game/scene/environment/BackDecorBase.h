#pragma once

// A decoration behind the planet that belongs to one section: it appears while the section's pre
// part plays, moves with the section's music and fades out after the next section change. Its
// pieces take the decoration's colours and materials in turn. Decorations are pooled: one made when
// the level starts is dressed from a section's settings, and again for a later section once it has
// faded out.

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

    // Argument-null failures naming sceneCamera, planetController, materials and renderSettings.
    // A decoration is made once, when the level starts, and dressed for each section that uses it.
    void Initialize(Engine::Camera* sceneCamera, Planet::PlanetController* planetController,
                    const Resources& resources);

    virtual void PerformUpdate(bool isRunning) = 0;
    // True once the decoration has faded out; its scene object then waits to be dressed again.
    virtual bool PerformDisappearingUpdate(bool isRunning) = 0;
    virtual void StartRemovalFromScene(float timeToRemove) = 0;

    Engine::Color GetColor(int index) const;
    // The default material when the decoration names none.
    const std::shared_ptr<Engine::Material>& GetMaterial(int index) const;
    // The world length of the view's diagonal at the depth of (0, 0, worldZ).
    float CalculateWorldVisibleDiagonal(float worldZ) const;
    int ReferenceSectionIndex() const { return referenceSectionIndex; }

protected:
    // Argument-null failure naming config; a negative section is argument-out-of-range naming
    // "levelSectionIndex". Then the section's pre part is known to the decoration.
    void BeginDressing(int referenceSectionIndex, const Level::LevelSection::BackDecorationConfig* config);
    float DeltaTime() const;

    const Level::LevelSection::BackDecorationConfig* config = nullptr;
    Engine::Camera* sceneCamera = nullptr;
    Planet::PlanetController* planetController = nullptr;
    Resources resources;
    int referenceSectionIndex = 0;
    float preDuration = 0.0F;
};

} // namespace Korvale::Tavrine::Game::Scene::Environment
