/*
 * Initializes each pooled short note in place and keeps a pointer to the bar of the first one as
 * the shared template.
 */
#include "game/scene/planet/reservoir/ShortNotesReservoir.h"

namespace Korvale::Tavrine::Game::Scene::Planet::Reservoir
{

ShortNotesReservoir::ShortNotesReservoir(Engine::SceneTemplate noteTemplate, int capacity)
    : SceneObjectsReservoir(std::move(noteTemplate), capacity)
{
}

void ShortNotesReservoir::InitializeObject(int index)
{
    ShortNoteController& note = *IdleObjects()[static_cast<std::size_t>(index)];
    note.Initialize();
    // Set only once, so later copies leave the template on the first note initialized.
    if (noteBarTemplate == nullptr)
    {
        noteBarTemplate = &note.Bar();
    }
}

} // namespace Korvale::Tavrine::Game::Scene::Planet::Reservoir
