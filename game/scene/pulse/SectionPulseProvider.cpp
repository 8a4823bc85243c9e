/*
 * Measures time from the first verse of a reference section and wraps it by a fixed period into a
 * phase from 0 to 1. The constructor reads that verse's shift and the pre part's duration once, so
 * the level has to be loaded before a provider is made. Each PerformUpdate then takes the current
 * part from the timeline and passes the phase to the callback. GetRelativePulse changes no state
 * and can be called on its own.
 */
#include "game/scene/pulse/SectionPulseProvider.h"

#include "game/general/LoadedGame.h"
#include "game/level/ActivePartDescription.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelProgressDescription.h"
#include "game/level/LevelSection.h"
#include "game/level/LevelVerse.h"
#include "game/scene/pulse/SceneryClock.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/MathUtils.h"

#include <algorithm>
#include <cmath>

namespace Korvale::Tavrine::Game::Scene::Pulse
{

using Library::Utils::ArgumentOutOfRangeException;
using Library::Utils::InvalidOperationException;
using Library::Utils::MathUtils;

SectionPulseProvider::SectionPulseProvider(IPulseCallback* callback, const General::LoadedGame& game,
                                           int sectionIndex, float period, float shift,
                                           const SceneryClock* clock)
    : pulseCallback(callback)
    , playedGame(game)
    , sceneryClock(clock)
    , referenceSectionIndex(sectionIndex)
    , pulsePeriod(period)
    , timeShift(shift)
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(callback, "pulseCallback");
    if (sectionIndex < 0)
    {
        throw ArgumentOutOfRangeException("referenceSectionIndex");
    }
    // GetRelativePulse divides by the period, so values at or near zero are refused here.
    if (period <= MathUtils::ZERO_THRESHOLD)
    {
        throw ArgumentOutOfRangeException("pulsePeriod");
    }
    if (shift < 0.0F)
    {
        throw ArgumentOutOfRangeException("timeShift");
    }
    const Level::LevelProgressDescription* timeline = playedGame.LevelProgressDescription();
    if (timeline == nullptr)
    {
        throw InvalidOperationException("Unable to set up a section pulse - the game's level is not loaded.");
    }
    const auto& sections = timeline->Level().levelSections;
    // Negative indices were refused above, so the cast cannot wrap around.
    if (static_cast<std::size_t>(sectionIndex) >= sections.size())
    {
        throw ArgumentOutOfRangeException("referenceSectionIndex");
    }
    // Relies on the section holding at least one verse.
    referenceVerseTimeShift = sections[static_cast<std::size_t>(sectionIndex)]->verses.front()->timeShift;
    referencePreDuration = timeline->GetPartDuration(Level::PartCharacteristic::Pre(sectionIndex));
}

void SectionPulseProvider::PerformUpdate()
{
    pulseCallback->UpdateControlledProperty(GetRelativePulse());
}

float SectionPulseProvider::GetRelativePulse() const
{
    const Level::LevelProgressDescription* timeline = playedGame.LevelProgressDescription();
    const Level::ActivePartDescription* part = timeline != nullptr ? timeline->CurrentPart() : nullptr;
    if (part == nullptr)
    {
        throw InvalidOperationException("Unable to get relative pulse when current level part is not set.");
    }
    float progress = timeline->GetSectionProgress(part) - referenceVerseTimeShift;
    if (part->characteristic.sectionIndex == referenceSectionIndex)
    {
        // Within the reference section the pre part's duration comes off too. With a pre part of
        // 4, a verse shift of 0.5 and no timeShift, a section progress of 5 leaves 0.5, which is
        // phase 0.25 for a period of 2.
        progress -= referencePreDuration;
    }
    progress += timeShift + (sceneryClock != nullptr ? sceneryClock->TimeAfterEnd() : 0.0F);
    if (progress <= MathUtils::ZERO_THRESHOLD)
    {
        // Adds enough whole periods to make the progress positive, since fmod would keep a
        // negative sign. For a period of 2, a progress of -3 gains 2 periods and becomes 1, phase
        // 0.5; a progress of 0 gains one and still yields phase 0.
        progress += pulsePeriod * (std::floor(std::abs(progress) / pulsePeriod) + 1.0F);
    }
    return std::clamp(std::fmod(progress, pulsePeriod) / pulsePeriod, 0.0F, 1.0F);
}

} // namespace Korvale::Tavrine::Game::Scene::Pulse
