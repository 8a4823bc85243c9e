/*
 * Shows a diamond at one fixed time in one chosen section and offers it again in each later cycle
 * of that section until one has been collected. PerformUpdate advances the diamond, hides it
 * outside its section and starts it when the emission time comes near. emissionResolved limits
 * this to one try per cycle, and ResolveCurrent clears it when the section or cycle changes.
 * Collect adds the diamond to the level's progress, whose count both ends the emissions and turns
 * EmittingSectionCollecting false. Initialize must run before PerformUpdate.
 */
#include "game/scene/diamonds/TutorialDiamondsEmitter.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/EngineContext.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/general/LoadedGame.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelProgressDescription.h"
#include "game/scene/audio/GameAudioManager.h"
#include "game/scene/diamonds/DiamondController.h"
#include "game/scene/planet/PlanetController.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/Exceptions.h"

namespace Korvale::Tavrine::Game::Scene::Diamonds
{

using Level::ActivePartDescription;
using Library::Utils::ExceptionUtils;

TutorialDiamondsEmitter::TutorialDiamondsEmitter(Settings tuning, Engine::SceneTemplate template_)
    : settings(tuning)
    , diamondTemplate(std::move(template_))
{
}

void TutorialDiamondsEmitter::Initialize(Planet::PlanetController* planet,
                                         Audio::GameAudioManager* audioManager)
{
    ExceptionUtils::AssertArgumentNotNull(planet, "planetController");
    ExceptionUtils::AssertArgumentNotNull(audioManager, "gameAudioManager");
    planetController = planet;
    gameAudioManager = audioManager;
    diamondInstance = diamondTemplate.Instantiate(Owner()).GetComponent<DiamondController>();
    // A template without the controller stops the setup here, since PerformUpdate uses the
    // instance without a null check.
    if (diamondInstance == nullptr)
    {
        throw Library::Utils::InvalidOperationException(
            "Unable to initialize diamonds - the diamond template has no diamond controller.");
    }
    diamondInstance->Initialize(planetController);
    const Level::LevelDefinition& level = *planetController->PlayedGame().LevelDefinition();
    if (level.audioConfig)
    {
        Engine::ResourceManager& resources = Owner().OwningScene().Context().resources;
        if (!level.audioConfig->diamondAppearanceAudioClip.empty())
        {
            appearanceClip = resources.Load<Engine::AudioClip>(level.audioConfig->diamondAppearanceAudioClip);
        }
        if (!level.audioConfig->diamondCollectAudioClip.empty())
        {
            collectClip = resources.Load<Engine::AudioClip>(level.audioConfig->diamondCollectAudioClip);
        }
    }
}

// Can be asked before Initialize or while no part is running, and is false then. It looks at the
// section and not at the part's type or the diamond, so it is also true in the pre part and
// between two tries.
bool TutorialDiamondsEmitter::EmittingSectionCollecting() const
{
    const Level::LevelProgressDescription* timeline =
        planetController != nullptr ? planetController->PlayedGame().LevelProgressDescription() : nullptr;
    if (timeline == nullptr || timeline->CurrentPart() == nullptr)
    {
        return false;
    }
    return timeline->CurrentPart()->characteristic.sectionIndex == settings.emitSectionIndex &&
           timeline->CollectedDiamondsCount() == 0;
}

void TutorialDiamondsEmitter::PerformUpdate()
{
    // Updated before the early returns, so that a shown diamond keeps running in parts that are
    // not verses.
    diamondInstance->PerformUpdate();
    const Level::LevelProgressDescription& timeline =
        *planetController->PlayedGame().LevelProgressDescription();
    const ActivePartDescription* current = timeline.CurrentPart();
    if (current == nullptr)
    {
        return;
    }
    if (diamondInstance->IsActive() && current->characteristic.sectionIndex != settings.emitSectionIndex)
    {
        diamondInstance->Deactivate();
    }
    if (current->type != ActivePartDescription::PartType::Verse)
    {
        return;
    }
    // Must come before the test of emissionResolved, as it clears that flag on a new cycle;
    // otherwise the first frame of a repeat would still see the old try.
    ResolveCurrent(current->characteristic);
    if (current->characteristic.sectionIndex != settings.emitSectionIndex ||
        timeline.CollectedDiamondsCount() > 0 || emissionResolved)
    {
        return;
    }
    // Counted from the end of the pre part: a section progress of 5 with a pre part of 2 gives 3.
    // The emission time is on this same scale.
    const float progress = timeline.GetSectionProgress(current) - currentSectionPreDuration;
    const float halfActive = diamondInstance->GetSettings().activeDuration / 2.0F;
    const float distance = settings.emitTime - progress;
    // Too early, so the try stays open. With 0.5 seconds of growing, 1 second active and an
    // emission time of 4, the wait ends at progress 3.0, one second ahead.
    if (distance > diamondInstance->GetSettings().appearanceDuration + halfActive)
    {
        return;
    }
    // Set before the checks below, so a missed moment is not tried again until the next cycle.
    emissionResolved = true;
    // At half the active duration or less there is no time left to grow. A diamond still shown
    // from the cycle before also blocks the try, because Activate throws on an active one.
    if (distance <= halfActive || diamondInstance->IsActive())
    {
        return;
    }
    diamondInstance->Activate(progress, settings.emitTime, currentSectionAppearanceConfig);
    if (appearanceClip)
    {
        gameAudioManager->PlaySfx(appearanceClip);
    }
}

void TutorialDiamondsEmitter::ResolveCurrent(const Level::PartCharacteristic& part)
{
    if (part.sectionIndex != currentLevelSectionIndex)
    {
        const Level::LevelProgressDescription& timeline =
            *planetController->PlayedGame().LevelProgressDescription();
        currentLevelSectionIndex = part.sectionIndex;
        currentLevelSectionCycle = part.cycleIndex;
        // The diamond keeps this pointer while shown, so the section it points into must stay in
        // place.
        currentSectionAppearanceConfig = &timeline.GetSection(part)->appearanceConfig;
        currentSectionPreDuration =
            timeline.GetPartDuration(Level::PartCharacteristic::Pre(part.sectionIndex));
        emissionResolved = false;
    }
    else if (part.cycleIndex != currentLevelSectionCycle)
    {
        currentLevelSectionCycle = part.cycleIndex;
        // A diamond that was not collected gets another try in the new cycle; once one has been
        // collected, the count in PerformUpdate prevents it.
        emissionResolved = false;
    }
}

// Does nothing before Initialize, with no diamond shown, or on a second call for the same diamond.
void TutorialDiamondsEmitter::Collect()
{
    if (diamondInstance == nullptr || !diamondInstance->IsActive() || !diamondInstance->Collect())
    {
        return;
    }
    planetController->PlayedGame().LevelProgressDescription()->AddDiamond();
    if (collectClip)
    {
        gameAudioManager->PlaySfx(collectClip);
    }
    // Raised last, so listeners are told after the diamond has been added to the progress.
    gemCollected.Raise();
}

} // namespace Korvale::Tavrine::Game::Scene::Diamonds
