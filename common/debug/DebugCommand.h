#pragma once

// One command of the developer command line, parsed: what it does to which level's record.

#include <string>

namespace Korvale::Tavrine::Common::Debug
{

struct DebugCommand
{
    enum class Kind
    {
        // Lists the commands.
        Help,
        Unlock,
        SetStars,
        SetDiamonds,
    };

    Kind kind = Kind::Help;
    // The level's resource name, as the catalogue spells it; empty for Help.
    std::string level;
    int value = 0;
};

} // namespace Korvale::Tavrine::Common::Debug
