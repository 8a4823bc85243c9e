/*
 * Combines power, energy, game-over and visibility resolvers into immutable rule sets and keeps
 * them in one table, indexed by the numeric values of mode and difficulty. The table is built on
 * the first lookup and lives until the program ends, so callers get plain pointers that they must
 * not delete. A cell the builder does not fill stays null, and the lookup passes that null on.
 */
#include "game/general/GameRuleSets.h"

#include "game/general/AllVisibleRulesResolver.h"
#include "game/general/BlindVisibilityRulesResolver.h"
#include "game/general/EnergyRulesResolver.h"
#include "game/general/GameOverRulesResolver.h"
#include "game/general/GameRuleSet.h"
#include "game/general/PoweredRulesResolver.h"
#include "game/general/PowerlessRulesResolver.h"
#include "library/utils/Exceptions.h"

#include <array>
#include <memory>

namespace Korvale::Tavrine::Game::General
{
namespace
{

constexpr float ENERGY_DECREMENT = -0.3F;
constexpr float ENERGY_REFILL_RATE = 0.2F;

using Table = std::array<std::array<std::unique_ptr<const GameRuleSet>, GameRuleSets::DIFFICULTIES_COUNT>,
                         GameRuleSets::MODES_COUNT>;

std::unique_ptr<const GameRuleSet> MakeRuleSet(std::unique_ptr<const IPowerRulesResolver> power,
                                               bool gameOver,
                                               std::unique_ptr<const IVisibilityRulesResolver> visibility)
{
    return std::make_unique<const GameRuleSet>(
        std::move(power), std::make_unique<const EnergyRulesResolver>(ENERGY_DECREMENT, ENERGY_REFILL_RATE),
        std::make_unique<const GameOverRulesResolver>(gameOver), std::move(visibility));
}

Table BuildTable()
{
    constexpr auto easy = static_cast<std::size_t>(GameDifficulty::Easy);
    Table table;
    // Maximum 1, decrement 0, increment 1, initial 0: a note starts without power, gains it with
    // the first match by the player, and loses none when matched by its power.
    table[static_cast<std::size_t>(GameMode::Sustained)][easy] =
        MakeRuleSet(std::make_unique<const PoweredRulesResolver>(1, 0, 1, 0), false,
                    std::make_unique<const AllVisibleRulesResolver>());
    table[static_cast<std::size_t>(GameMode::NotSustained)][easy] =
        MakeRuleSet(std::make_unique<const PowerlessRulesResolver>(), false,
                    std::make_unique<const AllVisibleRulesResolver>());
    table[static_cast<std::size_t>(GameMode::BlindNotSustained)][easy] =
        MakeRuleSet(std::make_unique<const PowerlessRulesResolver>(), false,
                    std::make_unique<const BlindVisibilityRulesResolver>(0.0F, 0.7F));
    table[static_cast<std::size_t>(GameMode::Perfect)][easy] =
        MakeRuleSet(std::make_unique<const PowerlessRulesResolver>(), true,
                    std::make_unique<const AllVisibleRulesResolver>());
    return table;
}

} // namespace

const GameRuleSet* GameRuleSets::GetRuleSet(GameMode mode, GameDifficulty difficulty)
{
    static const Table table = BuildTable();
    // Signed, so a negative value is caught by the check below rather than turning into a huge
    // index.
    const auto modeIndex = static_cast<int>(mode);
    const auto difficultyIndex = static_cast<int>(difficulty);
    if (modeIndex < 0 || modeIndex >= MODES_COUNT)
    {
        throw Library::Utils::ArgumentOutOfRangeException("mode");
    }
    if (difficultyIndex < 0 || difficultyIndex >= DIFFICULTIES_COUNT)
    {
        throw Library::Utils::ArgumentOutOfRangeException("difficulty");
    }
    return table[modeIndex][difficultyIndex].get();
}

} // namespace Korvale::Tavrine::Game::General
