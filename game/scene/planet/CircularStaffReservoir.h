#pragma once

// The pool of circular staves, a component of the planet's scene object. Each staff is made hidden and
// prepared once with the planet and the note pools; it is shown while handed out.

#include "game/scene/planet/CircularStaffController.h"
#include "library/scene/SceneObjectsReservoir.h"

namespace Korvale::Tavrine::Game::Scene::Planet
{

class CircularStaffReservoir final : public Library::Scene::SceneObjectsReservoir<CircularStaffController>
{
public:
    CircularStaffReservoir(Engine::SceneTemplate staffTemplate, int capacity);

    // Finds the planet controller and the note pools on its own scene object, then fills the pool; an
    // invalid-operation failure when either is missing.
    void Initialize() override;
    CircularStaffController* GetObject() override;
    void ReturnObject(CircularStaffController* obj) override;

private:
    void InitializeObject(int index) override;

    PlanetController* planetController = nullptr;
    NotesReservoir* notesReservoir = nullptr;
};

} // namespace Korvale::Tavrine::Game::Scene::Planet
