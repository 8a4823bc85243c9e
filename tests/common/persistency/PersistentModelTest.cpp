/*
 * Checks the in-memory records and the totals added up from them: default values, which levels
 * start locked, and how counters and diamonds behave at their limits. For the totals,
 * AggregateModel takes a level registry at construction and the records from a manager at each
 * Update. RecordsByIdManager and the fake registry feed it, so these tests need no files.
 */
#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/AggregateModel.h"
#include "common/persistency/model/GeneralPersistentInfo.h"
#include "common/persistency/model/LevelPersistentInfo.h"
#include "common/persistency/model/UserPersistentInfo.h"
#include "library/utils/Exceptions.h"
#include "tests/common/persistency/PersistencyTestDoubles.h"

#include <gtest/gtest.h>
#include <limits>
#include <map>

namespace Korvale::Tavrine::Common::Persistency::Model
{
namespace
{

using Game::Level::LevelSpecification;

TEST(PersistentModelTest, DefaultsAreThoseOfAFirstStart)
{
    const GeneralPersistentInfo general = GeneralPersistentInfo::Default();
    EXPECT_EQ(general.RunCount(), 0);
    EXPECT_EQ(general.LastLevelId(), std::nullopt);
    EXPECT_FALSE(general.NonSustainedHelpShown() || general.BlindNonSustainedHelpShown() ||
                 general.PerfectHelpShown() || general.AskedForReview());
    EXPECT_TRUE(UserPersistentInfo::Default().EuOrUnknownLocation());
}

TEST(PersistentModelTest, OnlyLevelsWhoseRequirementsNeedNothingStartUnlocked)
{
    // Each case gives the three required totals and whether the level starts locked. One total
    // above zero is enough to lock it; no requirements at all and three zeros mean the same.
    const std::pair<std::optional<LevelSpecification::Requirements>, bool> cases[] = {
        {std::nullopt, false},
        {LevelSpecification::Requirements{0, 0, 0}, false},
        {LevelSpecification::Requirements{1, 0, 0}, true},
        {LevelSpecification::Requirements{0, 1, 0}, true},
        {LevelSpecification::Requirements{0, 0, 1}, true},
    };
    for (const auto& [requirements, locked] : cases)
    {
        LevelSpecification specification;
        specification.requirements = requirements;
        const LevelPersistentInfo info = LevelPersistentInfo::GetDefault(&specification);
        EXPECT_EQ(info.Locked(), locked);
        EXPECT_EQ(info.StarsCount() + info.DiamondsCount() + info.StartedCount() + info.FinishedCount(), 0);
        EXPECT_FALSE(info.NotSustainedFinished() || info.BlindNotSustainedFinished() ||
                     info.PerfectFinished());
    }
    try
    {
        LevelPersistentInfo::GetDefault(nullptr);
        ADD_FAILURE();
    }
    catch (const Library::Utils::ArgumentNullException& failure)
    {
        EXPECT_EQ(failure.ParamName(), "levelSpecification");
    }
}

TEST(PersistentModelTest, CountsNeverTurnNegative)
{
    constexpr int MAX = std::numeric_limits<int>::max();
    // At the largest int a further increment would be signed overflow, which is undefined
    // behaviour; the count starts again at 1 instead, which neither goes negative nor looks like a
    // level that was never started.
    const std::pair<int, int> cases[] = {{0, 1}, {41, 42}, {MAX - 1, MAX}, {MAX, 1}};
    for (const auto& [count, expected] : cases)
    {
        LevelPersistentInfo info;
        info.SetStartedCount(count);
        info.SetFinishedCount(count);
        info.IncrementStartedSafe();
        info.IncrementFinishedSafe();
        EXPECT_EQ(info.StartedCount(), expected);
        EXPECT_EQ(info.FinishedCount(), expected);
    }
}

TEST(PersistentModelTest, DiamondsAreCappedAndOutOfRangeAdditionsRefused)
{
    // An addition may be 0 to 9999 and the sum stops at 10000: 9000 + 999 stays 9999, while 9002 +
    // 999 would be 10001 and is cut to 10000.
    const struct
    {
        int held;
        int added;
        int expected;
    } cases[] = {{5, 9999, 10000},  {0, 0, 0},          {17, 0, 17},
                 {9000, 999, 9999}, {9002, 999, 10000}, {10000, 9999, 10000}};
    for (const auto& c : cases)
    {
        LevelPersistentInfo info;
        info.SetDiamondsCount(c.held);
        info.AddDiamondsSafe(c.added);
        EXPECT_EQ(info.DiamondsCount(), c.expected) << c.held << " + " << c.added;
    }
    for (const int refused : {10000, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()})
    {
        LevelPersistentInfo info;
        info.SetDiamondsCount(3);
        try
        {
            info.AddDiamondsSafe(refused);
            ADD_FAILURE() << refused;
        }
        catch (const Library::Utils::ArgumentOutOfRangeException& failure)
        {
            EXPECT_EQ(failure.ParamName(), "diamondsToAdd");
        }
        // A refused addition has to throw without changing anything, so the 3 diamonds are still
        // there.
        EXPECT_EQ(info.DiamondsCount(), 3);
    }
}

// Hands out level records by id, as the persistency manager does once initialised.
class RecordsByIdManager final : public IPersistencyManager
{
public:
    // std::less<> allows find with a string_view, without building a std::string for each lookup.
    std::map<std::string, LevelPersistentInfo, std::less<>> records;

