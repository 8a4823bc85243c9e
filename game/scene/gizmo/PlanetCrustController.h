#pragma once

// The planet's body: a disc in the section's planet colour with a ring of its outline colour and
// width around it, changing with each section over 0.95 of the new section's pre part. The disc is
// this object's drawable; the ring is the drawable of its child, whose mesh it reshapes when the width
// changes. The object's horizontal scale is the planet's diameter.

#include "engine/render/Mesh.h"
#include "game/scene/planet/IPlanetCrustController.h"
#include "library/utils/LinearColorChanger.h"
#include "library/utils/LinearFloatChanger.h"

#include <memory>

namespace Korvale::Engine
{
class MeshRenderer;
}

namespace Korvale::Tavrine::Game::Scene::Environment
{
class EnvironmentMaterials;
}

namespace Korvale::Tavrine::Game::Scene::Gizmo
{

class PlanetCrustController final : public Planet::IPlanetCrustController
{
public:
    static constexpr int RING_SEGMENTS = 96;

    struct Settings
    {
        // World units of the ring per unit of the sections' planet outline width.
        float outlineWidthUnit = 0.05F;
        // What the level's crust material names; required when a level names one.
        const Environment::EnvironmentMaterials* materials = nullptr;
    };

    // outlineRenderer draws the ring; it is given the ring's mesh.
    PlanetCrustController(Settings settings, Engine::MeshRenderer* outlineRenderer);

    void Initialize(const General::LoadedGame& playedGame) override;
    void HandleActiveSectionChanged(int oldSectionIndex, int newSectionIndex,
                                    const Level::LevelSection* newSection) override;
    void PerformUpdate() override;
    void UpdateMaterialProperties();

    Engine::Color BodyColor() const { return bodyColorChanger.CurrentColor(); }
    Engine::Color OutlineColor() const { return outlineColorChanger.CurrentColor(); }
    float OutlineWidth() const { return outlineWidthChanger.CurrentValue(); }
    // A disc of radius 0.5 in the XY plane facing -Z.
    static std::shared_ptr<Engine::Mesh> CreateDisc(int segments);

private:
    void UpdateRingMesh(float worldWidth);

    Settings settings;
    Engine::MeshRenderer* outlineRenderer;
    Engine::MeshRenderer* drawable = nullptr;
    const General::LoadedGame* playedGame = nullptr;
    std::shared_ptr<Engine::Mesh> ringMesh;
    float ringMeshWidth = -1.0F;
    Library::Utils::LinearColorChanger bodyColorChanger;
    Library::Utils::LinearColorChanger outlineColorChanger;
    Library::Utils::LinearFloatChanger outlineWidthChanger;
};

} // namespace Korvale::Tavrine::Game::Scene::Gizmo
