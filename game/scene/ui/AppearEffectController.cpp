/*
 * Tints four particle systems from one appearance config. The constructor checks the systems once,
 * which lets Initialize use them without further checks, and Initialize can be called again to
 * recolour them for another config.
 */
#include "game/scene/ui/AppearEffectController.h"

#include "engine/render/ParticleSystem.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Game::Scene::UI
{

using Library::Utils::ExceptionUtils;

AppearEffectController::AppearEffectController(Wiring effectWiring)
    : wiring(effectWiring)
{
    // The systems are borrowed, so they have to outlive this component.
    ExceptionUtils::AssertArgumentNotNull(wiring.starAppearParticleSystem, "starAppearParticleSystem");
    ExceptionUtils::AssertArgumentNotNull(wiring.sparksParticleSystem, "sparksParticleSystem");
    ExceptionUtils::AssertArgumentNotNull(wiring.ringParticleSystem, "ringParticleSystem");
    ExceptionUtils::AssertArgumentNotNull(wiring.glowParticleSystem, "glowParticleSystem");
}

void AppearEffectController::Initialize(const Level::LevelSpecification::AppearanceConfig* appearanceConfig)
{
    // Checked before the first colour is set, so a failed call leaves the systems as they were.
    // The config is only read during the call and is not kept.
    ExceptionUtils::AssertArgumentNotNull(appearanceConfig, "appearanceConfig");
    wiring.starAppearParticleSystem->SetStartColor(appearanceConfig->rewardsColor);
    wiring.glowParticleSystem->SetStartColor(appearanceConfig->rewardGlowColor);
    wiring.sparksParticleSystem->SetStartColor(appearanceConfig->rewardSparksColor);
    wiring.ringParticleSystem->SetStartColor(appearanceConfig->rewardRingColor);
}

} // namespace Korvale::Tavrine::Game::Scene::UI