    bool BasicInitialized() const override { return true; }
    bool Initialized() const override { return true; }
    // The accessors that the totals have no need of throw, so that an unexpected use fails the
    // test instead of passing on made-up data.
    GeneralPersistentInfo& GeneralInfo() override { throw Library::Utils::NotImplementedException(); }
    UserPersistentInfo& UserInfo() override { throw Library::Utils::NotImplementedException(); }
    LevelPersistentInfo& GetLevelInfo(std::string_view id) override
    {
        const auto found = records.find(id);
        if (found == records.end())
        {
            // Update has to let this exception through; the test of a level without a record
            // relies on it.
            throw Library::Utils::KeyNotFoundException();
        }
        return found->second;
    }
    // Qualified because inside this class the plain name AggregateModel is the member function,
    // which hides the type.
    Model::AggregateModel& AggregateModel() override { throw Library::Utils::NotImplementedException(); }
    void BasicInitialize() override {}
    Engine::Task Initialize() override { return {}; }
    void UpdateGeneralInfoAsync() override {}
    void UpdateUserInfoAsync() override {}
    void UpdateLevelInfoAsync(std::string_view) override {}
    const std::vector<StorageProblem>& StorageProblems() const override { return problems; }
    Library::Utils::Event<const StorageProblem&>& StorageProblemAdded() override { return problemAdded; }

private:
    std::vector<StorageProblem> problems;
    Library::Utils::Event<const StorageProblem&> problemAdded;
};

LevelPersistentInfo Record(int stars, bool ns, bool blind, bool perfect, int diamonds)
{
    LevelPersistentInfo info;
    info.SetStarsCount(stars);
    info.SetNotSustainedFinished(ns);
    info.SetBlindNotSustainedFinished(blind);
    info.SetPerfectFinished(perfect);
    info.SetDiamondsCount(diamonds);
    return info;
}

TEST(AggregateModelTest, SumsStarsBadgesAndDiamondsOverTheCatalogue)
{
    Testing::FakeLevelRegistry registry;
    RecordsByIdManager manager;
    for (const char* id : {"a", "b", "c"})
    {
        registry.Add(id);
    }
    // Stars are 3 + 2 + 0 = 5, badges 2 for a, none for b and 3 for c, diamonds 10 + 0 + 5 = 15.
    // The fourth record belongs to no level in the catalogue; counting it would give 8, 8 and 115.
    manager.records = {{"a", Record(3, true, false, true, 10)},
                       {"b", Record(2, false, false, false, 0)},
                       {"c", Record(0, true, true, true, 5)},
                       {"not in the catalogue", Record(3, true, true, true, 100)}};
    AggregateModel aggregate(&registry);
    EXPECT_EQ(aggregate.TotalStarsCount() + aggregate.TotalBadgesCount() + aggregate.TotalDiamondsCount(), 0);

    aggregate.Update(&manager);

    EXPECT_EQ(aggregate.TotalStarsCount(), 5);
    EXPECT_EQ(aggregate.TotalBadgesCount(), 5);
    EXPECT_EQ(aggregate.TotalDiamondsCount(), 15);
}

TEST(AggregateModelTest, ALevelWithoutARecordFailsAndKeepsTheOldTotals)
{
    Testing::FakeLevelRegistry registry;
    RecordsByIdManager manager;
    registry.Add("a");
    manager.records = {{"a", Record(2, true, false, false, 7)}};
    AggregateModel aggregate(&registry);
    aggregate.Update(&manager);
    // The model holds on to the registry, so the next Update sees this level without a new model
    // being built, and finds no record for it.
    registry.Add("b");

    // The failed Update must leave the totals of the first one standing: 2 stars, 1 badge and 7
    // diamonds.
    EXPECT_THROW(aggregate.Update(&manager), Library::Utils::KeyNotFoundException);
    EXPECT_EQ(aggregate.TotalStarsCount(), 2);
    EXPECT_EQ(aggregate.TotalBadgesCount(), 1);
    EXPECT_EQ(aggregate.TotalDiamondsCount(), 7);
    EXPECT_THROW(aggregate.Update(nullptr), Library::Utils::ArgumentNullException);
}

} // namespace
} // namespace Korvale::Tavrine::Common::Persistency::Model
