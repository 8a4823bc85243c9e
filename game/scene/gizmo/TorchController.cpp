/*
 * Keeps a coloured wedge aimed from the planet's centre along its gizmo's base angle. Initialize
 * gathers the planet, the timeline and the pulse source, hides the object and subscribes to
 * section changes, which choose the colours. UpdateDevAngle sets a new target width, and
 * PerformUpdate advances the changers while the beam is shown, then places and colours it from
 * their current values.
 */
#include "game/scene/gizmo/TorchController.h"

#include "engine/core/FrameClock.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/general/LoadedGame.h"
#include "game/general/TimingConfig.h"
#include "game/level/ActivePartDescription.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelProgressDescription.h"
#include "game/level/LevelSection.h"
#include "game/scene/gizmo/GizmoController.h"
#include "game/scene/planet/PlanetController.h"
#include "game/scene/pulse/MatchPulseProvider.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/RendererUtils.h"

#include <cmath>
#include <numbers>

namespace Korvale::Tavrine::Game::Scene::Gizmo
{
namespace
{

constexpr Engine::Vector3 VIEW_AXIS{0, 0, 1};

// The share t is not clamped, so a value outside 0 to 1 goes past the end colours.
Engine::Color Mix(Engine::Color a, Engine::Color b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace

TorchController::TorchController(Settings tuning)
    : settings(tuning)
{
}

TorchController::~TorchController()
{
    // A set timeline implies a set playedGame, as Initialize assigns the game first. The token is
    // given back only while the game still holds the same timeline.
    if (timeline != nullptr && timeline == playedGame->LevelProgressDescription())
    {
        timeline->ActiveSectionChanged().Unsubscribe(sectionToken);
    }
}

std::shared_ptr<Engine::Mesh> TorchController::CreateBeamMesh(float reach)
{
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->Vertices() = {{0, 0, 0}, {-0.5F * reach, reach, 0}, {0.5F * reach, reach, 0}};
    mesh->TextureCoordinates() = {{0.5F, 0}, {0, 1}, {1, 1}};
    // Only the tip has full alpha, and interpolation across the triangle makes the fade towards
    // the far edge.
    mesh->Colors() = {{1, 1, 1, 1}, {1, 1, 1, 0}, {1, 1, 1, 0}};
    mesh->Indices() = {0, 2, 1};
    mesh->MarkModified();
    return mesh;
}

void TorchController::Initialize(GizmoController* gizmo)
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(gizmo, "gizmoController");
    rendererComponent = Owner().GetComponent<Engine::MeshRenderer>();
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(rendererComponent, "rendererComponent");
    Owner().SetActive(false);
    parentGizmo = gizmo;
    planetController = gizmo->PlanetController();
    // The cast gives null for a provider of another type, and RelativeMatchPulse then reports 0,
    // so the beam keeps its default colour.
    matchPulseProvider =
        dynamic_cast<const Pulse::MatchPulseProvider*>(planetController->MatchPulseProvider());
    playedGame = &planetController->PlayedGame();
    timeline = playedGame->LevelProgressDescription();
    sectionToken = timeline->ActiveSectionChanged().Subscribe(
        [this](int oldSection, int newSection) { HandleActiveSectionChanged(oldSection, newSection); });
    // Must be set before PlaceInScene, which scales the beam by it.
    torcheLength = planetController->Radius() * LENGTH_IN_RADII;
    PlaceInScene();
}

void TorchController::HandleActiveSectionChanged(int oldSection, int newSection)
{
    if (newSection < 0)
    {
        return;
    }
    activeLevelSection = timeline->Level().levelSections.at(static_cast<std::size_t>(newSection)).get();
    const auto& appearance = activeLevelSection->appearanceConfig;
    const auto& side =
        parentGizmo->IsLeft() ? appearance.leftAppearanceConfig : appearance.rightAppearanceConfig;
    defaultColor = side.torchColor;
    matchColor = side.torchMatchColor;
    if (oldSection < 0)
    {
        colorChanger.ChangeImmediate(defaultColor);
    }
    else
    {
        const Level::ActivePartDescription* current = timeline->CurrentPart();
        // Later sections blend over a share of the current part. With no current part the duration
        // is 0.
        colorChanger.StartChange(defaultColor, General::TimingConfig::PRE_PART_COMPL_RATIO *
                                                   (current != nullptr ? current->duration : 0.0F));
    }
    WriteColor();
}

void TorchController::UpdateDevAngle(float devAngleDeg)
{
    // This only starts the change. PerformUpdate advances it, and it returns early while the beam
    // is hidden.
    angleChanger.StartChange(devAngleDeg, settings.angleChangeDuration);
    PlaceInScene();
}

void TorchController::PlaceInScene()
{
    const float halfAngle = angleChanger.CurrentValue() * std::numbers::pi_v<float> / 180.0F;
    Engine::Transform& transform = Owner().GetTransform();
    // The mesh's sides lie at x = y / 2, so the doubled tangent gives the wanted slope. For a
    // length of 100 and a half-angle of 45 degrees the x scale is 200, and the point (0.5, 1)
    // lands at (100, 100).
    transform.SetLocalScale({2.0F * torcheLength * std::tan(halfAngle), torcheLength, 1.0F});
    transform.SetLocalRotation(Engine::Quaternion::AngleAxis(parentGizmo->BaseAngle(), VIEW_AXIS));
    const Engine::Vector3 planet = planetController->Owner().GetTransform().LocalPosition();
    // The wedge's tip is its origin, so the beam starts at the planet's centre.
    transform.SetLocalPosition({planet.x, planet.y, planet.z + settings.depth});
}

void TorchController::Show()
{
    Owner().SetActive(true);
}

bool TorchController::IsShown() const
{
    return Owner().IsActiveSelf();
}

float TorchController::RelativeMatchPulse() const
{
    if (matchPulseProvider == nullptr)
    {
        return 0.0F;
    }
    return parentGizmo->IsLeft() ? matchPulseProvider->LeftRelativePulse()
                                 : matchPulseProvider->RightRelativePulse();
}

Engine::Color TorchController::CurrentColor() const
{
    // A running section change takes precedence over the pulse. Once it ends, a pulse of 0 gives
    // defaultColor, 1 gives matchColor and 0.25 a quarter of the way between them.
    return colorChanger.IsChanging() ? colorChanger.CurrentColor()
                                     : Mix(defaultColor, matchColor, RelativeMatchPulse());
}

void TorchController::WriteColor()
{
    Library::Utils::RendererUtils::SetMaterialPropertyColor(CurrentColor(),
                                                            rendererComponent->MutableOverrides());
}

void TorchController::PerformUpdate()
{
    if (!IsShown())
    {
        return;
    }
    const float deltaTime = Owner().OwningScene().Context().clock.DeltaTime();
    // Both changers advance before the placing and colouring, which read their current values.
    colorChanger.PerformUpdate(deltaTime);
    angleChanger.PerformUpdate(deltaTime);
    PlaceInScene();
    WriteColor();
}

} // namespace Korvale::Tavrine::Game::Scene::Gizmo
