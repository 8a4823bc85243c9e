/*
 * Turns one typed line into a command or a refusal. The line is cut into words, the first word
 * selects the expected word count and the highest value, and the remaining words are checked
 * against those. The first check that fails decides the message, so a result holds either a
 * command or an error text, not both.
 */
#include "common/debug/DebugCommandParser.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <vector>

namespace Korvale::Tavrine::Common::Debug
{
namespace
{

constexpr std::size_t MAX_WORDS = 3;

// Explicit ASCII ranges keep the answer independent of the locale, unlike the standard character
// classification functions.
bool IsLevelNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// The message made of these parts.
DebugCommandParser::Result Refuse(std::initializer_list<std::string_view> parts)
{
    std::string error;
    for (const std::string_view part : parts)
    {
        error.append(part);
    }
    return {std::nullopt, std::move(error)};
}

} // namespace

DebugCommandParser::Result DebugCommandParser::Parse(std::string_view line)
{
    if (!std::all_of(line.begin(), line.end(), [](char c) { return c >= ' ' && c <= '~'; }))
    {
        return Refuse({"Commands are plain letters, digits and spaces."});
    }
    std::vector<std::string_view> words;
    // Runs of spaces count as one separator: "stars  a 2" with two spaces after the first word
    // gives words starting at 0, 7 and 9.
    for (std::size_t at = 0; at < line.size();)
    {
        const std::size_t start = line.find_first_not_of(' ', at);
        if (start == std::string_view::npos)
        {
            break;
        }
        // The last word has no space after it, so find returns npos, which the minimum turns into
        // the line's length.
        const std::size_t end = std::min(line.find(' ', start), line.size());
        // Tested only once a further word has been found, so trailing spaces after the third word
        // are accepted.
        if (words.size() == MAX_WORDS)
        {
            return Refuse({"Too many words; the commands are: ", USAGE});
        }
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    if (words.empty())
    {
        return Refuse({"Type a command: ", USAGE});
    }

    // The words are views into the caller's line; whatever outlives this call, such as the level
    // name, has to be copied into a string.
    const std::string_view name = words[0];
    DebugCommand command;
    std::size_t expectedWords = 0;
    int maxValue = 0;
    const char* shape = "";
    if (name == "help")
    {
        command.kind = DebugCommand::Kind::Help;
        expectedWords = 1;
        shape = "help";
    }
    else if (name == "unlock")
    {
        command.kind = DebugCommand::Kind::Unlock;
        expectedWords = 2;
        shape = "unlock LEVEL";
    }
    else if (name == "stars")
    {
        command.kind = DebugCommand::Kind::SetStars;
        expectedWords = 3;
        maxValue = MAX_STARS;
        shape = "stars LEVEL 0-3";
    }
    else if (name == "diamonds")
    {
        command.kind = DebugCommand::Kind::SetDiamonds;
        expectedWords = 3;
        maxValue = MAX_DIAMONDS;
        shape = "diamonds LEVEL 0-10000";
    }
    else
    {
        return Refuse({"Unknown command '", name, "'; the commands are: ", USAGE});
    }
    if (words.size() != expectedWords)
    {
        return Refuse({"Write it as: ", shape});
    }
    if (expectedWords >= 2)
    {
        const std::string_view level = words[1];
        if (!std::all_of(level.begin(), level.end(), IsLevelNameCharacter))
        {
            return Refuse({"A level is named by its letters, digits, '-' and '_', not '", level, "'."});
        }
        command.level = std::string(level);
    }
    if (expectedWords == 3)
    {
        const std::string_view number = words[2];
        int value = 0;
        // from_chars accepts neither leading spaces nor a plus sign and reports overflow through
        // its code. It stops at the first character that does not fit, so "3x" yields 3 and is
        // refused only because the end was not reached; "-1" is read whole and refused by the
        // range test.
        const auto [last, code] = std::from_chars(number.data(), number.data() + number.size(), value);
        if (code != std::errc{} || last != number.data() + number.size() || value < 0 || value > maxValue)
        {
            const std::string bound = std::to_string(maxValue);
            return Refuse({"'", name, "' needs a whole number from 0 to ", bound, ", not '", number, "'."});
        }
        command.value = value;
    }
    return {std::move(command), {}};
}

} // namespace Korvale::Tavrine::Common::Debug
