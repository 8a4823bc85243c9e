#pragma once

// Records the result of one game in the player's stored progress: the diamonds collected, the finished
// counter, the best stars in Sustained mode or the badge of a harder mode, and then unlocks every
// locked level whose requirements the new totals meet. It reports the level's end in every case. One
// result per game scene; without initialised records only the report is made.

#include "game/scene/game/IGameResultHandler.h"

#include <optional>

namespace Korvale::Tavrine::Common::Persistency
{
class IPersistencyManager;
namespace Model
{
class AggregateModel;
class LevelPersistentInfo;
} // namespace Model
} // namespace Korvale::Tavrine::Common::Persistency

namespace Korvale::Tavrine::Game::Level
{
class ILevelRegistry;
}

namespace Korvale::Tavrine::Game::General
{
class LoadedGame;
}

namespace Korvale::Tavrine::Game::Scene::Game
{

class GameResultHandler final : public IGameResultHandler
{
public:
    static constexpr const char* INVALID_GAME_MODE_MESSAGE = "Invalid game mode";

    // `playedGame` outlives the handler.
    GameResultHandler(const General::LoadedGame& playedGame,
                      Common::Persistency::IPersistencyManager* persistencyManager,
                      const Level::ILevelRegistry* levelRegistry);

    void Handle(GameResult result, IGameAnalyticsReporter* gameAnalyticsReporter) override;
    // The badge of the game's mode, earned once; true when it was earned now. Sustained has no badge:
    // an invalid-operation failure.
    bool UpdateBadges(Common::Persistency::Model::LevelPersistentInfo& levelPersistentInfo) const;
    // Unlocks, in catalogue order, each other locked level whose requirements the totals meet.
    void UnlockLevels(const Common::Persistency::Model::LevelPersistentInfo& currentPersistentLevelInfo,
                      const Common::Persistency::Model::AggregateModel& aggregateModel);

private:
    const General::LoadedGame& playedGame;
    Common::Persistency::IPersistencyManager* persistencyManager;
    const Level::ILevelRegistry* levelRegistry;
    std::optional<GameResult> lastResult;
};

} // namespace Korvale::Tavrine::Game::Scene::Game
