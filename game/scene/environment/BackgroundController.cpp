/*
 * Keeps four coloured quads filling the camera's view and recolours them as the level moves
 * through its sections. Initialize has to run first: it builds the colour changers and subscribes
 * to the timeline's section change, whose handler picks the target colours. From then on
 * PerformUpdate refits the quads, checks which sides are held, advances the changers and passes
 * the update on to the decorations. The section handler and the side highlight share the two side
 * changers, so the highlight stands back while a section fade runs.
 */
#include "game/scene/environment/BackgroundController.h"

#include "engine/core/FrameClock.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/general/LoadedGame.h"
#include "game/general/TimingConfig.h"
#include "game/level/ActivePartDescription.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelProgressDescription.h"
#include "game/level/LevelSection.h"
#include "game/scene/environment/BackDecorationsController.h"
#include "game/scene/environment/EnvironmentMaterials.h"
#include "game/scene/planet/IGizmoController.h"
#include "game/scene/planet/PlanetController.h"
#include "game/scene/pulse/StaffPulseProvider.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/SceneUtils.h"

namespace Korvale::Tavrine::Game::Scene::Environment
{
namespace
{

using Library::Utils::ExceptionUtils;
using Library::Utils::SceneUtils;

// A missing quad and a quad without a drawable fail under the same name, so the message points at
// the wiring entry either way.
Engine::Drawable& DrawableOf(Engine::SceneObject* quad, const char* name)
{
    ExceptionUtils::AssertArgumentNotNull(quad, name);
    auto* drawable = quad->GetComponent<Engine::Drawable>();
    ExceptionUtils::AssertArgumentNotNull(drawable, name);
    return *drawable;
}

} // namespace

BackgroundController::BackgroundController(Settings tuning, Wiring sceneWiring)
    : settings(tuning)
    , wiring(sceneWiring)
{
}

BackgroundController::~BackgroundController()
{
    // playedGame is still null when Initialize never got as far as setting it, and the timeline is
    // null once the game has ended.
    if (auto* timeline = playedGame != nullptr ? playedGame->LevelProgressDescription() : nullptr)
    {
        timeline->ActiveSectionChanged().Unsubscribe(sectionToken);
    }
}

// Alpha passes through, so ambient light tints a layer without changing its opacity: red 0.8 under
// ambient red 0.5 becomes 0.4.
Engine::Color BackgroundController::MapColor(Engine::Color color) const
{
    const Engine::Color ambient = wiring.renderSettings->AmbientColor();
    return {color.r * ambient.r, color.g * ambient.g, color.b * ambient.b, color.a};
}

void BackgroundController::Initialize(Planet::PlanetController* planet,
                                      const Level::LevelDefinition* levelDefinition)
{
    ExceptionUtils::AssertArgumentNotNull(planet, "planetController");
    ExceptionUtils::AssertArgumentNotNull(levelDefinition, "level");
    ExceptionUtils::AssertArgumentNotNull(wiring.sceneCamera, "sceneCamera");
    ExceptionUtils::AssertArgumentNotNull(wiring.renderSettings, "renderSettings");
    ExceptionUtils::AssertArgumentNotNull(wiring.staffPulseProvider, "staffPulseProvider");
    ExceptionUtils::AssertArgumentNotNull(wiring.decorationsController, "decorationsController");
    ExceptionUtils::AssertArgumentNotNull(wiring.materials, "materials");
    planetController = planet;
    level = levelDefinition;
    const auto mapper = [this](Engine::Color color)
    {
        return MapColor(color);
    };
    solidColorChanger.emplace(&DrawableOf(wiring.solidQuad, "solidQuad"), mapper);
    gradColorChanger.emplace(&DrawableOf(wiring.gradQuad, "gradQuad"), mapper);
    rightDynoGradColorChanger.emplace(&DrawableOf(wiring.rightDynoGradQuad, "rightDynoGradQuad"), mapper);
    leftDynoGradColorChanger.emplace(&DrawableOf(wiring.leftDynoGradQuad, "leftDynoGradQuad"), mapper);
    playedGame = &planet->PlayedGame();
    // The callback captures this, which is why the destructor has to take the subscription back
    // while the timeline exists.
    sectionToken = playedGame->LevelProgressDescription()->ActiveSectionChanged().Subscribe(
        [this](int oldSection, int newSection) { HandleActiveSectionChanged(oldSection, newSection); });
    wiring.decorationsController->Initialize(wiring.sceneCamera, planet);
    leftGizmo = planet->GizmoLeft();
    rightGizmo = planet->GizmoRight();
    ScaleToFill();
}

void BackgroundController::HandleActiveSectionChanged(int oldSection, int newSection)
{
    if (newSection < 0)
    {
        return;
    }
    activeLevelSection = level->levelSections.at(static_cast<std::size_t>(newSection)).get();
    const Level::LevelSection::AppearanceConfig& appearance = activeLevelSection->appearanceConfig;
    // With no section before this one there is nothing to fade from, so the material and colours
    // are set at once.
    if (oldSection < 0)
    {
        if (!level->appearanceConfig.backgroundMaterial.empty())
        {
            wiring.solidQuad->GetComponent<Engine::Drawable>()->SetMaterial(
                wiring.materials->Find(level->appearanceConfig.backgroundMaterial));
        }
        solidColorChanger->ChangeImmediate(appearance.backgroundColor);
        gradColorChanger->ChangeImmediate(appearance.backgroundGradColor);
        rightDynoGradColorChanger->ChangeImmediate(appearance.rightAppearanceConfig.backGradColor);
        leftDynoGradColorChanger->ChangeImmediate(appearance.leftAppearanceConfig.backGradColor);
        return;
    }
    // The fade takes the same share of the current part that UpdateSideHighlight waits out: with a
    // ratio of 0.5 and a part of 2 seconds, both use 1 second. Without a current part the duration
    // is 0.
    const Level::ActivePartDescription* current = playedGame->LevelProgressDescription()->CurrentPart();
    const float duration =
        General::TimingConfig::PRE_PART_COMPL_RATIO * (current != nullptr ? current->duration : 0.0F);
    solidColorChanger->StartChange(appearance.backgroundColor, duration);
    gradColorChanger->StartChange(appearance.backgroundGradColor, duration);
    rightDynoGradColorChanger->StartChange(appearance.rightAppearanceConfig.backGradColor, duration);
    leftDynoGradColorChanger->StartChange(appearance.leftAppearanceConfig.backGradColor, duration);
    // A side lit at the change fades with the section and lights up again once the fade is done.
    isLeftDynoGradActive = false;
    // UpdateSide acts only when the held state differs from these flags, so clearing them makes a
    // side that is still held count as newly pressed.
    isRightDynoGradActive = false;
}

void BackgroundController::ScaleToFill()
{
    const Engine::Camera& camera = *wiring.sceneCamera;
    SceneUtils::TransformToFill(*wiring.solidQuad, SOLID_DISTANCE, camera, SceneUtils::Anchor::FillProp, 1, 1,
                                MARGIN);
    const SceneUtils::Anchor anchor =
        level != nullptr ? level->appearanceConfig.backGradientAnchor : SceneUtils::Anchor::Top;
    const float ratio = level != nullptr ? level->appearanceConfig.backGradientScaleRatio : 1.0F;
    // The level's ratio shrinks the gradient along the axis it is anchored on: 0.4 gives shares of
    // 0.4 and 1 at Left or Right, and 1 and 0.4 otherwise.
    const bool sideways = anchor == SceneUtils::Anchor::Left || anchor == SceneUtils::Anchor::Right;
    SceneUtils::TransformToFill(*wiring.gradQuad, GRADIENT_DISTANCE, camera, anchor, sideways ? ratio : 1.0F,
                                sideways ? 1.0F : ratio, MARGIN);
    PlaceSide(*wiring.rightDynoGradQuad, false);
    PlaceSide(*wiring.leftDynoGradQuad, true);
}

// The outward shift is added to the position the fill has just set; without that call before it,
// the shift would pile up frame after frame.
void BackgroundController::PlaceSide(Engine::SceneObject& quad, bool isLeft)
{
    SceneUtils::TransformToFill(quad, SIDE_DISTANCE, *wiring.sceneCamera,
                                isLeft ? SceneUtils::Anchor::Left : SceneUtils::Anchor::Right, 0.5F, 1.0F,
                                MARGIN);
    Engine::Transform& transform = quad.GetTransform();
    const float width = transform.LocalScale().y * settings.dynoGradRatio;
    const Engine::Vector3 outwards =
        wiring.sceneCamera->Owner().GetTransform().Right() * (isLeft ? -1.0F : 1.0F);
    // A relative pulse of 1 leaves the layer in place, 0 moves it out by the whole computed width,
    // and 0.25 by three quarters of it.
    const float hidden = 1.0F - wiring.staffPulseProvider->RelativePulse(isLeft);
    transform.SetLocalPosition(transform.LocalPosition() + outwards * (hidden * width));
}

// While paused the layers are still fitted to the camera, but highlights and fades stand still.
// The decorations are called either way and get the flag.
void BackgroundController::PerformUpdate(bool isRunning)
{
    if (!solidColorChanger)
    {
        return;
    }
    ScaleToFill();
    if (isRunning)
    {
        // Runs before the changers so that a fade started here already advances in this frame.
        UpdateSideHighlight();
        const Engine::IFrameClock& clock = Owner().OwningScene().Context().clock;
        solidColorChanger->PerformUpdate(true, clock);
        gradColorChanger->PerformUpdate(true, clock);
        rightDynoGradColorChanger->PerformUpdate(true, clock);
        leftDynoGradColorChanger->PerformUpdate(true, clock);
    }
    wiring.decorationsController->PerformUpdate(isRunning);
}

void BackgroundController::UpdateSideHighlight()
{
    if (activeLevelSection == nullptr)
    {
        return;
    }
    const Level::ActivePartDescription* current =
        planetController->PlayedGame().LevelProgressDescription()->CurrentPart();
    // Early in a Pre part the side changers belong to the section fade, and a highlight started
    // now would replace it. A press made meanwhile is not lost, as the held state is compared
    // again on later frames.
    if (current != nullptr && current->type == Level::ActivePartDescription::PartType::Pre &&
        current->timeProgress < General::TimingConfig::PRE_PART_COMPL_RATIO * current->duration)
    {
        return;
    }
    UpdateSide(true);
    UpdateSide(false);
}

void BackgroundController::UpdateSide(bool isLeft)
{
    const Planet::IGizmoController* gizmo = isLeft ? leftGizmo : rightGizmo;
    bool& active = isLeft ? isLeftDynoGradActive : isRightDynoGradActive;
    const bool held = gizmo != nullptr && gizmo->ActionInProgress();
    // Starts a change only on a press or a release, not on every frame of a hold. A side without a
    // gizmo counts as not held.
    if (held == active)
    {
        return;
    }
    const auto& side = isLeft ? activeLevelSection->appearanceConfig.leftAppearanceConfig
                              : activeLevelSection->appearanceConfig.rightAppearanceConfig;
    (isLeft ? leftDynoGradColorChanger : rightDynoGradColorChanger)
        ->StartChange(held ? side.backGradActiveColor : side.backGradColor,
                      settings.dynoGradActivationDuration);
    active = held;
}

} // namespace Korvale::Tavrine::Game::Scene::Environment
