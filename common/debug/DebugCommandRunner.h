#pragma once

// Runs the developer command line's commands on the stored level records, always through the
// persistency manager: the record is changed in its one in-memory instance, queued for writing, and
// the totals over all levels are brought up to date, as a played game would leave them.

#include "common/debug/DebugCommand.h"

#include <string>

namespace Korvale::Tavrine::Game::Level
{
class ILevelRegistry;
}

namespace Korvale::Tavrine::Common::Persistency
{
class IPersistencyManager;
}

namespace Korvale::Tavrine::Common::Debug
{

class DebugCommandRunner
{
public:
    struct Outcome
    {
        bool succeeded = false;
        // What was done, or why nothing was.
        std::string message;
    };

    DebugCommandRunner(const Game::Level::ILevelRegistry& levelRegistry,
                       Persistency::IPersistencyManager& persistencyManager);

    Outcome Run(const DebugCommand& command);

private:
    const Game::Level::ILevelRegistry& levelRegistry;
    Persistency::IPersistencyManager& persistencyManager;
};

} // namespace Korvale::Tavrine::Common::Debug
