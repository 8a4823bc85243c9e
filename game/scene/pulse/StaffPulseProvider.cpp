/*
 * Moves each side's pulse linearly towards 1 while a next note is near and towards 0 otherwise.
 * Every PerformUpdate asks the planet controller for the next note of each side, so Initialize has
 * to come first. When the target note changes, the ramp restarts from the pulse's present value,
 * which avoids a jump.
 */
#include "game/scene/pulse/StaffPulseProvider.h"

#include "engine/core/FrameClock.h"
#include "engine/scene/Scene.h"
#include "game/level/ActivePartDescription.h"
#include "game/scene/planet/CircularStaffController.h"
#include "game/scene/planet/PlanetController.h"
#include "library/utils/ExceptionUtils.h"

#include <algorithm>

namespace Korvale::Tavrine::Game::Scene::Pulse
{

StaffPulseProvider::StaffPulseProvider(float changeDuration)
    : pulseChangeDuration(changeDuration)
{
    // The negated comparison also refuses NaN; zero would break the division in UpdatePulse.
    if (!(changeDuration > 0.0F))
    {
        throw Library::Utils::ArgumentOutOfRangeException("pulseChangeDuration");
    }
}

void StaffPulseProvider::Initialize(Planet::PlanetController* planet)
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(planet, "planetController");
    planetController = planet;
}

void StaffPulseProvider::PerformUpdate()
{
    const float deltaTime = Owner().OwningScene().Context().clock.DeltaTime();
    UpdatePulse(leftPulseCharacteristic, deltaTime);
    UpdatePulse(rightPulseCharacteristic, deltaTime);
}

void StaffPulseProvider::UpdatePulse(StaffPulseCharacteristic& characteristic, float deltaTime) const
{
    const NoteCharacteristic target = GetNextNote(characteristic.staffType);
    if (target == characteristic.changeTargetNote)
    {
        const float t = std::clamp(characteristic.changeTimeProgress / pulseChangeDuration, 0.0F, 1.0F);
        // With a duration of 0.25, a start of 0.4 and a target of 1, a progress of 0.1 gives t =
        // 0.4 and a pulse of 0.64.
        characteristic.relativePulse =
            characteristic.changeStartPulse +
            (characteristic.GetTargetPulse() - characteristic.changeStartPulse) * t;
    }
    else
    {
        // The pulse itself stays unchanged in this frame; the delta added below moves it in the
        // next one.
        characteristic.changeTargetNote = target;
        characteristic.changeTimeProgress = 0.0F;
        characteristic.changeStartPulse = characteristic.relativePulse;
    }
    // Keeps growing while the target holds; the clamp on t then keeps the pulse at its target.
    characteristic.changeTimeProgress += deltaTime;
}

StaffPulseProvider::NoteCharacteristic StaffPulseProvider::GetNextNote(Level::StaffType staffType) const
{
    Planet::CircularStaffController* staff = nullptr;
    const int noteIndex = planetController->GetNextNoteIndex(staffType, staff);
    if (noteIndex < 0 || staff == nullptr || staff->GetTimeToNoteStart(noteIndex) > pulseChangeDuration)
    {
        return {};
    }
    // The part belongs to the identity, so the same index in another part counts as a new target.
    return {staff->LevelPart()->characteristic, noteIndex};
}

} // namespace Korvale::Tavrine::Game::Scene::Pulse
