/*
 * Initializes each pooled bar and remembers the first, so that a bar's properties can be read
 * without borrowing one.
 */
#include "game/scene/planet/reservoir/LongNoteBarsReservoir.h"

namespace Korvale::Tavrine::Game::Scene::Planet::Reservoir
{

LongNoteBarsReservoir::LongNoteBarsReservoir(Engine::SceneTemplate barTemplate, int capacity)
    : SceneObjectsReservoir(std::move(barTemplate), capacity)
{
}

void LongNoteBarsReservoir::InitializeObject(int index)
{
    LongNoteBarController& bar = *IdleObjects()[static_cast<std::size_t>(index)];
    bar.Initialize();
    // Later bars leave the pointer alone, so it keeps naming the same bar.
    if (noteBarTemplate == nullptr)
    {
        noteBarTemplate = &bar;
    }
}

} // namespace Korvale::Tavrine::Game::Scene::Planet::Reservoir
