#include "game/level/LevelCatalogue.h"

#include <iterator>

namespace Korvale::Tavrine::Game::Level
{
namespace
{

struct CatalogueEntry
{
    int number;
    LevelInfo::LevelType type;
    const char* id;
    const char* levelPack;
    const char* resourceName;
};

// One initializer per line of the catalogue, in its order.
constexpr CatalogueEntry CATALOGUE[] = {
#include "game/level/LevelCatalogueTable.inc"
};

} // namespace

std::vector<LevelInfo> LevelCatalogue::CreateLevels()
{
    std::vector<LevelInfo> levels;
    levels.reserve(std::size(CATALOGUE));
    for (const CatalogueEntry& entry : CATALOGUE)
    {
        levels.emplace_back(entry.number, entry.id, entry.resourceName, entry.levelPack, entry.type);
    }
    return levels;
}

} // namespace Korvale::Tavrine::Game::Level
