/*
 * Both sides go through the same steps each frame: a touch that is over is ended, the planet is
 * asked for the side's next note, and a press follows once the staff's elapsed beats reach that
 * note. What must last between frames, the note last dealt with and any touch in progress, is kept
 * in the Side record.
 */
#include "support/AutoplayPlayer.h"

#include "game/controls/IGameControlHandler.h"
#include "game/level/ActivePartDescription.h"
#include "game/scene/planet/CircularStaffController.h"
#include "game/scene/planet/PlanetController.h"

namespace Korvale::Testing
{

using Tavrine::Game::Level::StaffType;
using Tavrine::Game::Scene::Planet::CircularStaffController;

AutoplayPlayer::AutoplayPlayer(const Tavrine::Game::Scene::Planet::PlanetController& planetController,
                               Tavrine::Game::Controls::IGameControlHandler& controlHandler, MissRule rule)
    : planet(planetController)
    , handler(controlHandler)
    , missRule(std::move(rule))
{
}

void AutoplayPlayer::PerformUpdate()
{
    Update(left);
    Update(right);
}

void AutoplayPlayer::Update(Side& side)
{
    // Releasing before the lookup leaves the side free, so a new note can be pressed in this same
    // update.
    if (side.releaseNextFrame)
    {
        Release(side);
    }
    if (side.holding)
    {
        const auto& note = side.heldStaff->Data()->notes[static_cast<std::size_t>(side.noteIndex)];
        const bool samePart = side.heldStaff->LevelPart() != nullptr &&
                              side.heldStaff->LevelPart()->characteristic == side.part;
        // The hold lasts only while the staff still shows this part and this note as next; with a
        // PositionEnd() of 6, it goes on at beat 5.9 and ends at 6.0.
        if (samePart && side.heldStaff->NextNoteIndex() == side.noteIndex &&
            side.heldStaff->BeatsElapsed() < note.PositionEnd())
        {
            return;
        }
        Release(side);
    }
    CircularStaffController* staff = nullptr;
    const int index = planet.GetNextNoteIndex(side.staffType, staff);
    if (index < 0)
    {
        return;
    }
    const auto& characteristic = staff->LevelPart()->characteristic;
    // The index alone would not do: note 0 of a new part would be taken for note 0 of the last
    // one.
    if (index == side.noteIndex && characteristic == side.part)
    {
        return;
    }
    const auto& note = staff->Data()->notes[static_cast<std::size_t>(index)];
    if (staff->BeatsElapsed() < note.position)
    {
        return;
    }
    // Stored before the rule is asked, so a note let go by is neither asked about nor pressed on
    // later frames.
    side.part = characteristic;
    side.noteIndex = index;
    if (missRule && missRule(characteristic, side.staffType == StaffType::Left, index))
    {
        return;
    }
    Press(side);
    side.heldStaff = staff;
    side.holding = note.IsLong();
    side.releaseNextFrame = !note.IsLong();
}

void AutoplayPlayer::Press(const Side& side)
{
    ++touches;
    if (side.staffType == StaffType::Left)
    {
        handler.HandleActionLeftStart();
    }
    else
    {
        handler.HandleActionRightStart();
    }
}

void AutoplayPlayer::Release(Side& side)
{
    side.holding = false;
    side.releaseNextFrame = false;
    side.heldStaff = nullptr;
    if (side.staffType == StaffType::Left)
    {
        handler.HandleActionLeftEnd();
    }
    else
    {
        handler.HandleActionRightEnd();
    }
}

} // namespace Korvale::Testing
