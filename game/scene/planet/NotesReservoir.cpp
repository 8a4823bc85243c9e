/*
 * Checks and stores its pointers, then for each of its two note pools runs the pool's own
 * Initialize and walks its objects to hand every trail the same parent. Nothing is checked before
 * Initialize, so the accessors that dereference the pool pointers depend on it having succeeded.
 */
#include "game/scene/planet/NotesReservoir.h"

#include "engine/scene/SceneObject.h"
#include "game/scene/planet/reservoir/LongNotesReservoir.h"
#include "game/scene/planet/reservoir/ShortNotesReservoir.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Game::Scene::Planet
{

using Library::Utils::ExceptionUtils;

NotesReservoir::NotesReservoir(Reservoir::ShortNotesReservoir* shortNotes,
                               Reservoir::LongNotesReservoir* longNotes)
    : shortNotesReservoir(shortNotes)
    , longNotesReservoir(longNotes)
{
}

void NotesReservoir::Initialize(Engine::SceneObject* parent)
{
    ExceptionUtils::AssertArgumentNotNull(parent, "trailsParent");
    ExceptionUtils::AssertArgumentNotNull(shortNotesReservoir, "shortNotesReservoir");
    ExceptionUtils::AssertArgumentNotNull(longNotesReservoir, "longNotesReservoir");
    // Stored before either Separate method runs, since their lambdas dereference this field.
    trailsParent = parent;
    shortNotesReservoir->Initialize();
    // Has to follow the pool's Initialize, because the walk reaches only notes the pool already
    // holds.
    SeparateShortNoteTrails();
    longNotesReservoir->Initialize();
    SeparateLongNoteTrails();
}

void NotesReservoir::SeparateShortNoteTrails()
{
    shortNotesReservoir->PerformAction([this](ShortNoteController& note)
                                       { note.SeparateTrail(*trailsParent); });
}

void NotesReservoir::SeparateLongNoteTrails()
{
    longNotesReservoir->PerformLongNoteBarsAction([this](LongNoteBarController& bar)
                                                  { bar.SeparateTrail(*trailsParent); });
}

} // namespace Korvale::Tavrine::Game::Scene::Planet
