/*
 * Links the level's match events to the two ring emitters. A section change hands both emitters
 * that section's colours, and a match asks the controls where the finger of that side is and
 * passes the point on. The emitters refuse a match without a configuration, so a section change
 * has to reach them before the first ring. The subscriptions capture this object and are taken
 * back in the destructor.
 */
#include "game/scene/touch/TouchEffectsController.h"

#include "engine/render/Mesh.h"
#include "game/controls/IGameControls.h"
#include "game/general/LoadedGame.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelProgressDescription.h"
#include "game/level/LevelSection.h"
#include "game/level/StaffData.h"
#include "game/scene/touch/TouchCircleParticleSystemController.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/GeometryUtils.h"

namespace Korvale::Tavrine::Game::Scene::Touch
{

using Library::Utils::ExceptionUtils;

TouchEffectsController::TouchEffectsController(Settings tuning, Wiring sceneWiring)
    : settings(tuning)
    , wiring(sceneWiring)
{
}

// Unsubscribes only while the game still holds the timeline subscribed to. If the game has another
// one by now, the stored pointer is merely compared and not dereferenced. A null timeline means
// Initialize did not get as far as subscribing.
TouchEffectsController::~TouchEffectsController()
{
    if (timeline != nullptr && timeline == playedGame->LevelProgressDescription())
    {
        timeline->ActiveSectionChanged().Unsubscribe(sectionToken);
        timeline->NoteMatched().Unsubscribe(matchedToken);
        timeline->NoteLongBarMatched().Unsubscribe(barMatchedToken);
    }
}

void TouchEffectsController::Initialize(const std::vector<std::unique_ptr<Controls::IGameControls>>* controls,
                                        const General::LoadedGame& game)
{
    ExceptionUtils::AssertArgumentNotNull(controls, "gameControls");
    ExceptionUtils::AssertArgumentNotNull(wiring.leftEffectController, "leftEffectController");
    ExceptionUtils::AssertArgumentNotNull(wiring.rightEffectController, "rightEffectController");
    ExceptionUtils::AssertArgumentNotNull(wiring.sceneCamera, "sceneCamera");
    gameControls = controls;
    // A ring of outer diameter 1: with a width of 0.08 the inner radius is 0.42 and the outer 0.5.
    // Both emitters share the one mesh.
    const std::shared_ptr<Engine::Mesh> ring = Library::Utils::GeometryUtils::CreateNgonMesh(
        settings.circleVerticesCount, 0.5F - settings.circleWidth, 0.5F, nullptr, {1, 1, 1, 1}, {1, 1, 1, 1},
        true, false);
    wiring.leftEffectController->Initialize(wiring.sceneCamera, ring);
    wiring.rightEffectController->Initialize(wiring.sceneCamera, ring);
    playedGame = &game;
    // The game must already have its timeline, as the subscriptions below dereference it.
    timeline = game.LevelProgressDescription();
    sectionToken = timeline->ActiveSectionChanged().Subscribe([this](int, int newSection)
                                                              { HandleActiveSectionChanged(newSection); });
    matchedToken = timeline->NoteMatched().Subscribe(
        [this](const Level::StaffData::Note& note, int, Level::PartCharacteristic, bool isLeft)
        {
            // A long note gets its rings from the bar event below, one for each matched bar, so it
            // is left out here.
            if (!note.IsLong())
            {
                HandleMatch(isLeft);
            }
        });
    barMatchedToken = timeline->NoteLongBarMatched().Subscribe(
        [this](const Level::StaffData::Note&, int, Level::PartCharacteristic, bool isLeft, int)
        { HandleMatch(isLeft); });
}

void TouchEffectsController::HandleActiveSectionChanged(int newSection)
{
    // A negative index means no section; the emitters then keep the colours they have.
    if (newSection < 0)
    {
        return;
    }
    const Level::LevelSection& section =
        *timeline->Level().levelSections.at(static_cast<std::size_t>(newSection));
    wiring.leftEffectController->UpdateConfiguration(
        &section.effectsConfig.leftEffectsConfig.touchEffectConfig);
    wiring.rightEffectController->UpdateConfiguration(
        &section.effectsConfig.rightEffectsConfig.touchEffectConfig);
}

// The first control that reports the side as held supplies the point and ends the search, so one
// match gives at most one ring. If none holds the side, no ring appears.
void TouchEffectsController::HandleMatch(bool isLeft)
{
    for (const auto& controls : *gameControls)
    {
        Engine::Vector2 coords;
        if (isLeft ? controls->IsLeftActionActive(coords) : controls->IsRightActionActive(coords))
        {
            (isLeft ? wiring.leftEffectController : wiring.rightEffectController)->HandleMatch(coords);
            return;
        }
    }
}

} // namespace Korvale::Tavrine::Game::Scene::Touch
