/*
 * Tracks how far a part has played, works out its type from its indices when they are stored, and
 * lets a scheduled verse be canceled, which changes the type alone.
 */
#include "game/level/ActivePartDescription.h"

#include "game/level/LevelProgressDescription.h"
#include "library/utils/Exceptions.h"

namespace Korvale::Tavrine::Game::Level
{

using Library::Utils::ArgumentException;
using Library::Utils::InvalidOperationException;

std::string ActivePartDescription::GetStringDescription() const
{
    return std::to_string(characteristic.sectionIndex) + ";" + std::to_string(characteristic.verseIndex) +
           ";" + std::to_string(characteristic.cycleIndex);
}

// An unchanged time is accepted and gives 0; a smaller one throws before anything is stored.
float ActivePartDescription::UpdateTimeProgress(float newTimeProgress)
{
    if (newTimeProgress < timeProgress)
    {
        throw InvalidOperationException("Negative track update delta detected.");
    }
    const float delta = newTimeProgress - timeProgress;
    timeProgress = newTimeProgress;
    return delta;
}

void ActivePartDescription::UpdateTypeAndCharacteristic(PartCharacteristic newCharacteristic)
{
    if (newCharacteristic.IsUndefined())
    {
        throw ArgumentException("characteristic cannot be undefined.", "characteristic");
    }
    characteristic = newCharacteristic;
    // The section is tested first: without one the part is a post part whatever the verse index
    // holds. Section 2 with verse -1 is a pre part, section 2 with verse 1 a verse.
    if (characteristic.sectionIndex == -1)
    {
        type = PartType::Post;
    }
    else if (characteristic.verseIndex == -1)
    {
        type = PartType::Pre;
    }
    else
    {
        type = PartType::Verse;
    }
}

void ActivePartDescription::Cancel(const LevelProgressDescription& levelProgress)
{
    // The current part is recognised by its address, so this must be called on the timeline's own
    // object, not on a copy.
    if (levelProgress.CurrentPart() == this)
    {
        throw InvalidOperationException("Unable to cancel current level part.");
    }
    if (type != PartType::Verse)
    {
        throw InvalidOperationException("Unable to cancel non verse part.");
    }
    type = PartType::VerseCanceled;
}

} // namespace Korvale::Tavrine::Game::Level
