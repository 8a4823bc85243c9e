/*
 * Plays a level by itself, turning the staffs' beat clocks into start and end calls on the control
 * handler. Each running Update either answers a tutorial break or serves the left side, the right
 * side and the diamond in turn. For a side, UpdateSide first ends a touch that is due, then looks
 * through the verses for notes whose shifted moment fell inside the last time step, and
 * PressNotesInStep touches them. The Side records and middleHeld carry a touch from one frame to
 * the next, and the Is...ActionActive queries only read them.
 */
#include "game/scene/autoplay/AutoplayControls.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "game/controls/IGameControlHandler.h"
#include "game/general/LoadedGame.h"
#include "game/level/ActivePartDescription.h"
#include "game/level/LevelProgressDescription.h"
#include "game/scene/diamonds/DiamondController.h"
#include "game/scene/diamonds/IDiamondsEmitter.h"
#include "game/scene/game/ITutorialController.h"
#include "game/scene/planet/CircularStaffController.h"
#include "game/scene/planet/IGizmoController.h"
#include "game/scene/planet/PlanetController.h"

#include <algorithm>

namespace Korvale::Tavrine::Game::Scene::Autoplay
{

using Level::StaffType;
using Planet::CircularStaffController;

AutoplayControls::AutoplayControls(const Planet::PlanetController& planetController,
                                   Tavrine::Game::Controls::IGameControlHandler& controlHandler,
                                   double offset, MissRule rule,
                                   const Game::ITutorialController* tutorialController)
    : planet(planetController)
    , handler(controlHandler)
    , offsetSeconds(offset)
    , missRule(std::move(rule))
    , tutorial(tutorialController)
{
}

bool AutoplayControls::IsLeftActionActive(Engine::Vector2& coords) const
{
    return IsSideActive(left, planet.GizmoLeft(), coords);
}

bool AutoplayControls::IsRightActionActive(Engine::Vector2& coords) const
{
    return IsSideActive(right, planet.GizmoRight(), coords);
}

bool AutoplayControls::IsSideActive(const Side& side, const Planet::IGizmoController* gizmo,
                                    Engine::Vector2& coords) const
{
    // A short note's touch counts as active too, from its press until the Update that lets it go.
    if (!side.holding && !side.releaseNextFrame)
    {
        return false;
    }
    // It touches the side's gizmo, where a player's finger would be.
    const Engine::Camera* camera = planet.SceneCamera();
    // Without a camera or gizmo the touch is still reported, and coords keeps the caller's value.
    if (camera != nullptr && gizmo != nullptr)
    {
        const Engine::Vector3 screen = camera->WorldToScreenPoint(gizmo->Owner().GetTransform().Position());
        coords = {screen.x, screen.y};
    }
    return true;
}

bool AutoplayControls::IsMiddleActionActive(Engine::Vector2&) const
{
    return middleHeld;
}

void AutoplayControls::Update(bool isRunning)
{
    // Nothing is let go here: a touch begun before the stop stays held until the level runs again.
    if (!isRunning)
    {
        return;
    }
    if (tutorial != nullptr && tutorial->IsPaused())
    {
        FollowTutorialBreak();
        return;
    }
    UpdateSide(left);
    UpdateSide(right);
    UpdateMiddle();
}

void AutoplayControls::UpdateMiddle()
{
    // A tap on the middle lasts from one call to the next: this branch ends it before another
    // diamond is looked at.
    if (middleHeld)
    {
        middleHeld = false;
        handler.HandleActionMiddleEnd();
        return;
    }
    const Diamonds::IDiamondsEmitter* emitter = planet.DiamondsEmitter();
    const Diamonds::DiamondController* diamond = emitter != nullptr ? emitter->Diamond() : nullptr;
    if (diamond == nullptr || !diamond->IsActive() || diamond->Collected())
    {
        return;
    }
    const Diamonds::DiamondController::Settings& timing = diamond->GetSettings();
    // With an appearance of 1 second and an active phase of 2, the tap comes once the diamond's
    // clock reaches 2.
    if (diamond->ClockValue() < timing.appearanceDuration + timing.activeDuration / 2.0F)
    {
        return;
    }
    middleHeld = true;
    handler.HandleActionMiddleStart();
}

// The game stands still until the touch the break waits for, so it is given at once; the power
// note's break ends by itself.
void AutoplayControls::FollowTutorialBreak()
{
    if (tutorial->IsPausedOnGem())
    {
        // Later frames of the same break find middleHeld set and don't start the touch again;
        // UpdateMiddle ends it after the break.
        if (!middleHeld)
        {
            middleHeld = true;
            handler.HandleActionMiddleStart();
        }
        return;
    }
    if (!tutorial->IsPausedOnNote() && !tutorial->IsPausedOnLongNote())
    {
        return;
    }
    Side& side = tutorial->IsPausedOnLeftNote() ? left : right;
    // The side is already touched, either for this break or from before it, so a second start is
    // not sent.
    if (side.holding || side.releaseNextFrame)
    {
        return;
    }
    CircularStaffController* staff = nullptr;
    const int index = planet.GetNextNoteIndex(side.staffType, staff);
    // A negative index means there is no note to touch; it is tested before staff, which may still
    // be null, is used.
    if (index < 0)
    {
        return;
    }
    // UpdateSide compares these two with the staff to decide when a long note is over, so they are
    // set along with the touch.
    side.part = staff->LevelPart()->characteristic;
    side.noteIndex = index;
    Press(side, 0.0);
    Hold(side, *staff, index);
}

void AutoplayControls::Hold(Side& side, const CircularStaffController& staff, int noteIndex)
{
    // Exactly one of the two flags ends up set: a long note is held to its end, a short one is let
    // go by the next UpdateSide.
    const bool isLong = staff.Data()->notes[static_cast<std::size_t>(noteIndex)].IsLong();
    side.heldStaff = &staff;
    side.holding = isLong;
    side.releaseNextFrame = !isLong;
}

void AutoplayControls::UpdateSide(Side& side)
{
    // Comes before the time step check below, so a short note is let go even in a frame where no
    // time passes.
    if (side.releaseNextFrame)
    {
        Release(side);
    }
    if (side.holding)
    {
        const auto& note = side.heldStaff->Data()->notes[static_cast<std::size_t>(side.noteIndex)];
        const bool samePart = side.heldStaff->LevelPart() != nullptr &&
                              side.heldStaff->LevelPart()->characteristic == side.part;
        // The offset in beats: 0.05 seconds at 2 beats per second is 0.1, so a long note ending at
        // beat 8 is let go at 8.1.
        const double shift = offsetSeconds * side.heldStaff->Bps();
        // The hold also ends early when the staff has moved to another part or its next note is no
        // longer the held one.
        if (!samePart || side.heldStaff->NextNoteIndex() != side.noteIndex ||
            side.heldStaff->BeatsElapsed() >= note.PositionEnd() + shift)
        {
            Release(side);
        }
    }
    const float step = planet.ProgressUpdate().timeDelta;
    if (step <= 0.0F)
    {
        return;
    }
    const Level::LevelProgressDescription& timeline = *planet.PlayedGame().LevelProgressDescription();
    // The current part index can be negative, hence the floor of 0. Later parts are searched as
    // well, so a moment inside this step is found in whichever verse holds it.
    for (int i = std::max(timeline.CurrentPartIndex(), 0); i < timeline.ActivePartsCount(); ++i)
    {
        const Level::ActivePartDescription& part = timeline.GetPartDescription(i);
        if (part.type != Level::ActivePartDescription::PartType::Verse)
        {
            continue;
        }
        // The cast is unchecked and relies on a verse's staffs being CircularStaffController
        // objects.
        const auto& staff =
            static_cast<const CircularStaffController&>(*part.GetStaffController(side.staffType));
        PressNotesInStep(side, staff, static_cast<double>(staff.Bps()) * step);
    }
}

void AutoplayControls::PressNotesInStep(Side& side, const CircularStaffController& staff, double stepBeats)
{
    const double shift = offsetSeconds * staff.Bps();
    const double stepEnd = staff.BeatsElapsed();
    const double stepStart = stepEnd - stepBeats;
    const auto& notes = staff.Data()->notes;
    // The notes are in order: the first whose moment is inside the step, by bisection.
    const auto first = std::partition_point(notes.begin(), notes.end(),
                                            [&](const Level::StaffData::Note& note)
                                            { return note.position + shift <= stepStart; });
    // The step excludes its start and includes its end: for beats 3.75 to 4, a note at 4 is
    // pressed now and one at 3.75 belonged to the step before. Consecutive steps thus don't press
    // a note twice.
    for (auto it = first; it != notes.end() && it->position + shift <= stepEnd; ++it)
    {
        const int index = static_cast<int>(it - notes.begin());
        const auto& characteristic = staff.LevelPart()->characteristic;
        // A side has one touch at a time, so the earlier one ends first, also when two notes fall
        // into one step or when the new note is going to be missed.
        if (side.holding || side.releaseNextFrame)
        {
            Release(side);
        }
        side.part = characteristic;
        side.noteIndex = index;
        if (missRule && missRule(characteristic, side.staffType == StaffType::Left, index))
        {
            continue;
        }
        // How long ago the moment was: at beat 4, a note due at 3.9 on a staff of 2 beats per
        // second is reported as 0.05 seconds old.
        Press(side, (stepEnd - (it->position + shift)) / staff.Bps());
        Hold(side, staff, index);
    }
}

void AutoplayControls::Press(const Side& side, double secondsBeforePoll)
{
    // Counts side touches, those of tutorial breaks included, but not taps on the middle.
    ++touches;
    if (side.staffType == StaffType::Left)
    {
        handler.HandleActionLeftStart(secondsBeforePoll);
    }
    else
    {
        handler.HandleActionRightStart(secondsBeforePoll);
    }
}

void AutoplayControls::Release(Side& side)
{
    // The state is cleared before the handler is called, so a query made during that call already
    // finds the side untouched.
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

} // namespace Korvale::Tavrine::Game::Scene::Autoplay
