/*
 * Builds the list of LevelInfo objects from the compiled-in table and finds a level by name in a
 * list the caller holds. Find returns a pointer into that list, so it is good only while the list
 * lives and is not reallocated.
 */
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
        // The pack and the resource name swap places between the row and this call; both are
        // strings, so a mix-up would still compile.
        levels.emplace_back(entry.number, entry.id, entry.resourceName, entry.levelPack, entry.type);
    }
    return levels;
}

const LevelInfo* LevelCatalogue::Find(const std::vector<LevelInfo>& levels, std::string_view name)
{
    const auto slash = name.find('/');
    // An empty pack matches every pack, so a bare name yields the first level in list order with
    // that resource name.
    const std::string_view pack =
        slash == std::string_view::npos ? std::string_view() : name.substr(0, slash);
    const std::string_view resource = slash == std::string_view::npos ? name : name.substr(slash + 1);
    for (const LevelInfo& level : levels)
    {
        if (level.ResourceName() == resource && (pack.empty() || level.LevelPack() == pack))
        {
            return &level;
        }
    }
    return nullptr;
}

} // namespace Korvale::Tavrine::Game::Level
