#pragma once

// Reads a line of the developer command line strictly: words of printable ASCII separated by
// spaces, a command word, a level's resource name (letters, digits, '-' and '_' only, so never a path)
// and, where the command takes one, a whole number within its range. Anything else is refused with
// a message saying what was expected; nothing is ever run by a shell or looked up as a file.
//
//   help
//   unlock LEVEL
//   stars LEVEL N        N from 0 to 3
//   diamonds LEVEL N     N from 0 to 10000 (the most one level's record holds)

#include "common/debug/DebugCommand.h"

#include <optional>
#include <string>
#include <string_view>

namespace Korvale::Tavrine::Common::Debug
{

class DebugCommandParser
{
public:
    static constexpr int MAX_STARS = 3;
    static constexpr int MAX_DIAMONDS = 10000;
    static constexpr const char* USAGE = "help | unlock LEVEL | stars LEVEL 0-3 | diamonds LEVEL 0-10000";

    struct Result
    {
        std::optional<DebugCommand> command;
        // Why the line was refused; empty when it was read.
        std::string error;
    };

    static Result Parse(std::string_view line);
};

} // namespace Korvale::Tavrine::Common::Debug
