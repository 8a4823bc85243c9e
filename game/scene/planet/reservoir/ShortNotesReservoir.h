#pragma once

// The pool of short-note objects, filled when the scene starts. Its first copy's bar stands for all of
// them when a staff measures the width of a short note's bar.

#include "game/scene/planet/ShortNoteController.h"
#include "library/scene/SceneObjectsReservoir.h"

namespace Korvale::Tavrine::Game::Scene::Planet::Reservoir
{

class ShortNotesReservoir final : public Library::Scene::SceneObjectsReservoir<ShortNoteController>
{
public:
    ShortNotesReservoir(Engine::SceneTemplate noteTemplate, int capacity);

    // None while the pool holds no copy.
    const CircularNoteBarController* NoteBarTemplate() const { return noteBarTemplate; }

private:
    void InitializeObject(int index) override;

    const CircularNoteBarController* noteBarTemplate = nullptr;
};

} // namespace Korvale::Tavrine::Game::Scene::Planet::Reservoir
