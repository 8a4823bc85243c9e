/*
 * Shows an earned reward in two steps that derived classes put in order: CreateEffect places a
 * burst over the outline symbol, and RevealFull later switches on the full symbol. Initialize has
 * to come first, as it supplies the camera, the appearance, the audio manager and the clip both
 * steps use. The burst lives in the world while the symbol belongs to the UI, so its place is
 * worked out by going from the symbol to screen pixels and from there to world points at a fixed
 * depth.
 */
#include "game/scene/ui/LevelFinishRewardController.h"

#include "engine/audio/AudioClip.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/general/LoadedGame.h"
#include "game/level/LevelDefinition.h"
#include "game/scene/audio/GameAudioManager.h"
#include "game/scene/ui/AppearEffectController.h"
#include "game/scene/ui/LevelEffectClip.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Game::Scene::UI
{
namespace
{

using Library::Utils::ArgumentOutOfRangeException;
using Library::Utils::ExceptionUtils;
using Library::Utils::InvalidOperationException;

// A point of a widget in screen pixels: canvases over the screen lay out in pixels already.
Engine::Vector3 ToScreen(const Engine::Canvas* canvas, Engine::Vector3 world)
{
    if (canvas != nullptr && canvas->RenderCamera() != nullptr)
    {
        return canvas->RenderCamera()->WorldToScreenPoint(world);
    }
    // The depth is dropped because the caller puts in its own.
    return {world.x, world.y, 0.0F};
}

} // namespace

LevelFinishRewardController::LevelFinishRewardController(Wiring rewardWiring)
    : wiring(std::move(rewardWiring))
{
    ExceptionUtils::AssertArgumentNotNull(wiring.image, "image");
    ExceptionUtils::AssertArgumentNotNull(wiring.fullImage, "fullImage");
    ExceptionUtils::AssertArgumentNotNull(wiring.effectsParent, "effectsParent");
    // The template is held by value, so it is asked whether it is set instead of being compared
    // with null.
    if (!wiring.effectTemplate.IsSet())
    {
        throw Library::Utils::ArgumentNullException("effectTemplate");
    }
    // The negated form refuses NaN as well as zero and negative distances.
    if (!(wiring.effectDistanceFromCamera > 0.0F))
    {
        throw ArgumentOutOfRangeException("effectDistanceFromCamera",
                                          "The effect has to be in front of the camera.");
    }
}

void LevelFinishRewardController::Initialize(const Level::LevelSpecification::AppearanceConfig* appearance,
                                             Engine::Camera* camera, Audio::GameAudioManager* audioManager)
{
    ExceptionUtils::AssertArgumentNotNull(appearance, "appearanceConfig");
    ExceptionUtils::AssertArgumentNotNull(camera, "sceneCamera");
    ExceptionUtils::AssertArgumentNotNull(audioManager, "gameAudioManager");
    appearanceConfig = appearance;
    sceneCamera = camera;
    gameAudioManager = audioManager;
    // Loaded once and held for later reveals. It may be null, in which case RevealFull shows the
    // symbol without a sound.
    rewardGainClip =
        LevelEffectClip::Load(Owner().OwningScene().Context().resources,
                              wiring.playedGame->LevelDefinition().get(), LevelEffectClip::Kind::RewardGain);
    wiring.image->SetColor(appearance->rewardsColor);
    wiring.fullImage->SetColor(appearance->rewardsColor);
    wiring.image->Owner().SetActive(true);
    wiring.fullImage->Owner().SetActive(false);
}

bool LevelFinishRewardController::IsFullShown() const
{
    return wiring.fullImage->Owner().IsActiveSelf();
}

AppearEffectController& LevelFinishRewardController::CreateEffect()
{
    // The camera stands for the whole of Initialize: the appearance and the audio manager are set
    // together with it.
    if (sceneCamera == nullptr)
    {
        throw InvalidOperationException("Unable to show the reward - " + Owner().Name() +
                                        " is not initialized.");
    }
    Engine::SceneObject& effectObject = wiring.effectTemplate.Instantiate(*wiring.effectsParent);
    auto* effect = effectObject.GetComponentInChildren<AppearEffectController>(true);
    if (effect == nullptr)
    {
        throw InvalidOperationException("The reward effect template " + wiring.effectTemplate.Name() +
                                        " has no appear effect.");
    }
    effect->Initialize(appearanceConfig);
    ++effectsCount;

    const Engine::Transform& view = sceneCamera->Owner().GetTransform();
    // The camera itself measures the depth of a point straight ahead, so the value handed back to
    // ScreenToWorldPoint is in the camera's own terms.
    const float depth =
        sceneCamera->WorldToScreenPoint(view.Position() + view.Forward() * wiring.effectDistanceFromCamera).z;
    // Corners: bottom left, top left, top right, bottom right.
    const auto corners = wiring.image->GetWorldCorners();
    const Engine::Canvas* canvas = wiring.image->GetCanvas();
    // The midpoints of the bottom and top edges. Corners (0,0), (0,10), (10,10), (10,0) give (5,0)
    // and (5,10), a line through the symbol's middle as long as it is high.
    const Engine::Vector3 bottom = ToScreen(canvas, (corners[0] + corners[3]) * 0.5F);
    const Engine::Vector3 top = ToScreen(canvas, (corners[1] + corners[2]) * 0.5F);
    const Engine::Vector3 bottomWorld = sceneCamera->ScreenToWorldPoint({bottom.x, bottom.y, depth});
    const Engine::Vector3 topWorld = sceneCamera->ScreenToWorldPoint({top.x, top.y, depth});

    Engine::Transform& placed = effectObject.GetTransform();
    placed.SetPosition((bottomWorld + topWorld) * 0.5F);
    // Rotation and scale are set locally, so they match the camera's view and the measured size
    // only while effectsParent is neither rotated nor scaled.
    placed.SetLocalRotation(view.Rotation());
    // The symbol's height as seen at the burst's depth, used for all three axes: 0.4 world units
    // give a scale of 0.4. The width plays no part.
    const float size = Engine::Vector3::Distance(bottomWorld, topWorld);
    placed.SetLocalScale({size, size, size});
    return *effect;
}

Engine::Task LevelFinishRewardController::RevealFull()
{
    // Callers run CreateEffect first, whose check ensures that the audio manager used below has
    // been set.
    co_await Engine::WaitForSeconds{wiring.staticShowDelay};
    if (rewardGainClip)
    {
        gameAudioManager->PlaySfx(rewardGainClip);
    }
    wiring.fullImage->Owner().SetActive(true);
}

} // namespace Korvale::Tavrine::Game::Scene::UI
