#pragma once

// The pool of long-note bars, filled when the scene starts; long notes borrow their rows from it.

#include "game/scene/planet/LongNoteBarController.h"
#include "library/scene/SceneObjectsReservoir.h"

namespace Korvale::Tavrine::Game::Scene::Planet::Reservoir
{

class LongNoteBarsReservoir final : public Library::Scene::SceneObjectsReservoir<LongNoteBarController>
{
public:
    LongNoteBarsReservoir(Engine::SceneTemplate barTemplate, int capacity);

    // The first copy, which stands for all of them; none while the pool holds no copy.
    const LongNoteBarController* NoteBarTemplate() const { return noteBarTemplate; }

private:
    void InitializeObject(int index) override;

    const LongNoteBarController* noteBarTemplate = nullptr;
};

} // namespace Korvale::Tavrine::Game::Scene::Planet::Reservoir
