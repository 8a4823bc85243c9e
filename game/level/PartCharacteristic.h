#pragma once

// Which part of a level's music a timeline part is: a section's pre part (verse -1, cycle 0), one
// pass of a verse in a cycle of its section, or the post part (section -1, verse 0, cycle 0).

#include <span>
#include <string>
#include <string_view>

namespace Korvale::Tavrine::Game::Level
{

struct PartCharacteristic
{
    int sectionIndex = -1;
    int verseIndex = -1;
    int cycleIndex = -1;

    static constexpr PartCharacteristic Undefined() { return {-1, -1, -1}; }
    static constexpr PartCharacteristic Post() { return {-1, 0, 0}; }
    static constexpr PartCharacteristic Pre(int sectionIndex) { return {sectionIndex, -1, 0}; }

    bool IsUndefined() const { return cycleIndex < 0; }
    bool CompareWith(const PartCharacteristic& other) const { return *this == other; }
    // Room for the words of any part, with the terminating null.
    static constexpr std::size_t TEXT_CAPACITY = 64;

    // "Section: {0}, Verse: {1}, Cycle: {2}"
    std::string ToString() const;
    // The same words written into `buffer` without allocating, cut short where it ends.
    std::string_view WriteTo(std::span<char> buffer) const;

    friend constexpr bool operator==(const PartCharacteristic&, const PartCharacteristic&) = default;
};

} // namespace Korvale::Tavrine::Game::Level
