/*
 * Scrolls, tiles and tints one view-filling layer by writing overrides on its drawable. Three
 * changers hold the velocity, tiling and colour; UpdateConfig gives them new targets, and
 * PerformUpdate advances them and adds the velocity to the texture offset. Initialize must run
 * before UpdateConfig, which writes through the drawable found there.
 */
#include "game/scene/environment/MovingLayerController.h"

#include "engine/core/FrameClock.h"
#include "engine/render/Drawable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/scene/environment/EnvironmentMaterials.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/RendererUtils.h"
#include "library/utils/SceneUtils.h"

#include <cmath>

namespace Korvale::Tavrine::Game::Scene::Environment
{

using Library::Utils::RendererUtils;

void MovingLayerController::Initialize(const Level::LevelDefinition::MovingLayerFullConfig& config,
                                       const EnvironmentMaterials& materials)
{
    rendererComponent = Owner().GetComponent<Engine::Drawable>();
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(rendererComponent, "rendererComponent");
    initConfig = config;
    if (!config.material.empty())
    {
        rendererComponent->SetMaterial(materials.Find(config.material));
    }
    // The layer's own queue: the material stays shared with the other layers that draw with it.
    rendererComponent->SetRenderQueue(config.materialRenderQueue);
    // The changers get their first values without a blend, and before the write below reads them.
    velocityChanger.ChangeImmediate(config.basicConfig.velocity);
    tilingChanger.ChangeImmediate(config.basicConfig.tiling);
    colorChanger.ChangeImmediate(config.basicConfig.color);
    WriteMaterialProperties(true, true);
}

void MovingLayerController::UpdateConfig(const Level::MovingLayerConfig& config, float duration)
{
    velocityChanger.StartChange(config.velocity, duration);
    tilingChanger.StartChange(config.tiling, duration);
    colorChanger.StartChange(config.color, duration);
    WriteMaterialProperties(true, true);
}

bool MovingLayerController::IsShown() const
{
    return rendererComponent != nullptr && rendererComponent->IsEnabled();
}

void MovingLayerController::PerformUpdate(bool isRunning, const Engine::Camera& camera)
{
    if (rendererComponent == nullptr)
    {
        return;
    }
    // The fit comes before the isRunning check, so a stopped layer still follows a change of the
    // camera.
    Library::Utils::SceneUtils::TransformToFill(Owner(), initConfig.distanceFromCamera, camera,
                                                Library::Utils::SceneUtils::Anchor::FillProp, 1.0F, 1.0F,
                                                MARGIN);
    if (!isRunning)
    {
        return;
    }
    const float deltaTime = Owner().OwningScene().Context().clock.DeltaTime();
    const bool colorChanged = colorChanger.PerformUpdate(deltaTime);
    bool textureChanged = tilingChanger.PerformUpdate(deltaTime);
    velocityChanger.PerformUpdate(deltaTime);
    // At a velocity of 0.1 and a frame of 0.02 s the step is 0.002, which takes an offset of 0.999
    // to 0.001. fmod keeps the sign, so a layer that scrolls the other way has offsets between -1
    // and 0.
    const Engine::Vector2 step = velocityChanger.CurrentValue() * deltaTime;
    if (step.x != 0.0F || step.y != 0.0F)
    {
        // Whole tiles make no difference to the picture; keeping the offset small keeps it precise.
        textureOffset = {std::fmod(textureOffset.x + step.x, 1.0F),
                         std::fmod(textureOffset.y + step.y, 1.0F)};
        textureChanged = true;
    }
    // A hidden layer is written only when its colour changes, because that write is what can
    // enable the drawable again. Its offset advances meanwhile, so it reappears at the place it
    // would have scrolled to.
    if (colorChanged || IsShown())
    {
        WriteMaterialProperties(textureChanged, colorChanged);
    }
}

void MovingLayerController::WriteMaterialProperties(bool textureChanged, bool colorChanged)
{
    Engine::MaterialPropertyBlock& overrides = rendererComponent->MutableOverrides();
    if (textureChanged)
    {
        const Engine::Vector2 tiling = tilingChanger.CurrentValue();
        RendererUtils::SetMaterialPropertyMainTexST({tiling.x, tiling.y, textureOffset.x, textureOffset.y},
                                                    overrides);
    }
    // Read even when the colour has not changed, since the visibility below depends on it.
    const Engine::Color color = colorChanger.CurrentColor();
    if (colorChanged)
    {
        RendererUtils::SetMaterialPropertyColor(color, overrides);
    }
    // Only an alpha of exactly 0 turns the drawable off; a faint layer is still drawn.
    rendererComponent->SetEnabled(color.a != 0.0F);
}

} // namespace Korvale::Tavrine::Game::Scene::Environment
