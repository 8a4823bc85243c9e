/*
 * Decides on which pulse beats of a level a diamond shows and drives the one diamond instance that
 * serves them all. Each update advances the level time and the diamond, hides a diamond whose
 * section is over, refreshes the cached section values and then asks ResolveNextEmissionTime for a
 * beat to prepare. AcceptsCandidate weighs that beat against the limits and a random number, and
 * an accepted one starts the diamond. Collect reports a caught diamond to the level's progress.
 * Initialize must run before PerformUpdate, which uses the pointers it sets without checking them.
 */
#include "game/scene/diamonds/DiamondsEmitter.h"

#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/AggregateModel.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/EngineContext.h"
#include "engine/core/FrameClock.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/general/LoadedGame.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelProgressDescription.h"
#include "game/level/LevelVerse.h"
#include "game/scene/GameRandom.h"
#include "game/scene/audio/GameAudioManager.h"
#include "game/scene/diamonds/DiamondController.h"
#include "game/scene/planet/PlanetController.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/Exceptions.h"

#include <algorithm>
#include <cmath>

namespace Korvale::Tavrine::Game::Scene::Diamonds
{

using Level::ActivePartDescription;
using Library::Utils::ExceptionUtils;

DiamondsEmitter::DiamondsEmitter(Engine::SceneTemplate template_, GameRandom* randomSource,
                                 Common::Persistency::IPersistencyManager* persistency)
    : diamondTemplate(std::move(template_))
    , random(randomSource)
    , persistencyManager(persistency)
{
    ExceptionUtils::AssertArgumentNotNull(random, "random");
}

void DiamondsEmitter::Initialize(Planet::PlanetController* planet, Audio::GameAudioManager* audioManager)
{
    ExceptionUtils::AssertArgumentNotNull(planet, "planetController");
    ExceptionUtils::AssertArgumentNotNull(audioManager, "gameAudioManager");
    planetController = planet;
    gameAudioManager = audioManager;
    Engine::EngineContext& context = Owner().OwningScene().Context();
    clock = &context.clock;
    diamondInstance = diamondTemplate.Instantiate(Owner()).GetComponent<DiamondController>();
    if (diamondInstance == nullptr)
    {
        throw Library::Utils::InvalidOperationException(
            "Unable to initialize diamonds - the diamond template has no diamond controller.");
    }
    diamondInstance->Initialize(planetController);

    const Level::LevelDefinition& level = *planetController->PlayedGame().LevelDefinition();
    // Without a loaded persistency manager the held total counts as 0, so the level's own limit
    // alone decides.
    const int held = persistencyManager != nullptr && persistencyManager->Initialized()
                         ? persistencyManager->AggregateModel().TotalDiamondsCount()
                         : 0;
    const int levelLimit = level.prizesConfig ? level.prizesConfig->maxDiamondsEmitted : 0;
    // With 997 diamonds held and a level limit of 5, two may still be emitted; a total above 999
    // gives 0 and not a negative limit.
    maxDiamonds = std::max(0, std::min(MAX_TOTAL_DIAMONDS - held, levelLimit));
    emissionProbability = level.prizesConfig ? level.prizesConfig->diamondEmissionProb : 0.0F;
    if (level.audioConfig)
    {
        // Kept for the whole game: the section loader lets go of every clip a section does not list.
        if (!level.audioConfig->diamondAppearanceAudioClip.empty())
        {
            appearanceClip =
                context.resources.Load<Engine::AudioClip>(level.audioConfig->diamondAppearanceAudioClip);
        }
        if (!level.audioConfig->diamondCollectAudioClip.empty())
        {
            collectClip =
                context.resources.Load<Engine::AudioClip>(level.audioConfig->diamondCollectAudioClip);
        }
    }
}

// Looks only at the first beat after time, so beat 0 is never offered. The period must be above
// zero, which PerformUpdate checks first. It must also exceed half the active duration, or each
// beat is already too near when it becomes the next one.
bool DiamondsEmitter::ResolveNextEmissionTime(float time, const EmissionWindow& window,
                                              int& lastResolvedIndex, float& emissionTime)
{
    const float period = window.pulsePeriod;
    const int next = static_cast<int>(std::floor(time / period)) + 1;
    if (next <= lastResolvedIndex)
    {
        return false;
    }
    // Rounded, because a quotient such as 7.999 would lose a beat if it were cut off. A duration
    // of 8 seconds with a period of 2 gives 4 beats, of which 1 to 3 are offered, at 2, 4 and 6
    // seconds.
    const auto beatsInCycle =
        static_cast<int>(std::nearbyint(static_cast<double>(window.sectionDuration) / period));
    if (next < beatsInCycle)
    {
        const float beat = static_cast<float>(next) * period;
        const float halfActive = window.activeDuration / 2.0F;
        // With 0.5 seconds of growing and 1 second active, a beat more than 1.0 seconds away is
        // left unresolved and looked at again in the next frame.
        if (beat - time > window.appearanceDuration + halfActive)
        {
            return false;
        }
        // Marked before the lateness check, so a beat that is too near is used up as well. At time
        // 3.2 with a period of 1, beat 4 is 0.8 seconds away and is offered; first seen at 3.6, it
        // is 0.4 away and dropped.
        lastResolvedIndex = next;
        if (beat - time > halfActive)
        {
            emissionTime = beat;
            return true;
        }
        return false;
    }
    lastResolvedIndex = next;
    return false;
}

bool DiamondsEmitter::AcceptsCandidate(const EmissionState& state, float randomValue)
{
    if (state.diamondShown || state.emittedDiamonds >= state.maxDiamonds)
    {
        return false;
    }
    // The count is tested first because lastEmissionTime starts at 0, which would otherwise block
    // the first three seconds of the level.
    if (state.emittedDiamonds > 0 && state.now - state.lastEmissionTime < MIN_EMISSION_TIME_DIF)
    {
        return false;
    }
    // The chance shrinks with each repeat of the section: a probability of 0.6 becomes 0.3 in the
    // second cycle and 0.2 in the third.
    return randomValue <= state.emissionProbability / static_cast<float>(state.cycleIndex + 1);
}

void DiamondsEmitter::PerformUpdate()
{
    levelTime += clock->DeltaTime();
    // Runs ahead of the early returns, so a shown diamond also moves on outside verses, and one
    // that ends in this frame no longer counts as shown below.
    diamondInstance->PerformUpdate();
    const Level::LevelProgressDescription& timeline =
        *planetController->PlayedGame().LevelProgressDescription();
    const ActivePartDescription* current = timeline.CurrentPart();
    if (current == nullptr)
    {
        return;
    }
    // Comes before the verse check, so the diamond goes as soon as another section begins, even if
    // that section opens with its pre part.
    EndDiamondOfEndedSection(current->characteristic.sectionIndex);
    if (current->type != ActivePartDescription::PartType::Verse)
    {
        return;
    }
    // Has to precede the reading of the pulse period and durations, which it reloads when the
    // section changes.
    ResolveCurrent(current->characteristic);
    // A section without a diamond pulse has no diamonds.
    if (pulsePeriod <= 0.0F)
    {
        return;
    }
    // Seconds since the first verse began: a section progress of 5.0 with a pre part of 2.0 and a
    // time shift of 0.5 gives 2.5. Before that moment the value is held at 0.
    const float time = std::max(0.0F, timeline.GetSectionProgress(current) - currentSectionPreDuration -
                                          currentSectionTimeShift);
    const DiamondController::Settings& diamond = diamondInstance->GetSettings();
    const EmissionWindow window{pulsePeriod, currentSectionDuration, diamond.appearanceDuration,
                                diamond.activeDuration};
    float emissionTime = 0.0F;
    // The beat is used up by this call whatever follows, so a refused beat gets no second try in
    // the same cycle.
    if (!ResolveNextEmissionTime(time, window, lastResolvedEmissionIndex, emissionTime))
    {
        return;
    }
    // The gap between emissions is left to AcceptsCandidate, so a beat refused for that reason
    // still takes a number from the random sequence.
    EmissionState state;
    state.diamondShown = diamondInstance->IsActive();
    state.emittedDiamonds = emittedDiamonds;
    state.maxDiamonds = maxDiamonds;
    state.now = levelTime;
    state.lastEmissionTime = lastEmissionTime;
    state.emissionProbability = emissionProbability;
    state.cycleIndex = currentLevelSectionCycle;
    // A number is drawn once per candidate (none while a diamond is shown or the limit is reached),
    // so that the sequence follows the beats and not the frame rate.
    if (state.diamondShown || emittedDiamonds >= maxDiamonds || !AcceptsCandidate(state, random->NextUnit()))
    {
        return;
    }
    // This is when the diamond starts to grow, not the beat it is meant for, so the minimum gap is
    // measured between starts.
    lastEmissionTime = levelTime;
    // Activate throws for a shown diamond or a time outside the growing phase; the checks above
    // rule out both, as the beat window matches its range.
    diamondInstance->Activate(time, emissionTime, currentSectionAppearanceConfig);
    diamondSectionIndex = currentLevelSectionIndex;
    // Counts diamonds shown, so a missed one uses up the level's limit too.
    ++emittedDiamonds;
    if (appearanceClip)
    {
        gameAudioManager->PlaySfx(appearanceClip);
    }
}

// Compares sections and not cycles: a diamond stays when its own section merely repeats.
void DiamondsEmitter::EndDiamondOfEndedSection(int currentSectionIndex)
{
    if (!diamondInstance->IsActive())
    {
        diamondSectionIndex = -1;
        return;
    }
    if (currentSectionIndex != diamondSectionIndex)
    {
        diamondInstance->Deactivate();
        diamondSectionIndex = -1;
    }
}

void DiamondsEmitter::ResolveCurrent(const Level::PartCharacteristic& part)
{
    if (part.sectionIndex != currentLevelSectionIndex)
    {
        const Level::LevelProgressDescription& timeline =
            *planetController->PlayedGame().LevelProgressDescription();
        const Level::LevelSection& section = *timeline.GetSection(part);
        currentLevelSectionIndex = part.sectionIndex;
        currentLevelSectionCycle = part.cycleIndex;
        pulsePeriod = section.prizesConfig ? section.prizesConfig->diamondsPulsePeriod : 0.0F;
        // Points into the section itself, so the section has to stay in place while a diamond uses
        // its colours.
        currentSectionAppearanceConfig = &section.appearanceConfig;
        currentSectionPreDuration =
            timeline.GetPartDuration(Level::PartCharacteristic::Pre(part.sectionIndex));
        currentSectionDuration = timeline.GetSectionDuration(part.sectionIndex) - currentSectionPreDuration;
        // Needs a section with at least one verse.
        currentSectionTimeShift = section.verses.front()->timeShift;
        // Beats are numbered from 1, so -1 leaves them all open.
        lastResolvedEmissionIndex = -1;
    }
    else if (part.cycleIndex != currentLevelSectionCycle)
    {
        // A repeat has the same durations and pulse, so only the cycle and the used-up beats
        // change.
        currentLevelSectionCycle = part.cycleIndex;
        lastResolvedEmissionIndex = -1;
    }
}

void DiamondsEmitter::Collect()
{
    // A call before Initialize, without a shown diamond or for one already collected does nothing,
    // so each diamond is added once.
    if (diamondInstance == nullptr || !diamondInstance->IsActive() || !diamondInstance->Collect())
    {
        return;
    }
    planetController->PlayedGame().LevelProgressDescription()->AddDiamond();
    if (collectClip)
    {
        gameAudioManager->PlaySfx(collectClip);
    }
}

} // namespace Korvale::Tavrine::Game::Scene::Diamonds
