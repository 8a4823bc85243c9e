/*
 * Works out the phase of the verse's pulse and hands it to the callback, or leaves the effect to a
 * transition during a pre part. While pulseMovePart names the current part, PerformUpdate lets the
 * callback move the effect by itself. Otherwise GetRelativePulse derives the phase from the part's
 * time, and on meeting the pre part of a pulsing section it starts the transition and records that
 * part.
 */
#include "game/scene/pulse/PulseProvider.h"

#include "game/general/LoadedGame.h"
#include "game/level/ActivePartDescription.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelProgressDescription.h"
#include "game/level/LevelSection.h"
#include "game/level/LevelVerse.h"
#include "game/scene/pulse/SceneryClock.h"
#include "library/utils/ExceptionUtils.h"

#include <algorithm>
#include <cmath>

namespace Korvale::Tavrine::Game::Scene::Pulse
{

using Level::ActivePartDescription;
using Library::Utils::InvalidOperationException;

PulseProvider::PulseProvider(IPulseCallback* callback, const General::LoadedGame& game,
                             const SceneryClock* clock)
    : pulseCallback(callback)
    , playedGame(game)
    , sceneryClock(clock)
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(callback, "pulseCallback");
}

void PulseProvider::PerformUpdate()
{
    if (!pulseMovePart.IsUndefined())
    {
        const ActivePartDescription* current = playedGame.LevelProgressDescription()->CurrentPart();
        if (current != nullptr && current->characteristic == pulseMovePart)
        {
            pulseCallback->UpdatePulseTransition(*current);
            return;
        }
        // Another part is playing now, so the transition ends and this same update goes on to the
        // normal pulse, without a frame in between.
        EndPulseTransition();
    }
    float relativePulse = 0.0F;
    const Level::LevelSection* section = nullptr;
    if (GetRelativePulse(relativePulse, section))
    {
        pulseCallback->UpdateControlledProperty(relativePulse, *section);
    }
}

bool PulseProvider::GetRelativePulse(float& relativePulse, const Level::LevelSection*& section)
{
    const Level::LevelProgressDescription* timeline = playedGame.LevelProgressDescription();
    const ActivePartDescription* part = timeline != nullptr ? timeline->CurrentPart() : nullptr;
    if (part == nullptr)
    {
        throw InvalidOperationException("Unable to get relative pulse when current level part is not set.");
    }
    const Level::LevelDefinition& level = timeline->Level();
    const Level::LevelVerse* verse = nullptr;
    if (part->characteristic.sectionIndex < 0)
    {
        // A negative section index keeps the last verse of the last section as the phase
        // reference, so the beat carries on.
        section = level.levelSections.back().get();
        verse = section->verses.back().get();
    }
    else
    {
        section = timeline->GetSection(part->characteristic);
        // Without a verse index the verse stays null; a pre part returns below before it is read.
        verse = part->characteristic.verseIndex >= 0 ? timeline->GetVerse(part->characteristic) : nullptr;
    }
    // Asked before the canceled check, so a section that does not pulse never reaches that
    // failure.
    if (!pulseCallback->IsPulsing(*section))
    {
        return false;
    }
    if (part->type == ActivePartDescription::PartType::VerseCanceled)
    {
        throw InvalidOperationException("Unable to calculate relative pulse for canceled verse.");
    }
    const float period = pulseCallback->GetPulsePeriod(*section);
    if (part->type == ActivePartDescription::PartType::Pre)
    {
        const float firstVerseShift = section->verses.front()->timeShift;
        // The phase the verse formula below gives at time 0, so the transition ends where the
        // pulse begins. With a period of 2 and a shift of 0.5 it is 1.5 / 2 = 0.75.
        const float pulse = std::clamp(std::fmod(period - firstVerseShift, period) / period, 0.0F, 1.0F);
        pulseCallback->StartPulseTransition(pulse, *section, *part);
        // From the next PerformUpdate on, this routes the frames of the pre part to
        // UpdatePulseTransition.
        pulseMovePart = part->characteristic;
        return false;
    }
    const float time = part->timeProgress + (sceneryClock != nullptr ? sceneryClock->TimeAfterEnd() : 0.0F);
    // The inner fmod keeps the sign of its operand, so a time before the shift is negative; adding
    // one period and wrapping again brings it into range. Period 2, time 0.25 and shift 0.5 give
    // -0.25, then 1.75, then 0.875.
    relativePulse = std::clamp(
        std::fmod(period + std::fmod(time - verse->timeShift, period), period) / period, 0.0F, 1.0F);
    return true;
}

void PulseProvider::EndPulseTransition()
{
    pulseMovePart = Level::PartCharacteristic::Undefined();
    pulseCallback->EndPulseTransition();
}

} // namespace Korvale::Tavrine::Game::Scene::Pulse
