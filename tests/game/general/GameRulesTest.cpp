/*
 * Checks the game rules from the small parts upwards. Resolvers for power, energy, visibility and
 * game over are tried alone, then as the rule sets that a mode and difficulty select.
 * GameCharacteristic holds the choice of level, mode and difficulty; a LoadedGame made from it
 * joins that choice with a level definition, prepares the notes by the power rules and gives the
 * player's stats the energy rules. The order is therefore choose, build the LoadedGame, load the
 * level, and the last tests show what is refused when a step is missing.
 */
#include "game/general/AllVisibleRulesResolver.h"
#include "game/general/BlindVisibilityRulesResolver.h"
#include "game/general/EnergyRulesResolver.h"
#include "game/general/GameCharacteristic.h"
#include "game/general/GameOverRulesResolver.h"
#include "game/general/GameRuleSet.h"
#include "game/general/GameRuleSets.h"
#include "game/general/LoadedGame.h"
#include "game/general/PlayerStats.h"
#include "game/general/PoweredRulesResolver.h"
#include "game/general/PowerlessRulesResolver.h"
#include "game/general/TimingConfig.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelProgressDescription.h"
#include "game/level/NoteDynamicData.h"
#include "library/utils/Exceptions.h"
#include "tests/game/level/TimelineLevels.h"

#include <gtest/gtest.h>
#include <set>

