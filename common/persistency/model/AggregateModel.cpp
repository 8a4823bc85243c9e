/*
 * Sums stars, badges and diamonds over the level records, walking the registry by index and
 * fetching each record by its level's id through the persistency manager. The sums run in 64-bit
 * locals and reach the members only after the loop, narrowed to int.
 */
#include "common/persistency/model/AggregateModel.h"

#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/LevelPersistentInfo.h"
#include "game/level/ILevelRegistry.h"
#include "game/level/LevelInfo.h"
#include "library/utils/ExceptionUtils.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Korvale::Tavrine::Common::Persistency::Model
{

using Library::Utils::ExceptionUtils;

namespace
{

// Records set through the plain setters may hold anything; the sums must not overflow.
int Saturated(std::int64_t sum)
{
    // Two records of 2000000000 stars each sum to 4000000000, which comes out as 2147483647.
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

AggregateModel::AggregateModel(const Game::Level::ILevelRegistry* levelRegistry)
    : levelRegistry(levelRegistry)
{
    ExceptionUtils::AssertArgumentNotNull(levelRegistry, "levelRegistry");
}

void AggregateModel::Update(IPersistencyManager* persistencyManager)
{
    ExceptionUtils::AssertArgumentNotNull(persistencyManager, "persistencyManager");
    std::int64_t stars = 0;
    std::int64_t badges = 0;
    std::int64_t diamonds = 0;
    for (int i = 0; i < levelRegistry->LevelsCount(); ++i)
    {
        // An id without a record fails here, before any member is assigned, so the three totals
        // keep their previous values together.
        const LevelPersistentInfo& info =
            persistencyManager->GetLevelInfo(levelRegistry->GetLevelInfo(i).Id());
        stars += info.StarsCount();
        // A level gives 0 to 3 badges, one per mode: not-sustained and perfect finished without
        // the blind one adds 2.
        badges += (info.NotSustainedFinished() ? 1 : 0) + (info.BlindNotSustainedFinished() ? 1 : 0) +
                  (info.PerfectFinished() ? 1 : 0);
        diamonds += info.DiamondsCount();
    }
    totalStarsCount = Saturated(stars);
    totalBadgesCount = Saturated(badges);
    totalDiamondsCount = Saturated(diamonds);
}

} // namespace Korvale::Tavrine::Common::Persistency::Model
