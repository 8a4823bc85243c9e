/*
 * Follows the level's section changes and keeps two lists: decorations of the current section and
 * those fading out. A section change moves the first list into the second and takes new
 * decorations from the pool, with delays and durations scaled to the current part's length.
 * PerformUpdate then advances both lists and hands faded decorations back to the pool. Initialize
 * must run first, as it fills the pool and subscribes to the changes.
 */
#include "game/scene/environment/BackDecorationsController.h"

#include "engine/scene/SceneObject.h"
#include "game/general/LoadedGame.h"
#include "game/level/ActivePartDescription.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelProgressDescription.h"
#include "game/scene/planet/PlanetController.h"
#include "library/utils/ExceptionUtils.h"

#include <algorithm>

namespace Korvale::Tavrine::Game::Scene::Environment
{

using Config = Level::LevelSection::BackDecorationConfig;

BackDecorationsController::BackDecorationsController(BackDecorBase::Resources drawResources)
    : resources(std::move(drawResources))
{
    decorations.reserve(INITIAL_CAPACITY);
    disappearingDecorations.reserve(INITIAL_CAPACITY);
}

BackDecorationsController::~BackDecorationsController()
{
    // A controller that was never initialized has no game, and so nothing to unsubscribe.
    // Otherwise the handler must go, since it captures this object.
    if (auto* timeline = playedGame != nullptr ? playedGame->LevelProgressDescription() : nullptr)
    {
        timeline->ActiveSectionChanged().Unsubscribe(sectionToken);
    }
}

void BackDecorationsController::Initialize(Engine::Camera* camera, Planet::PlanetController* planet)
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(camera, "sceneCamera");
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(planet, "planetController");
    sceneCamera = camera;
    planetController = planet;
    playedGame = &planet->PlayedGame();
    // The pool is filled before subscribing, so the handler can't run against an empty one.
    pool.Fill(Owner(), sceneCamera, planetController, resources);
    sectionToken = playedGame->LevelProgressDescription()->ActiveSectionChanged().Subscribe(
        [this](int oldSection, int newSection) { HandleActiveSectionChanged(oldSection, newSection); });
}

void BackDecorationsController::HandleActiveSectionChanged(int oldSection, int newSection)
{
    const Level::ActivePartDescription* current =
        planetController->PlayedGame().LevelProgressDescription()->CurrentPart();
    // Without a current part the duration is zero, which makes the delays and fades below zero as
    // well.
    const float preDuration = current != nullptr ? current->duration : 0.0F;
    // A negative new section means none follows: the old decorations fade over the whole part and
    // nothing replaces them.
    if (newSection < 0)
    {
        StartRemoval(preDuration);
        return;
    }
    // With no section before this one there is nothing to remove, and the first appearance has its
    // own timing.
    if (oldSection < 0)
    {
        Create(newSection, FIRST_APPEARANCE_START_PRE_RATIO * preDuration,
               FIRST_APPERANCE_DURATION_PRE_RATIO * preDuration);
        return;
    }
    // Removal must come before creation, because StartRemoval takes everything in the current list
    // and would fade the new decorations too.
    StartRemoval(DISSAPEARANCE_DURATION_PRE_RATIO * preDuration);
    Create(newSection, APPERANCE_START_PRE_RATIO * preDuration, APPERANCE_DURATION_PRE_RATIO * preDuration);
}

void BackDecorationsController::StartRemoval(float duration)
{
    for (BackDecorBase* decoration : decorations)
    {
        decoration->StartRemovalFromScene(duration);
        disappearingDecorations.push_back(decoration);
    }
    decorations.clear();
}

void BackDecorationsController::Create(int sectionIndex, float appearanceDelay, float appearanceDuration)
{
    const Level::LevelDefinition& level = *planetController->PlayedGame().LevelDefinition();
    // A section index past the end throws here instead of reading outside the list.
    const Level::LevelSection& section = *level.levelSections.at(static_cast<std::size_t>(sectionIndex));
    for (const Config& config : section.effectsConfig.backDecorationsConfig)
    {
        decorations.push_back(&pool.Acquire(sectionIndex, config, appearanceDelay, appearanceDuration));
    }
}

void BackDecorationsController::PerformUpdate(bool isRunning)
{
    for (BackDecorBase* decoration : decorations)
    {
        decoration->PerformUpdate(isRunning);
    }
    // The predicate runs once for each element, so a faded decoration is released once and its
    // pointer dropped in the same pass. Release doesn't touch this list, which keeps the pass
    // valid.
    std::erase_if(disappearingDecorations,
                  [this, isRunning](BackDecorBase* decoration)
                  {
                      const bool gone = decoration->PerformDisappearingUpdate(isRunning);
                      if (gone)
                      {
                          pool.Release(*decoration);
                      }
                      return gone;
                  });
}

} // namespace Korvale::Tavrine::Game::Scene::Environment
