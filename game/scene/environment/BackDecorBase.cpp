/*
 * Holds what the back decorations share: checked scene references, the section they are dressed
 * for, and lookups for colour, material and visible size. Initialize must come before
 * BeginDressing, which reads the section timing through the planet controller. BeginDressing in
 * turn must come before GetColor and GetMaterial, since both read the configuration it stores.
 */
#include "game/scene/environment/BackDecorBase.h"

#include "engine/core/FrameClock.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/general/LoadedGame.h"
#include "game/level/LevelProgressDescription.h"
#include "game/scene/environment/EnvironmentMaterials.h"
#include "game/scene/planet/PlanetController.h"
#include "library/utils/ExceptionUtils.h"

#include <cmath>
#include <numbers>

namespace Korvale::Tavrine::Game::Scene::Environment
{

using Library::Utils::ExceptionUtils;

void BackDecorBase::Initialize(Engine::Camera* camera, Planet::PlanetController* planet,
                               const Resources& drawResources)
{
    ExceptionUtils::AssertArgumentNotNull(camera, "sceneCamera");
    ExceptionUtils::AssertArgumentNotNull(planet, "planetController");
    ExceptionUtils::AssertArgumentNotNull(drawResources.materials, "materials");
    ExceptionUtils::AssertArgumentNotNull(drawResources.renderSettings, "renderSettings");
    sceneCamera = camera;
    planetController = planet;
    resources = drawResources;
}

void BackDecorBase::BeginDressing(int sectionIndex,
                                  const Level::LevelSection::BackDecorationConfig* decorationConfig)
{
    ExceptionUtils::AssertArgumentNotNull(decorationConfig, "config");
    if (sectionIndex < 0)
    {
        throw Library::Utils::ArgumentOutOfRangeException("levelSectionIndex");
    }
    // Nothing is stored until both checks pass, so a rejected call leaves the earlier dressing's
    // section and configuration in place.
    referenceSectionIndex = sectionIndex;
    config = decorationConfig;
    preDuration =
        planetController->PlayedGame().LevelProgressDescription()->GetPartDuration({sectionIndex, -1, 0});
}

Engine::Color BackDecorBase::GetColor(int index) const
{
    if (config->colors.empty())
    {
        return {1, 1, 1, 1};
    }
    // The index wraps round the list, so any number of pieces can share a few colours: with three
    // colours, piece 4 takes colour 1.
    return config->colors[static_cast<std::size_t>(index) % config->colors.size()];
}

const std::shared_ptr<Engine::Material>& BackDecorBase::GetMaterial(int index) const
{
    if (config->materials.empty())
    {
        return resources.defaultMaterial;
    }
    return resources.materials->Find(
        config->materials[static_cast<std::size_t>(index) % config->materials.size()]);
}

float BackDecorBase::CalculateWorldVisibleDiagonal(float worldZ) const
{
    const Engine::Transform& view = sceneCamera->Owner().GetTransform();
    const Engine::Vector3 toPoint = Engine::Vector3{0, 0, worldZ} + view.Position() * -1.0F;
    const Engine::Vector3 forward = view.Forward();
    // The dot product gives the depth along the view direction, not the straight distance, so
    // moving the camera sideways doesn't change the result.
    const float depth = toPoint.x * forward.x + toPoint.y * forward.y + toPoint.z * forward.z;
    const float halfHeight =
        depth * std::tan(sceneCamera->FieldOfView() * 0.5F * std::numbers::pi_v<float> / 180.0F);
    const float halfWidth = halfHeight * sceneCamera->Aspect();
    // With a 90 degree field of view, depth 10 and aspect 4/3, the halves are 10 and 13.33 and the
    // diagonal is 33.33. Squaring also keeps the result positive for a point behind the camera.
    return 2.0F * std::sqrt(halfHeight * halfHeight + halfWidth * halfWidth);
}

float BackDecorBase::DeltaTime() const
{
    return Owner().OwningScene().Context().clock.DeltaTime();
}

} // namespace Korvale::Tavrine::Game::Scene::Environment
