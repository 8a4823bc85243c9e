/*
 * Guards one span's states: Setup gives an unlit span its borders, a single note match lights it,
 * and a lit span must be reset or cleared before Setup accepts it again.
 */
#include "game/scene/ui/ProgressPartition.h"

#include "library/utils/Exceptions.h"

namespace Korvale::Tavrine::Game::Scene::UI
{

using Library::Utils::ArgumentException;
using Library::Utils::InvalidOperationException;

void ProgressPartition::Setup(float newRelativeStartTime, float newRelativeEndTime, bool newIsWhole)
{
    if (newRelativeStartTime < 0.0F || newRelativeEndTime < 0.0F)
    {
        throw ArgumentException("relativeStartTime and relativeEndTime have to be >= 0");
    }
    if (newRelativeStartTime > newRelativeEndTime)
    {
        throw ArgumentException("relativeStartTime cannot be > relativeEndTime");
    }
    if (isMatched)
    {
        throw InvalidOperationException("Unable to setup - partition is matched.");
    }
    // Every check comes before the first write, so a refused call leaves the previous span as it
    // was.
    relativeStartTime = newRelativeStartTime;
    relativeEndTime = newRelativeEndTime;
    isWhole = newIsWhole;
}

void ProgressPartition::Clear()
{
    isWhole = false;
    isMatched = false;
    // Setup refuses negative borders, so -1 can't be mistaken for a real start.
    relativeStartTime = -1.0F;
    relativeEndTime = -1.0F;
}

void ProgressPartition::ProcessNoteMatch()
{
    if (isMatched)
    {
        throw InvalidOperationException("Unable to process note match - already matched.");
    }
    isMatched = true;
}

} // namespace Korvale::Tavrine::Game::Scene::UI
