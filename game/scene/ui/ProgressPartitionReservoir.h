#pragma once

// The pool of the progress bar's lit segments, a component of the bar's scene object: every segment
// is made hidden and prepared with the bar once, when the level starts.

#include "game/scene/ui/ProgressPartitionController.h"
#include "library/scene/SceneObjectsReservoir.h"

namespace Korvale::Tavrine::Game::Scene::UI
{

class ProgressPartitionReservoir final
    : public Library::Scene::SceneObjectsReservoir<ProgressPartitionController>
{
public:
    ProgressPartitionReservoir(Engine::SceneTemplate partitionTemplate, int capacity,
                               GameProgressController& progressController);

private:
    void InitializeObject(int index) override;

    GameProgressController* progressController;
};

} // namespace Korvale::Tavrine::Game::Scene::UI
