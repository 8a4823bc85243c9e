/*
 * Instantiates one particle effect for each name in the level's list and hands the camera to the
 * moving layers, then subscribes to section changes. From then on, a change of section pushes the
 * new section's colours and intensities into the effects. The effects keep the order of the
 * level's names, because a section stores its settings by the same index. The frame update only
 * passes isRunning on.
 */
#include "game/scene/environment/EffectsController.h"

#include "game/general/LoadedGame.h"
#include "game/general/TimingConfig.h"
#include "game/level/ActivePartDescription.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelProgressDescription.h"
#include "game/level/LevelSection.h"
#include "game/scene/environment/MovingLayersController.h"
#include "library/scene/effects/ParticleSystemController.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Game::Scene::Environment
{

using Library::Scene::Effects::ParticleSystemController;

EffectsController::EffectsController(Engine::Camera* camera, MovingLayersController* movingLayers,
                                     Templates particleEffectTemplates)
    : sceneCamera(camera)
    , movingLayersController(movingLayers)
    , templates(std::move(particleEffectTemplates))
{
}

EffectsController::~EffectsController()
{
    // The subscribed handler holds this, so the subscription must end before the controller goes.
    // playedGame is null if Initialize never reached the subscription, and then there is nothing
    // to undo; otherwise the game must still be alive here.
    if (auto* timeline = playedGame != nullptr ? playedGame->LevelProgressDescription() : nullptr)
    {
        timeline->ActiveSectionChanged().Unsubscribe(sectionToken);
    }
}

void EffectsController::Initialize(General::LoadedGame& game)
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(sceneCamera, "sceneCamera");
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(movingLayersController, "movingLayersController");
    const Level::LevelDefinition& level = *game.LevelDefinition();
    particleEffects.reserve(level.particleEffects.size());
    for (const std::string& name : level.particleEffects)
    {
        const auto found = templates.find(name);
        if (found == templates.end())
        {
            throw Library::Utils::InvalidOperationException("Unable to find particle effect '" + name + "'.");
        }
        // A name listed twice is instantiated twice, and each entry keeps its own index into the
        // section settings.
        particleEffects.push_back(&ParticleSystemController::InstantiateInScene(found->second, sceneCamera));
    }
    movingLayersController->Initialize(sceneCamera, game);
    playedGame = &game;
    // Subscribing comes last because the handler reads playedGame and particleEffects.
    sectionToken = game.LevelProgressDescription()->ActiveSectionChanged().Subscribe(
        [this](int oldSection, int newSection) { HandleActiveSectionChanged(oldSection, newSection); });
}

void EffectsController::HandleActiveSectionChanged(int oldSection, int newSection)
{
    // With no section to move to, the effects keep the settings they were last given.
    if (newSection < 0)
    {
        return;
    }
    const Level::LevelProgressDescription& timeline = *playedGame->LevelProgressDescription();
    const Level::LevelSection& section =
        *timeline.Level().levelSections.at(static_cast<std::size_t>(newSection));
    const Level::ActivePartDescription* current = timeline.CurrentPart();
    // Coming from no section, the new settings get duration 0. Otherwise they get a share of the
    // current part's duration: a part of duration 2 gives 2 * PRE_PART_COMPL_RATIO, and no current
    // part gives 0.
    const float duration = oldSection < 0 ? 0.0F
                                          : General::TimingConfig::PRE_PART_COMPL_RATIO *
                                                (current != nullptr ? current->duration : 0.0F);
    for (std::size_t i = 0; i < particleEffects.size(); ++i)
    {
        // Throws if the section has fewer settings than the level has effects, instead of reading
        // past the end.
        const Level::LevelSection::ParticleEffectConfig& config =
            section.effectsConfig.particleEffectsConfig.at(i);
        particleEffects[i]->UpdateConfig({config.particleStartColor, config.emittingIntensity}, duration);
    }
}

void EffectsController::PerformUpdate(bool isRunning)
{
    for (ParticleSystemController* effect : particleEffects)
    {
        effect->PerformUpdate(isRunning);
    }
    movingLayersController->PerformUpdate(isRunning);
}

} // namespace Korvale::Tavrine::Game::Scene::Environment
