#include "game/level/PartCharacteristic.h"

namespace Korvale::Tavrine::Game::Level
{

std::string PartCharacteristic::ToString() const
{
    return "Section: " + std::to_string(sectionIndex) + ", Verse: " + std::to_string(verseIndex) +
           ", Cycle: " + std::to_string(cycleIndex);
}

} // namespace Korvale::Tavrine::Game::Level
