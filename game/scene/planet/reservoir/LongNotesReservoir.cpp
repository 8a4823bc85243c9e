/*
 * Fills the pool of long notes and gives each note the bars' pool that shares its scene object.
 */
#include "game/scene/planet/reservoir/LongNotesReservoir.h"

namespace Korvale::Tavrine::Game::Scene::Planet::Reservoir
{

LongNotesReservoir::LongNotesReservoir(Engine::SceneTemplate noteTemplate, int capacity)
    : SceneObjectsReservoir(std::move(noteTemplate), capacity)
{
}

void LongNotesReservoir::Initialize()
{
    noteBarsReservoir = Owner().GetComponent<LongNoteBarsReservoir>();
    if (noteBarsReservoir == nullptr)
    {
        throw Library::Utils::InvalidOperationException(
            "Unable to initialize long notes reservoir - the bars reservoir is missing.");
    }
    // The bars are made first, so the pool handed to each note below is already filled.
    noteBarsReservoir->Initialize();
    SceneObjectsReservoir::Initialize();
}

const LongNoteBarController* LongNotesReservoir::NoteBarTemplate() const
{
    // Before Initialize has found the bars' pool, the answer is none.
    return noteBarsReservoir == nullptr ? nullptr : noteBarsReservoir->NoteBarTemplate();
}

void LongNotesReservoir::InitializeObject(int index)
{
    IdleObjects()[static_cast<std::size_t>(index)]->Initialize(noteBarsReservoir);
}

} // namespace Korvale::Tavrine::Game::Scene::Planet::Reservoir
