#pragma once

// One line of the analytics journal, written as JSON into storage of its own: an object that starts
// with the UTC "time" it was made, then the record's members, closed and ended by a line break.
// Nothing is allocated, so the game can report during play. Texts are escaped as JSON; bytes that are
// not UTF-8 become U+FFFD rather than failing the report. A line that would pass CAPACITY is cut: a
// text is shortened (at a character's boundary, ending in "…"), members that no longer fit are left
// out, and the line stays valid JSON.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Korvale::Library::Analytics
{

class JournalLine
{
public:
    static constexpr std::size_t CAPACITY = 4096;
    static constexpr std::size_t MAX_DEPTH = 4;

    JournalLine();

    void Text(std::string_view name, std::string_view value);
    void Number(std::string_view name, std::int64_t value);
    // Members written until CloseObject go into an object named `name`. Nested deeper than MAX_DEPTH,
    // the object and its members are left out.
    void OpenObject(std::string_view name);
    void CloseObject();
    // The finished line, line break included; every object still open is closed.
    std::string_view Finish();
    bool Cut() const { return cut; }

private:
    // Room kept for closing what is open and the line break.
    static constexpr std::size_t CLOSING_ROOM = MAX_DEPTH + 2;

    bool BeginMember(std::string_view name, std::size_t valueRoom);
    void Put(char c);
    void Put(std::string_view text);
    std::size_t Room() const;
    // Writes `value` escaped and quoted, cut to what `room` leaves.
    void PutString(std::string_view value);

    std::array<char, CAPACITY> text{};
    std::size_t length = 0;
    std::size_t depth = 1;
    // Members of objects left out are skipped until their object closes.
    std::size_t skippedDepth = 0;
    bool firstMember = false;
    bool cut = false;
    bool finished = false;
};

} // namespace Korvale::Library::Analytics