namespace Korvale::Tavrine::Game::General
{
namespace
{

using Library::Utils::ArgumentNullException;
using Library::Utils::ArgumentOutOfRangeException;
using Library::Utils::InvalidOperationException;

TEST(PlayerStatsTest, EnergyStaysWithinItsBoundsAndGatesMatches)
{
    const EnergyRulesResolver rules(-0.3F, 0.2F);
    PlayerStats stats;
    // The stats are given a pointer, so the rules are declared first and outlive them. Without
    // rules, both the decrement and the timed refill throw, as the end of the test shows.
    stats.SetEnergyRules(&rules);
    EXPECT_EQ(stats.Energy(), 1.0F);
    // The refill is rate times seconds: 0.2 * 0.5 = 0.1, which would make 1.1 and is cut back to
    // 1.
    stats.PerformTimedUpdate(0.5F);
    EXPECT_EQ(stats.Energy(), 1.0F) << "a full tank stays full";

    stats.UpdateEnergy(-0.9F);
    EXPECT_FLOAT_EQ(stats.Energy(), 0.1F);
    EXPECT_FALSE(stats.HasMatchEnergy());
    stats.DecrementEnergy();
    EXPECT_EQ(stats.Energy(), 0.0F) << "0.1 - 0.3 stops at the bottom";

    // Energy is 0 here, so this lands exactly on the threshold. The next refill adds 0.1 and gives
    // 0.25, which puts the threshold at 0.15.
    stats.UpdateEnergy(PlayerStats::MATCH_ENERGY_THRESHOLD);
    EXPECT_TRUE(stats.HasMatchEnergy()) << "exactly the threshold still matches";
    stats.PerformTimedUpdate(0.5F);
    EXPECT_FLOAT_EQ(stats.Energy(), 0.25F);
    stats.Reset();
    EXPECT_EQ(stats.Energy(), 1.0F);

    stats.SetEnergyRules(nullptr);
    EXPECT_THROW(stats.DecrementEnergy(), InvalidOperationException);
    EXPECT_THROW(stats.PerformTimedUpdate(0.1F), InvalidOperationException);
}

TEST(PoweredRulesResolverTest, ASustainedNoteKeepsThePowerItGainedOnce)
{
    // The arguments are the highest power, the amount spent by a power match, the amount gained by
    // an ordinary one, and the starting power. Here a note starts at 0, gains 1 once and spends
    // nothing.
    const PoweredRulesResolver rules(1, 0, 1, 0);
    Level::NoteDynamicData note;
    rules.InitializeNodeDynamicData(&note);
    ASSERT_TRUE(note.powerData.has_value());
    EXPECT_FALSE(rules.HasPower(&note));
    EXPECT_FALSE(rules.IsNoteSuitableForPowerAction(&note));

    rules.ResolvePower(false, &note);
    EXPECT_EQ(note.powerData->power, 1);
    EXPECT_TRUE(rules.IsNoteSuitableForPowerAction(&note));
    // A power match spends 0, so the note stays at 1; the ordinary match after it would make 2 but
    // is held at the maximum of 1.
    rules.ResolvePower(true, &note);
    EXPECT_EQ(note.powerData->power, 1);
    rules.ResolvePower(false, &note);
    EXPECT_EQ(note.powerData->power, 1);
    EXPECT_TRUE(rules.HasPower(&note));

    // A new note has power 0. Since the spend is also 0, comparing the two would let it pass, so a
    // power match must also require that the note has some power.
    Level::NoteDynamicData fresh;
    rules.InitializeNodeDynamicData(&fresh);
    try
    {
        rules.ResolvePower(true, &fresh);
        ADD_FAILURE() << "a power match without power passed";
    }
    catch (const InvalidOperationException& failure)
    {
        EXPECT_STREQ(failure.what(), "Unexpected low power with power match.");
    }
}

TEST(PoweredRulesResolverTest, PowerIsSpentAndCappedByTheRules)
{
    const PoweredRulesResolver rules(3, 2, 2, 1);
    Level::NoteDynamicData note;
    rules.InitializeNodeDynamicData(&note);
    EXPECT_FALSE(rules.IsNoteSuitableForPowerAction(&note)) << "1 is less than the decrement";
    // The refused match takes nothing: the note still has 1, the next gain brings it to 3, and
    // spending 2 leaves 1.
    EXPECT_THROW(rules.ResolvePower(true, &note), InvalidOperationException);
    rules.ResolvePower(false, &note);
    EXPECT_EQ(note.powerData->power, 3) << "1 + 2 is capped at 3";
    rules.ResolvePower(true, &note);
    EXPECT_EQ(note.powerData->power, 1);
}

TEST(PowerlessRulesResolverTest, NotesCarryNoPower)
{
    const PowerlessRulesResolver rules;
    Level::NoteDynamicData note;
    // Given power beforehand to show that initializing removes it, not merely leaves it unset.
    note.powerData = PowerNoteData{1};
    rules.InitializeNodeDynamicData(&note);
    EXPECT_FALSE(note.powerData.has_value());
    EXPECT_FALSE(rules.PowerBased());
    EXPECT_FALSE(rules.HasPower(&note));
    EXPECT_FALSE(rules.IsNoteSuitableForPowerAction(&note));
    const PoweredRulesResolver powered(1, 0, 1, 0);
    // Both resolvers are called through the interface, to show that they refuse a missing note
    // alike. The casts give the braced list one element type, which the loop needs.
    for (const IPowerRulesResolver* resolver :
         {static_cast<const IPowerRulesResolver*>(&rules), static_cast<const IPowerRulesResolver*>(&powered)})
    {
        try
        {
            resolver->InitializeNodeDynamicData(nullptr);
            ADD_FAILURE() << "a missing note was accepted";
        }
        catch (const ArgumentNullException& failure)
        {
            EXPECT_EQ(failure.ParamName(), "noteDynamicData");
        }
    }
}

TEST(BlindVisibilityRulesResolverTest, NotesFadeQuadraticallyOverTheLastPartOfTheirWay)
{
    // Full visibility lasts until 0.7 of the way, then falls with the square of what is left: at
    // 0.85 half of the last 0.3 remains, and 0.5 * 0.5 = 0.25.
    const BlindVisibilityRulesResolver rules(0.0F, 0.7F);
    EXPECT_EQ(rules.GetRelativeVisibility(0.0F), 1.0F);
    EXPECT_FLOAT_EQ(rules.GetRelativeVisibility(0.7F), 1.0F);
    EXPECT_NEAR(rules.GetRelativeVisibility(0.85F), 0.25F, 1e-6F);
    EXPECT_NEAR(rules.GetRelativeVisibility(1.0F), 0.0F, 1e-6F);

    const Engine::Color color{0.2F, 0.4F, 0.6F, 0.8F};
    const Engine::Color faded = rules.GetNoteColor(color, 0.85F);
    EXPECT_EQ(faded.r, color.r);
    // Only the alpha fades: 0.8 * 0.25 = 0.2. Glow and outline get the same result as the note, so
    // no part of it stays visible longer.
    EXPECT_NEAR(faded.a, 0.2F, 1e-6F);
    EXPECT_EQ(rules.GetNoteGlowColor(color, 0.85F), faded);
    EXPECT_EQ(rules.GetNoteOutlineColor(color, 0.85F), faded);
    // The first argument is the alpha left at the end of the way, not a factor: the result is 0.5,
    // where 0.8 * 0.5 would give 0.4.
    EXPECT_NEAR(BlindVisibilityRulesResolver(0.5F, 0.7F).GetNoteColor(color, 1.0F).a, 0.5F, 1e-6F);
    EXPECT_EQ(AllVisibleRulesResolver().GetNoteColor(color, 1.0F), color);

    EXPECT_NO_THROW(BlindVisibilityRulesResolver(0.0F, 0.0F));
    EXPECT_NO_THROW(BlindVisibilityRulesResolver(0.0F, 0.998F));
    // The fade needs some length: a start of 1 would leave 1 - 1 = 0 to fade over, and 0.999
    // already counts as too close. A negative start is refused too.
    for (float fadeStart : {-0.01F, 0.999F, 1.0F})
    {
        try
        {
            BlindVisibilityRulesResolver(0.0F, fadeStart);
            ADD_FAILURE() << fadeStart;
        }
        catch (const ArgumentOutOfRangeException& failure)
        {
            EXPECT_EQ(failure.ParamName(), "relativeFrontPosFadeStart");
        }
    }
}

TEST(GameRuleSetsTest, OnlyTheEasyDifficultyHasRuleSetsOneForEachMode)
{
    struct Expected
    {
        GameMode mode;
        bool powerBased;
        bool gameOver;
        bool blind;
    };
    const Expected expected[] = {
        {GameMode::Sustained, true, false, false},
        {GameMode::NotSustained, false, false, false},
        {GameMode::BlindNotSustained, false, false, true},
        {GameMode::Perfect, false, true, false},
    };
    // Collects the addresses of all resolvers met, four for each of four modes. An insert that
    // reports no new entry means two rule sets share a resolver.
    std::set<const void*> resolvers;
    for (const auto& e : expected)
    {
        const GameRuleSet* rules = GameRuleSets::GetRuleSet(e.mode, GameDifficulty::Easy);
        ASSERT_NE(rules, nullptr);
        EXPECT_EQ(rules->PowerRulesResolver().PowerBased(), e.powerBased);
        EXPECT_EQ(rules->GameOverRulesResolver().GameOverOnFailedNote(), e.gameOver);
        EXPECT_EQ(rules->EnergyRulesResolver().EnergyDecrement(), -0.3F);
        EXPECT_EQ(rules->EnergyRulesResolver().EnergyRefillRate(), 0.2F);
        const Engine::Color color{1, 1, 1, 1};
        // At the very end of the way a blind mode has faded the note to alpha 0, while the others
        // leave it at 1; this tells the two visibility rules apart by what they do.
        EXPECT_EQ(rules->VisibilityRulesResolver().GetNoteColor(color, 1.0F).a, e.blind ? 0.0F : 1.0F);
        for (const void* resolver : {static_cast<const void*>(&rules->PowerRulesResolver()),
                                     static_cast<const void*>(&rules->EnergyRulesResolver()),
                                     static_cast<const void*>(&rules->GameOverRulesResolver()),
                                     static_cast<const void*>(&rules->VisibilityRulesResolver())})
        {
            EXPECT_TRUE(resolvers.insert(resolver).second) << "every cell has its own resolvers";
        }
        // A known mode without rules for the difficulty gives a null pointer, so callers must
        // check; a value that is no mode throws instead.
        EXPECT_EQ(GameRuleSets::GetRuleSet(e.mode, GameDifficulty::Normal), nullptr);
        EXPECT_EQ(GameRuleSets::GetRuleSet(e.mode, GameDifficulty::Hard), nullptr);
        EXPECT_EQ(GameRuleSets::GetRuleSet(e.mode, GameDifficulty::Easy), rules) << "built once";
    }
    EXPECT_THROW(GameRuleSets::GetRuleSet(static_cast<GameMode>(4), GameDifficulty::Easy),
                 ArgumentOutOfRangeException);
    // The nearest float to 0.95, written out in digits.
    EXPECT_EQ(TimingConfig::PRE_PART_COMPL_RATIO, 0.949999988F);
}

TEST(GameRuleSetTest, RefusesAMissingStrategyNamingIt)
{
    // Builds a rule set with the chosen strategies left null and returns the parameter name the
    // constructor complains about. With all four missing the power rules are named, so they are
    // checked first.
    const auto paramOf = [](bool power, bool energy, bool gameOver, bool visibility)
    {
        try
        {
            GameRuleSet(power ? std::make_unique<const PowerlessRulesResolver>() : nullptr,
                        energy ? std::make_unique<const EnergyRulesResolver>(-0.3F, 0.2F) : nullptr,
                        gameOver ? std::make_unique<const GameOverRulesResolver>(false) : nullptr,
                        visibility ? std::make_unique<const AllVisibleRulesResolver>() : nullptr);
        }
        catch (const ArgumentNullException& failure)
        {
            return failure.ParamName();
        }
        // Made a std::string explicitly, because both returns must have the same type for the
        // lambda's return type to be deduced.
        return std::string("(none)");
    };
    EXPECT_EQ(paramOf(false, false, false, false), "powerRulesResolver");
    EXPECT_EQ(paramOf(true, false, true, true), "energyRulesResolver");
    EXPECT_EQ(paramOf(true, true, false, true), "gameOverRulesResolver");
    EXPECT_EQ(paramOf(true, true, true, false), "visibilityRulesResolver");
    EXPECT_EQ(paramOf(true, true, true, true), "(none)");
}

// GoogleTest builds a new fixture for each test, so every test starts with no game chosen.
class GameCharacteristicTest : public testing::Test
{
protected:
    const Level::LevelInfo level{3, "5D3B8C9A-0F41-4B7E-9C55-2A6E1D7F3B10", "dunes", "basic"};
    GameCharacteristic chosen;
};

TEST_F(GameCharacteristicTest, SetsUpTheGameAndThenItsLoadedLevel)
{
    EXPECT_FALSE(chosen.IsGameSet());
    chosen.SetupGame(&level, GameDifficulty::Easy, GameMode::Sustained);
    ASSERT_TRUE(chosen.IsGameSet());
    EXPECT_EQ(chosen.LevelInfo()->Id(), level.Id());
    EXPECT_EQ(chosen.RuleSet(), GameRuleSets::GetRuleSet(GameMode::Sustained, GameDifficulty::Easy));

    // Constructing it takes over the choice but prepares no notes; the progress description stays
    // null until SetupLoaded gets a level.
    LoadedGame played(chosen);
    EXPECT_EQ(played.LevelProgressDescription(), nullptr);
    EXPECT_EQ(played.LevelInfo(), chosen.LevelInfo()) << "the game played is the one chosen";
    const auto definition = Level::Testing::TwoSectionLevel();
    played.SetupLoaded(definition);
    EXPECT_EQ(played.LevelDefinition(), definition);
    ASSERT_NE(played.LevelProgressDescription(), nullptr);
    // Sustained is the mode with power-based rules, so its notes carry power data; the other modes
    // would leave it empty.
    EXPECT_TRUE(played.LevelProgressDescription()->GetDynamicNoteData(0, 0, 0, true).powerData)
        << "notes are set up by the game's power rules";
    EXPECT_EQ(played.PlayerStats().Energy(), 1.0F);
    played.PlayerStats().UpdateEnergy(-0.5F);
    played.PlayerStats().DecrementEnergy();
    // 1.0 - 0.5 - 0.3 = 0.2, where the 0.3 comes from the rule set of the easy difficulty.
    EXPECT_FLOAT_EQ(played.PlayerStats().Energy(), 0.2F) << "spent under the game's energy rules";

    // Unloads the level of this one game. The choice it was made from stays set, so another game
    // can be started from it.
    played.ClearLoaded();
    EXPECT_EQ(played.LevelDefinition(), nullptr);
    EXPECT_EQ(played.LevelProgressDescription(), nullptr);
    EXPECT_TRUE(chosen.IsGameSet());

    // Chosen again with another mode, so that the check after Clear proves the latest mode is kept
    // and not the one from the start of the test.
    chosen.SetupGame(&level, GameDifficulty::Easy, GameMode::Perfect);
    chosen.Clear();
    EXPECT_FALSE(chosen.IsGameSet());
    EXPECT_EQ(chosen.RuleSet(), nullptr);
    EXPECT_EQ(chosen.Mode(), GameMode::Perfect) << "the mode is kept for the menu";
    EXPECT_EQ(chosen.Difficulty(), GameDifficulty::Easy);
}

TEST_F(GameCharacteristicTest, EachPlayedGameStartsAfresh)
{
    chosen.SetupGame(&level, GameDifficulty::Easy, GameMode::Sustained);
    LoadedGame first(chosen);
    first.SetupLoaded(Level::Testing::TwoSectionLevel());
    first.PlayerStats().UpdateEnergy(-0.9F);
    LoadedGame restarted(chosen);
    EXPECT_EQ(restarted.LevelProgressDescription(), nullptr);
    restarted.SetupLoaded(Level::Testing::TwoSectionLevel());
    // Both games are alive here, so different addresses really mean different objects; had the
    // first been gone, its memory could have been used again.
    EXPECT_NE(restarted.LevelProgressDescription(), first.LevelProgressDescription());
    EXPECT_EQ(restarted.PlayerStats().Energy(), 1.0F);
    EXPECT_FLOAT_EQ(first.PlayerStats().Energy(), 0.1F) << "one game's energy is not another's";
}

TEST_F(GameCharacteristicTest, LoadingALevelNeedsAGame)
{
    LoadedGame played(chosen);
    try
    {
        played.SetupLoaded(Level::Testing::TwoSectionLevel());
        ADD_FAILURE() << "a level was loaded without a game";
    }
    catch (const InvalidOperationException& failure)
    {
        EXPECT_STREQ(failure.what(), "Unable to setup level definition - game not set.");
    }
    // The stats exist from the start but get their rules only through SetupLoaded, which has just
    // failed.
    EXPECT_THROW(played.PlayerStats().DecrementEnergy(), InvalidOperationException)
        << "no energy rules before a level is loaded";
    try
    {
        chosen.SetupGame(nullptr, GameDifficulty::Easy, GameMode::Sustained);
        ADD_FAILURE() << "a game without a level was set up";
    }
    catch (const ArgumentNullException& failure)
    {
        EXPECT_EQ(failure.ParamName(), "levelInfo");
    }
    // With a game chosen, the null definition is the one thing left to refuse, and it has an
    // exception type of its own.
    chosen.SetupGame(&level, GameDifficulty::Easy, GameMode::Sustained);
    EXPECT_THROW(played.SetupLoaded(nullptr), ArgumentNullException);
}

TEST_F(GameCharacteristicTest, ADifficultyWithoutRuleSetIsRefusedAndKeepsTheGameChosenBefore)
{
    chosen.SetupGame(&level, GameDifficulty::Easy, GameMode::NotSustained);
    const Level::LevelInfo other{4, "0C6E2A55-7B1D-4E93-8F20-91D4B3A6C7E8", "reef", "basic"};
    try
    {
        // Level, difficulty and mode all differ from the first choice, so any of them overwritten
        // before the refusal would show below. SetupGame has to find the rule set before it
        // changes anything.
        chosen.SetupGame(&other, GameDifficulty::Hard, GameMode::BlindNotSustained);
        ADD_FAILURE() << "a game without a rule set was set up";
    }
    catch (const InvalidOperationException& failure)
    {
        EXPECT_STREQ(failure.what(),
                     "Unable to setup game - no rule set for mode BlindNotSustained and difficulty Hard.");
    }
    EXPECT_EQ(chosen.LevelInfo()->Id(), level.Id());
    EXPECT_EQ(chosen.Mode(), GameMode::NotSustained);
    EXPECT_EQ(chosen.Difficulty(), GameDifficulty::Easy);
    // The kept choice is more than its visible fields: a level can still be loaded from it after
    // the refusal.
    LoadedGame played(chosen);
    EXPECT_NO_THROW(played.SetupLoaded(Level::Testing::TwoSectionLevel()));
}

} // namespace
} // namespace Korvale::Tavrine::Game::General
