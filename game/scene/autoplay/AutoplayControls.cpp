#include "game/scene/autoplay/AutoplayControls.h"

#include "game/controls/IGameControlHandler.h"
#include "game/level/ActivePartDescription.h"
#include "game/scene/diamonds/DiamondController.h"
#include "game/scene/diamonds/IDiamondsEmitter.h"
#include "game/scene/game/ITutorialController.h"
#include "game/scene/planet/CircularStaffController.h"
#include "game/scene/planet/PlanetController.h"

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

bool AutoplayControls::IsLeftActionActive(Engine::Vector2&) const
{
    return left.holding || left.releaseNextFrame;
}

bool AutoplayControls::IsRightActionActive(Engine::Vector2&) const
{
    return right.holding || right.releaseNextFrame;
}

bool AutoplayControls::IsMiddleActionActive(Engine::Vector2&) const
{
    return middleHeld;
}

void AutoplayControls::Update(bool isRunning)
{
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
    if (side.holding || side.releaseNextFrame)
    {
        return;
    }
    CircularStaffController* staff = nullptr;
    const int index = planet.GetNextNoteIndex(side.staffType, staff);
    if (index < 0)
    {
        return;
    }
    side.part = staff->LevelPart()->characteristic;
    side.noteIndex = index;
    Press(side);
    Hold(side, *staff, index);
}

void AutoplayControls::Hold(Side& side, const CircularStaffController& staff, int noteIndex)
{
    const bool isLong = staff.Data()->notes[static_cast<std::size_t>(noteIndex)].IsLong();
    side.heldStaff = &staff;
    side.holding = isLong;
    side.releaseNextFrame = !isLong;
}

void AutoplayControls::UpdateSide(Side& side)
{
    if (side.releaseNextFrame)
    {
        Release(side);
    }
    if (side.holding)
    {
        const auto& note = side.heldStaff->Data()->notes[static_cast<std::size_t>(side.noteIndex)];
        const bool samePart = side.heldStaff->LevelPart() != nullptr &&
                              side.heldStaff->LevelPart()->characteristic == side.part;
        const double shift = offsetSeconds * side.heldStaff->Bps();
        if (samePart && side.heldStaff->NextNoteIndex() == side.noteIndex &&
            side.heldStaff->BeatsElapsed() < note.PositionEnd() + shift)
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
    if (index == side.noteIndex && characteristic == side.part)
    {
        return;
    }
    const auto& note = staff->Data()->notes[static_cast<std::size_t>(index)];
    if (staff->BeatsElapsed() < note.position + offsetSeconds * staff->Bps())
    {
        return;
    }
    side.part = characteristic;
    side.noteIndex = index;
    if (missRule && missRule(characteristic, side.staffType == StaffType::Left, index))
    {
        return;
    }
    Press(side);
    Hold(side, *staff, index);
}

void AutoplayControls::Press(const Side& side)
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

void AutoplayControls::Release(Side& side)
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

} // namespace Korvale::Tavrine::Game::Scene::Autoplay
