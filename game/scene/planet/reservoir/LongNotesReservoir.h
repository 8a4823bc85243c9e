#pragma once

// The pool of long-note objects, filled when the scene starts, with the pool of their bars on the
// same scene object.

#include "game/scene/planet/LongNoteController.h"
#include "library/scene/SceneObjectsReservoir.h"

namespace Korvale::Tavrine::Game::Scene::Planet::Reservoir
{

class LongNoteBarsReservoir;

class LongNotesReservoir final : public Library::Scene::SceneObjectsReservoir<LongNoteController>
{
public:
    LongNotesReservoir(Engine::SceneTemplate noteTemplate, int capacity);

    // Fills the bar pool first, then this one; an invalid-operation failure without the bar pool.
    void Initialize() override;
    const LongNoteBarController* NoteBarTemplate() const;
    LongNoteBarsReservoir& NoteBarsReservoir() const { return *noteBarsReservoir; }
    // Runs action (LongNoteBarController&) on every idle bar.
    template <class Action> void PerformLongNoteBarsAction(Action&& action);

private:
    void InitializeObject(int index) override;

    LongNoteBarsReservoir* noteBarsReservoir = nullptr;
};

} // namespace Korvale::Tavrine::Game::Scene::Planet::Reservoir

#include "game/scene/planet/reservoir/LongNoteBarsReservoir.h"

namespace Korvale::Tavrine::Game::Scene::Planet::Reservoir
{

template <class Action> void LongNotesReservoir::PerformLongNoteBarsAction(Action&& action)
{
    noteBarsReservoir->PerformAction(std::forward<Action>(action));
}

} // namespace Korvale::Tavrine::Game::Scene::Planet::Reservoir
