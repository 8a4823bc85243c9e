/*
 * Carries out one parsed command on the record of the level it names. Help is answered first, so
 * it works before anything is loaded; the other kinds need both the catalogue and the records.
 * Each failure returns before a record is touched.
 */
#include "common/debug/DebugCommandRunner.h"

#include "common/debug/DebugCommandParser.h"
#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/AggregateModel.h"
#include "common/persistency/model/LevelPersistentInfo.h"
#include "game/level/ILevelRegistry.h"
#include "game/level/LevelInfo.h"

namespace Korvale::Tavrine::Common::Debug
{

DebugCommandRunner::DebugCommandRunner(const Game::Level::ILevelRegistry& registry,
                                       Persistency::IPersistencyManager& persistency)
    : levelRegistry(registry)
    , persistencyManager(persistency)
{
}

DebugCommandRunner::Outcome DebugCommandRunner::Run(const DebugCommand& command)
{
    if (command.kind == DebugCommand::Kind::Help)
    {
        return {true, DebugCommandParser::USAGE};
    }
    if (!levelRegistry.Initialized() || !persistencyManager.Initialized())
    {
        return {false, "The levels and their records are not loaded yet."};
    }
    const Game::Level::LevelInfo* level = nullptr;
    // The name must match exactly, including upper and lower case, and the scan stops at the first
    // match.
    for (int i = 0; i < levelRegistry.LevelsCount() && level == nullptr; ++i)
    {
        if (levelRegistry.GetLevelInfo(i).ResourceName() == command.level)
        {
            level = &levelRegistry.GetLevelInfo(i);
        }
    }
    if (level == nullptr)
    {
        return {false, "There is no level named '" + command.level + "'."};
    }

    // Must stay a reference: the setters below have to change the manager's own record, not a
    // copy.
    Persistency::Model::LevelPersistentInfo& record = persistencyManager.GetLevelInfo(level->Id());
    std::string done;
    switch (command.kind)
    {
    case DebugCommand::Kind::Unlock:
        record.SetLocked(false);
        done = command.level + " is unlocked.";
        break;
    case DebugCommand::Kind::SetStars:
        // This method does not check the range; the parser does, so a command built elsewhere must
        // itself keep to 0 to 3 stars or 0 to 10000 diamonds.
        record.SetStarsCount(command.value);
        done = command.level + " has " + std::to_string(command.value) + " stars.";
        break;
    case DebugCommand::Kind::SetDiamonds:
        record.SetDiamondsCount(command.value);
        done = command.level + " has " + std::to_string(command.value) + " diamonds.";
        break;
    case DebugCommand::Kind::Help:
        break;
    }
    // The write is requested by id alone, so the record must already hold its new value here.
    persistencyManager.UpdateLevelInfoAsync(level->Id());
    persistencyManager.AggregateModel().Update(&persistencyManager);
    return {true, done};
}

} // namespace Korvale::Tavrine::Common::Debug
