/*
 * Draws a planet's disc and a surrounding ring whose colours and width follow the active section.
 * A section change sets three changers, at once for the first section and over time for later
 * ones. PerformUpdate advances them and, when one reports a change, UpdateMaterialProperties
 * copies their values to both renderers and reshapes the ring. Initialize must come before these
 * calls, since it stores the game and creates the ring's mesh.
 */
#include "game/scene/gizmo/PlanetCrustController.h"

#include "engine/core/FrameClock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "game/general/LoadedGame.h"
#include "game/general/TimingConfig.h"
#include "game/level/ActivePartDescription.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelProgressDescription.h"
#include "game/level/LevelSection.h"
#include "game/scene/environment/EnvironmentMaterials.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/RendererUtils.h"

#include <cmath>
#include <numbers>

namespace Korvale::Tavrine::Game::Scene::Gizmo
{

using Library::Utils::RendererUtils;

PlanetCrustController::PlanetCrustController(Settings tuning, Engine::MeshRenderer* outline)
    : settings(tuning)
    , outlineRenderer(outline)
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(outline, "outlineRenderer");
}

std::shared_ptr<Engine::Mesh> PlanetCrustController::CreateDisc(int segments)
{
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->Vertices().push_back({0, 0, 0});
    mesh->TextureCoordinates().push_back({0.5F, 0.5F});
    // The first rim point is repeated at the end, so the last triangle can use i + 1 without
    // wrapping. With 4 segments there are 6 vertices, the centre at index 0 and the rim at 1 to 5.
    for (int i = 0; i <= segments; ++i)
    {
        const float angle =
            2.0F * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        mesh->Vertices().push_back({0.5F * std::cos(angle), 0.5F * std::sin(angle), 0});
        mesh->TextureCoordinates().push_back({0.5F + 0.5F * std::cos(angle), 0.5F + 0.5F * std::sin(angle)});
    }
    for (int i = 1; i <= segments; ++i)
    {
        mesh->Indices().insert(mesh->Indices().end(),
                               {0U, static_cast<std::uint32_t>(i + 1), static_cast<std::uint32_t>(i)});
    }
    mesh->RecalculateBounds();
    mesh->MarkModified();
    return mesh;
}

void PlanetCrustController::Initialize(const General::LoadedGame& game)
{
    playedGame = &game;
    drawable = Owner().GetComponent<Engine::MeshRenderer>();
    ringMesh = std::make_shared<Engine::Mesh>();
    auto& vertices = ringMesh->Vertices();
    // Each rim point has an inner vertex at an even index and an outer one at the next odd index.
    // The seam is stored twice, which gives 2 * 97 = 194 vertices.
    vertices.resize(static_cast<std::size_t>(2 * (RING_SEGMENTS + 1)));
    for (int i = 0; i < RING_SEGMENTS; ++i)
    {
        const auto inner = static_cast<std::uint32_t>(2 * i);
        ringMesh->Indices().insert(ringMesh->Indices().end(),
                                   {inner, inner + 1, inner + 2, inner + 2, inner + 1, inner + 3});
    }
    outlineRenderer->SetMesh(ringMesh);
    // ringMeshWidth starts at -1, so a width of 0 still gets past the early return and the
    // vertices receive real positions.
    UpdateRingMesh(0.0F);
}

void PlanetCrustController::UpdateRingMesh(float worldWidth)
{
    if (worldWidth == ringMeshWidth)
    {
        return;
    }
    ringMeshWidth = worldWidth;
    // The ring hangs under the crust's object, so its width is given in the crust's scale.
    const float diameter = std::max(Owner().GetTransform().LocalScale().x, 0.001F);
    // With a diameter of 2 and a world width of 0.1, outer is 0.55, which scales to a radius of
    // 1.1, or 0.1 beyond the disc. The floor on the diameter prevents a division by zero.
    const float outer = 0.5F + worldWidth / diameter;
    auto& vertices = ringMesh->Vertices();
    for (int i = 0; i <= RING_SEGMENTS; ++i)
    {
        const float angle =
            2.0F * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(RING_SEGMENTS);
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        vertices[static_cast<std::size_t>(2 * i)] = {0.5F * c, 0.5F * s, 0};
        vertices[static_cast<std::size_t>(2 * i + 1)] = {outer * c, outer * s, 0};
    }
    ringMesh->RecalculateBounds();
    ringMesh->MarkModified();
}

