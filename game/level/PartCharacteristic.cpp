/*
 * Writes a part's place as text into a caller's buffer, or into a string by way of a fixed one.
 */
#include "game/level/PartCharacteristic.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace Korvale::Tavrine::Game::Level
{

std::string PartCharacteristic::ToString() const
{
    std::array<char, TEXT_CAPACITY> buffer{};
    return std::string(WriteTo(buffer));
}

std::string_view PartCharacteristic::WriteTo(std::span<char> buffer) const
{
    if (buffer.empty())
    {
        return {};
    }
    const int written = std::snprintf(buffer.data(), buffer.size(), "Section: %d, Verse: %d, Cycle: %d",
                                      sectionIndex, verseIndex, cycleIndex);
    // snprintf returns the length the whole text needs, so it is capped at what fits before the
    // null.
    const std::size_t length = written < 0 ? 0 : static_cast<std::size_t>(written);
    return {buffer.data(), std::min(length, buffer.size() - 1)};
}

} // namespace Korvale::Tavrine::Game::Level
