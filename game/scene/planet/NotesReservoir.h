#pragma once

// Where a circular staff takes its note objects from: the short-note and long-note pools. Filling them
// also moves every bar's trail under the trails parent, so that trails are not children of moving bars.

#include "engine/scene/Component.h"

namespace Korvale::Engine
{
class SceneObject;
}

namespace Korvale::Tavrine::Game::Scene::Planet
{

namespace Reservoir
{
class LongNotesReservoir;
class ShortNotesReservoir;
} // namespace Reservoir

class NotesReservoir final : public Engine::Component
{
public:
    NotesReservoir(Reservoir::ShortNotesReservoir* shortNotesReservoir,
                   Reservoir::LongNotesReservoir* longNotesReservoir);

    void Initialize(Engine::SceneObject* trailsParent);

    Reservoir::ShortNotesReservoir& ShortNotesReservoir() const { return *shortNotesReservoir; }
    Reservoir::LongNotesReservoir& LongNotesReservoir() const { return *longNotesReservoir; }

private:
    void SeparateShortNoteTrails();
    void SeparateLongNoteTrails();

    Engine::SceneObject* trailsParent = nullptr;
    Reservoir::ShortNotesReservoir* shortNotesReservoir;
    Reservoir::LongNotesReservoir* longNotesReservoir;
};

} // namespace Korvale::Tavrine::Game::Scene::Planet