void PlanetCrustController::HandleActiveSectionChanged(int oldSectionIndex, int newSectionIndex,
                                                       const Level::LevelSection* newSection)
{
    if (newSectionIndex < 0 || newSection == nullptr)
    {
        return;
    }
    const auto& appearance = newSection->appearanceConfig;
    // With no section before it there is nothing to blend from, so the level's material is chosen
    // here and the values are set at once.
    if (oldSectionIndex < 0)
    {
        const std::string& material = playedGame->LevelDefinition()->appearanceConfig.planetCrustMaterial;
        if (!material.empty() && drawable != nullptr)
        {
            Library::Utils::ExceptionUtils::AssertArgumentNotNull(settings.materials, "materials");
            drawable->SetMaterial(settings.materials->Find(material));
        }
        bodyColorChanger.ChangeImmediate(appearance.planetColor);
        outlineColorChanger.ChangeImmediate(appearance.outlineColor);
        outlineWidthChanger.ChangeImmediate(appearance.planetOutlineWidth);
    }
    else
    {
        const Level::LevelProgressDescription* timeline = playedGame->LevelProgressDescription();
        const Level::ActivePartDescription* current = timeline != nullptr ? timeline->CurrentPart() : nullptr;
        // Without a current part the duration is 0. A part lasting 2 seconds gives a change of 1.9
        // seconds.
        const float duration =
            General::TimingConfig::PRE_PART_COMPL_RATIO * (current != nullptr ? current->duration : 0.0F);
        bodyColorChanger.StartChange(appearance.planetColor, duration);
        outlineColorChanger.StartChange(appearance.outlineColor, duration);
        outlineWidthChanger.StartChange(appearance.planetOutlineWidth, duration);
    }
    // Written here as well, because PerformUpdate writes only when a changer reports a change.
    UpdateMaterialProperties();
}

void PlanetCrustController::PerformUpdate()
{
    const float deltaTime = Owner().OwningScene().Context().clock.DeltaTime();
    // The three results are stored before they are tested. Calling the changers inside the
    // condition would stop at the first true and leave the rest behind.
    const bool bodyChanged = bodyColorChanger.PerformUpdate(deltaTime);
    const bool outlineChanged = outlineColorChanger.PerformUpdate(deltaTime);
    const bool widthChanged = outlineWidthChanger.PerformUpdate(deltaTime);
    if (bodyChanged || outlineChanged || widthChanged)
    {
        UpdateMaterialProperties();
    }
}

void PlanetCrustController::UpdateMaterialProperties()
{
    if (drawable != nullptr)
    {
        Engine::MaterialPropertyBlock& overrides = drawable->MutableOverrides();
        RendererUtils::SetMaterialPropertyColor(bodyColorChanger.CurrentColor(), overrides);
        RendererUtils::SetMaterialPropertyOutlineColor(outlineColorChanger.CurrentColor(), overrides);
        RendererUtils::SetMaterialPropertyOutlineWidth(outlineWidthChanger.CurrentValue(), overrides);
    }
    // The ring is a separate mesh, so the outline colour is its main colour.
    RendererUtils::SetMaterialPropertyColor(outlineColorChanger.CurrentColor(),
                                            outlineRenderer->MutableOverrides());
    UpdateRingMesh(outlineWidthChanger.CurrentValue() * settings.outlineWidthUnit);
}

} // namespace Korvale::Tavrine::Game::Scene::Gizmo
