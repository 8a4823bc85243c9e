/*
 * Keeps a note's power as an integer inside the note itself: setup stores the initial value, a
 * match by the player adds to it up to the maximum, and a match by power subtracts from it. The
 * resolver holds only its four settings, so one instance can serve many notes.
 */
#include "game/general/PoweredRulesResolver.h"

#include "game/level/NoteDynamicData.h"
#include "library/utils/ExceptionUtils.h"

#include <algorithm>

namespace Korvale::Tavrine::Game::General
{
namespace
{

using Library::Utils::ExceptionUtils;
using Library::Utils::InvalidOperationException;

// The note's power; a note whose data these rules did not set up is a caller's mistake.
template <class Data> auto& PowerOf(Data* noteDynamicData)
{
    ExceptionUtils::AssertArgumentNotNull(noteDynamicData, "noteDynamicData");
    if (!noteDynamicData->powerData)
    {
        throw InvalidOperationException("Note power data not initialized.");
    }
    return noteDynamicData->powerData->power;
}

} // namespace

PoweredRulesResolver::PoweredRulesResolver(int maximum, int decrement, int increment, int initial)
    : maxPower(maximum)
    , powerDecrement(decrement)
    , powerIncrement(increment)
    , defaultPower(initial)
{
}

void PoweredRulesResolver::InitializeNodeDynamicData(Level::NoteDynamicData* noteDynamicData) const
{
    ExceptionUtils::AssertArgumentNotNull(noteDynamicData, "noteDynamicData");
    noteDynamicData->powerData = PowerNoteData{defaultPower};
}

void PoweredRulesResolver::ResolvePower(bool isPowerMatch, Level::NoteDynamicData* noteDynamicData) const
{
    int& power = PowerOf(noteDynamicData);
    if (isPowerMatch)
    {
        // Zero is refused on its own because a decrement of 0 would let it pass the second test.
        // IsNoteSuitableForPowerAction answers the opposite of this condition, so callers can ask
        // first.
        if (power == 0 || power < powerDecrement)
        {
            throw InvalidOperationException("Unexpected low power with power match.");
        }
        power -= powerDecrement;
    }
    else if (power < maxPower)
    {
        // With power 2, increment 3 and maximum 4 the sum of 5 is cut to 4.
        power = std::min(power + powerIncrement, maxPower);
    }
}

bool PoweredRulesResolver::IsNoteSuitableForPowerAction(const Level::NoteDynamicData* noteDynamicData) const
{
    const int power = PowerOf(noteDynamicData);
    return power != 0 && power >= powerDecrement;
}

bool PoweredRulesResolver::HasPower(const Level::NoteDynamicData* noteDynamicData) const
{
    return PowerOf(noteDynamicData) > 0;
}

} // namespace Korvale::Tavrine::Game::General
