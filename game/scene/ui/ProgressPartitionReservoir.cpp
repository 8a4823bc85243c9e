/*
 * Passes the bar's controller to each pooled segment; only a pointer is kept, so the controller
 * must still exist whenever a segment is prepared.
 */
#include "game/scene/ui/ProgressPartitionReservoir.h"

#include <utility>

namespace Korvale::Tavrine::Game::Scene::UI
{

ProgressPartitionReservoir::ProgressPartitionReservoir(Engine::SceneTemplate partitionTemplate, int capacity,
                                                       GameProgressController& controller)
    : SceneObjectsReservoir(std::move(partitionTemplate), capacity)
    , progressController(&controller)
{
}

void ProgressPartitionReservoir::InitializeObject(int index)
{
    // `index` counts within the idle objects, so the segment must already be there.
    IdleObjects()[static_cast<std::size_t>(index)]->Initialize(progressController);
}

} // namespace Korvale::Tavrine::Game::Scene::UI
