/*
 * Records the outcome of a game: diamonds whatever the result, and the finish count with stars or
 * a badge for a win. The level's persistent info is changed first and its save requested. When
 * diamonds, stars or a badge were added, the totals are recomputed and the other locked levels are
 * tested against them. The analytics report goes out last, and it is all that happens when
 * persistence is absent or not initialised.
 */
#include "game/scene/game/GameResultHandler.h"

#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/AggregateModel.h"
#include "common/persistency/model/LevelPersistentInfo.h"
#include "game/general/LoadedGame.h"
#include "game/level/ILevelRegistry.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelProgressDescription.h"
#include "game/level/LevelSpecification.h"
#include "game/scene/game/IGameAnalyticsReporter.h"
#include "library/utils/ExceptionUtils.h"

#include <algorithm>

namespace Korvale::Tavrine::Game::Scene::Game
{

using Common::Persistency::Model::AggregateModel;
using Common::Persistency::Model::LevelPersistentInfo;
using General::GameMode;

GameResultHandler::GameResultHandler(const General::LoadedGame& game,
                                     Common::Persistency::IPersistencyManager* persistency,
                                     const Level::ILevelRegistry* registry)
    : playedGame(game)
    , persistencyManager(persistency)
    , levelRegistry(registry)
{
}

void GameResultHandler::Handle(GameResult result, IGameAnalyticsReporter* gameAnalyticsReporter)
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(gameAnalyticsReporter, "gameAnalyticsReporter");
    // Only the first result counts. It is stored before any other work, so a later call adds no
    // diamonds, counts no finish and reports nothing.
    if (lastResult.has_value())
    {
        return;
    }
    lastResult = result;
    if (persistencyManager == nullptr || !persistencyManager->Initialized())
    {
        gameAnalyticsReporter->ReportLevelEnd(result);
        return;
    }
    const Level::LevelInfo& levelInfo = *playedGame.LevelInfo();
    const Level::LevelProgressDescription* timeline = playedGame.LevelProgressDescription();
    LevelPersistentInfo& info = persistencyManager->GetLevelInfo(levelInfo.Id());
    bool changed = false;
    const int diamonds = timeline != nullptr ? timeline->CollectedDiamondsCount() : 0;
    if (diamonds > 0 && levelInfo.Type() != Level::LevelInfo::LevelType::Tutorial)
    {
        // The player holds at most 999 over all levels, whatever one game collected.
        AggregateModel& held = persistencyManager->AggregateModel();
        // The room depends on a current total, so the update comes first. With 990 held and 15
        // collected, room is 9 and 9 are kept; the lower bound of 0 prevents a negative room.
        held.Update(persistencyManager);
        const int room = std::max(0, AggregateModel::MAX_DIAMONDS_COUNT - held.TotalDiamondsCount());
        const int kept = std::min(diamonds, room);
        if (kept > 0)
        {
            info.AddDiamondsSafe(kept);
            changed = true;
        }
    }
    if (result == GameResult::Win)
    {
        info.IncrementFinishedSafe();
        if (playedGame.Mode() == GameMode::Sustained)
        {
            // Only an improvement is stored: one star after an earlier two leaves the two in
            // place.
            const int stars = timeline != nullptr ? timeline->StarsCount() : 0;
            if (info.StarsCount() < stars)
            {
                info.SetStarsCount(stars);
                changed = true;
            }
        }
        else
        {
            // The call stands on the left so that it still runs when diamonds have already set the
            // flag; swapped, the badge would be skipped.
            changed = UpdateBadges(info) || changed;
        }
        // Every win is saved, since the finish count went up even when the flag is false.
        persistencyManager->UpdateLevelInfoAsync(levelInfo.Id());
    }
    else if (changed)
    {
        persistencyManager->UpdateLevelInfoAsync(levelInfo.Id());
    }
    if (changed)
    {
        AggregateModel& aggregate = persistencyManager->AggregateModel();
        aggregate.Update(persistencyManager);
        UnlockLevels(info, aggregate);
    }
    gameAnalyticsReporter->ReportLevelEnd(result);
}

// Returns true only for a new badge, so repeating a mode does not by itself start another
// unlocking pass. Handle keeps Sustained away from here, as it would end in the throw.
bool GameResultHandler::UpdateBadges(LevelPersistentInfo& levelPersistentInfo) const
{
    switch (playedGame.Mode())
    {
    case GameMode::Perfect:
        if (levelPersistentInfo.PerfectFinished())
        {
            return false;
        }
        levelPersistentInfo.SetPerfectFinished(true);
        return true;
    case GameMode::BlindNotSustained:
        if (levelPersistentInfo.BlindNotSustainedFinished())
        {
            return false;
        }
        levelPersistentInfo.SetBlindNotSustainedFinished(true);
        return true;
    case GameMode::NotSustained:
        if (levelPersistentInfo.NotSustainedFinished())
        {
            return false;
        }
        levelPersistentInfo.SetNotSustainedFinished(true);
        return true;
    default:
        throw Library::Utils::InvalidOperationException(INVALID_GAME_MODE_MESSAGE);
    }
}

void GameResultHandler::UnlockLevels(const LevelPersistentInfo& currentPersistentLevelInfo,
                                     const AggregateModel& aggregateModel)
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(levelRegistry, "levelRegistry");
    for (int index = 0; index < levelRegistry->LevelsCount(); ++index)
    {
        const std::string& id = levelRegistry->GetLevelInfo(index).Id();
        LevelPersistentInfo& info = persistencyManager->GetLevelInfo(id);
        // The address comparison relies on GetLevelInfo giving the same object for the same id.
        if (&info == &currentPersistentLevelInfo || !info.Locked())
        {
            continue;
        }
        const auto& requirements = levelRegistry->GetLevelSpecification(index).requirements;
        // A locked level without requirements opens on the first pass. The others are tested
        // against totals that this loop does not refresh.
        if (!requirements.has_value() ||
            requirements->AreMet(aggregateModel.TotalStarsCount(), aggregateModel.TotalBadgesCount(),
                                 aggregateModel.TotalDiamondsCount()))
        {
            info.SetLocked(false);
            persistencyManager->UpdateLevelInfoAsync(id);
        }
    }
}

} // namespace Korvale::Tavrine::Game::Scene::Game
