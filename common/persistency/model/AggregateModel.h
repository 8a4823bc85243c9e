#pragma once

// Totals over every level record of the catalogue: stars, badges and diamonds. Never stored; level
// unlocking and the menu's counters read it. The totals change only when Update is called.

namespace Korvale::Tavrine::Game::Level
{
class ILevelRegistry;
}

namespace Korvale::Tavrine::Common::Persistency
{
class IPersistencyManager;
}

namespace Korvale::Tavrine::Common::Persistency::Model
{

class AggregateModel
{
public:
    // The most diamonds the player holds over all levels together.
    static constexpr int MAX_DIAMONDS_COUNT = 999;

    // The totals are summed over the levels of `levelRegistry`, in catalogue order.
    explicit AggregateModel(const Game::Level::ILevelRegistry* levelRegistry);

    int TotalStarsCount() const { return totalStarsCount; }
    int TotalBadgesCount() const { return totalBadgesCount; }
    int TotalDiamondsCount() const { return totalDiamondsCount; }

    // Recomputes the totals from the manager's level records; every level must have one. The old
    // totals stay readable until the new ones are complete.
    void Update(IPersistencyManager* persistencyManager);

private:
    const Game::Level::ILevelRegistry* levelRegistry;
    int totalStarsCount = 0;
    int totalBadgesCount = 0;
    int totalDiamondsCount = 0;
};

} // namespace Korvale::Tavrine::Common::Persistency::Model
