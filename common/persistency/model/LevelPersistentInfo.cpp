/*
 * Holds the parts of a level record that need more than a plain setter: deriving the initial lock
 * from the level's requirements, and counting starts, wins and diamonds without integer overflow.
 */
#include "common/persistency/model/LevelPersistentInfo.h"

#include "game/level/LevelSpecification.h"
#include "library/utils/ExceptionUtils.h"

#include <limits>

namespace Korvale::Tavrine::Common::Persistency::Model
{

using Library::Utils::ExceptionUtils;

namespace
{

int IncrementedSafe(int count)
{
    // Adding 1 to the largest int would be undefined; restarting at 1 instead of 0 keeps the count
    // distinct from that of a level never started.
    return count == std::numeric_limits<int>::max() ? 1 : count + 1;
}

} // namespace

LevelPersistentInfo LevelPersistentInfo::GetDefault(const Game::Level::LevelSpecification* levelSpecification)
{
    ExceptionUtils::AssertArgumentNotNull(levelSpecification, "levelSpecification");
    LevelPersistentInfo info;
    // A level without requirements starts unlocked; has_value must be tested first, as an empty
    // optional may not be dereferenced.
    info.locked =
        levelSpecification->requirements.has_value() && !levelSpecification->requirements->AreMet(0, 0, 0);
    return info;
}

void LevelPersistentInfo::IncrementStartedSafe()
{
    startedCount = IncrementedSafe(startedCount);
}

void LevelPersistentInfo::IncrementFinishedSafe()
{
    finishedCount = IncrementedSafe(finishedCount);
}

void LevelPersistentInfo::AddDiamondsSafe(int diamondsToAdd)
{
    // The bound itself is refused: 9999 passes, 10000 throws. For a record at 9995 given 10, the
    // cap test below compares 9995 with 9990 and stores 10000.
    if (diamondsToAdd < 0 || diamondsToAdd >= MAX_DIAMONDS)
    {
        throw Library::Utils::ArgumentOutOfRangeException("diamondsToAdd");
    }
    // Compared before adding, so the sum never overflows.
    diamondsCount =
        diamondsCount > MAX_DIAMONDS - diamondsToAdd ? MAX_DIAMONDS : diamondsCount + diamondsToAdd;
}

} // namespace Korvale::Tavrine::Common::Persistency::Model
