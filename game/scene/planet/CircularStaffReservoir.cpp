/*
 * Lends staff objects out of a pool and ties their visibility to who holds them. Initialize looks
 * up the two components that every staff depends on and keeps them for InitializeObject, which
 * passes them to each staff as it is prepared. GetObject and ReturnObject add only the switching
 * on and off to the pooling of the base class.
 */
#include "game/scene/planet/CircularStaffReservoir.h"

#include "engine/scene/SceneObject.h"
#include "game/scene/planet/NotesReservoir.h"
#include "game/scene/planet/PlanetController.h"

namespace Korvale::Tavrine::Game::Scene::Planet
{

CircularStaffReservoir::CircularStaffReservoir(Engine::SceneTemplate staffTemplate, int capacity)
    : SceneObjectsReservoir(std::move(staffTemplate), capacity)
{
}

void CircularStaffReservoir::Initialize()
{
    planetController = Owner().GetComponent<PlanetController>();
    notesReservoir = Owner().GetComponent<NotesReservoir>();
    if (planetController == nullptr || notesReservoir == nullptr)
    {
        throw Library::Utils::InvalidOperationException("Unable to initialize staff reservoir - the planet "
                                                        "controller or the notes reservoir is missing.");
    }
    // Comes last, because InitializeObject needs both pointers while the pool is being filled.
    SceneObjectsReservoir::Initialize();
}

CircularStaffController* CircularStaffReservoir::GetObject()
{
    CircularStaffController* staff = SceneObjectsReservoir::GetObject();
    staff->Owner().SetActive(true);
    return staff;
}

void CircularStaffReservoir::ReturnObject(CircularStaffController* obj)
{
    SceneObjectsReservoir::ReturnObject(obj);
    obj->Owner().SetActive(false);
}

void CircularStaffReservoir::InitializeObject(int index)
{
    // The index counts within the idle list, so the new staff must already be in it.
    CircularStaffController& staff = *IdleObjects()[static_cast<std::size_t>(index)];
    staff.Owner().SetActive(false);
    staff.Initialize(planetController, notesReservoir);
}

} // namespace Korvale::Tavrine::Game::Scene::Planet
