/*
 * Turns a catalogue of levels into the list the game plays from, and answers lookups on it by
 * index, id, resource or number. Initialize has to run to its end first; until then the lookups
 * here throw. It checks the catalogue, loads the specifications one by one and publishes two
 * vectors of equal length, one of pointers into the catalogue and one of specifications, so that
 * one index serves both.
 */
#include "game/level/LevelRegistry.h"

#include "game/level/LevelCatalogue.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelSpecification.h"
#include "game/level/LevelValidationException.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Game::Level
{

using Library::Utils::ExceptionUtils;
using Library::Utils::IndexOutOfRangeException;
using Library::Utils::InvalidOperationException;

LevelRegistry::LevelRegistry(Engine::ResourceManager& resourceManager)
    : LevelRegistry(resourceManager, LevelCatalogue::CreateLevels())
{
}

LevelRegistry::LevelRegistry(Engine::ResourceManager& resourceManager, std::vector<LevelInfo> levelCatalogue)
    : resources(resourceManager)
    , catalogue(std::move(levelCatalogue))
{
}

void LevelRegistry::RequireInitialized() const
{
    if (!initialized)
    {
        throw InvalidOperationException("Level registry not initialized.");
    }
}

// The index counts listed levels, not catalogue entries. With five levels in the catalogue and the
// second left out, index 1 gives the third and index 4 is out of range.
const LevelInfo& LevelRegistry::GetLevelInfo(int index) const
{
    RequireInitialized();
    if (index < 0 || index >= LevelsCount())
    {
        throw IndexOutOfRangeException("index");
    }
    return *levels[static_cast<std::size_t>(index)];
}

const LevelSpecification& LevelRegistry::GetLevelSpecification(int index) const
{
    RequireInitialized();
    if (index < 0 || index >= LevelsCount())
    {
        throw IndexOutOfRangeException("index");
    }
    return *levelSpecifications[static_cast<std::size_t>(index)];
}

// Gives the first listed level that matches both names, or null; the difficulty plays no part in
// the match. A level that was left out is not found.
const LevelInfo* LevelRegistry::GetLevelInfoByResource(std::string_view resourceName,
                                                       std::string_view levelPack,
                                                       General::GameDifficulty) const
{
    RequireInitialized();
    ExceptionUtils::AssertArgumentNotNullOrEmpty(resourceName, "resourceName");
    ExceptionUtils::AssertArgumentNotNullOrEmpty(levelPack, "levelPack");
    for (const LevelInfo* level : levels)
    {
        if (level->LevelPack() == levelPack && level->ResourceName() == resourceName)
        {
            return level;
        }
    }
    return nullptr;
}

const LevelInfo* LevelRegistry::GetLevelInfoById(std::string_view id) const
{
    const int index = FindIndex(id, "id");
    return index < 0 ? nullptr : levels[static_cast<std::size_t>(index)];
}

const LevelSpecification* LevelRegistry::GetLevelSpecificationById(std::string_view id) const
{
    const int index = FindIndex(id, "id");
    return index < 0 ? nullptr : levelSpecifications[static_cast<std::size_t>(index)].get();
}

// Matches by id and not by address, so a copy of a listed level's info finds the same index.
int LevelRegistry::GetLevelIndex(const LevelInfo* levelInfo) const
{
    RequireInitialized();
    ExceptionUtils::AssertArgumentNotNull(levelInfo, "levelInfo");
    return FindIndex(levelInfo->Id(), "levelInfo");
}

int LevelRegistry::GetLevelIndex(std::string_view levelId) const
{
    return FindIndex(levelId, "levelId");
}

int LevelRegistry::FindIndex(std::string_view id, const char* paramName) const
{
    RequireInitialized();
    ExceptionUtils::AssertArgumentNotNullOrEmpty(id, paramName);
    for (std::size_t i = 0; i < levels.size(); ++i)
    {
        if (levels[i]->Id() == id)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The number alone does not decide: (3, false) passes over a legacy level 3 and finds a level 3 of
// another type, tutorials included. The first match wins, and -1 means there is none.
int LevelRegistry::GetLevelIndex(int levelNumber, bool isLegacy) const
{
    RequireInitialized();
    for (std::size_t i = 0; i < levels.size(); ++i)
    {
        const LevelInfo& level = *levels[i];
        if (level.Number() == levelNumber && (level.Type() == LevelInfo::LevelType::Legacy) == isLegacy)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Engine::Task LevelRegistry::Initialize()
{
    if (initialized)
    {
        throw InvalidOperationException("Level registry already initialized.");
    }
    ValidateLevels();
    // Collected apart and taken only once everything holds, so that a failed start leaves no
    // half-filled registry behind.
    std::vector<const LevelInfo*> listed;
    std::vector<std::shared_ptr<const LevelSpecification>> specifications;
    std::vector<LeftOutLevel> leftOut;
    for (const LevelInfo& level : catalogue)
    {
        try
        {
            // Loading and checking both come before the two pushes, so a level that fails in
            // either adds to neither vector and their indices stay in step.
            auto specification = LevelLoader::LoadLevelSpecification(resources, &level);
            ValidateSpecification(level, *specification);
            listed.push_back(&level);
            specifications.push_back(std::move(specification));
        }
        catch (const Library::Utils::Exception& failure)
        {
            leftOut.push_back({&level, failure.what()});
        }
        // Stands after the handler because C++ does not allow co_await inside a catch block. A
        // level that was left out therefore takes up its frame like the others.
        co_await Engine::NextFrame{};
    }
    // Sees the listed levels alone, and runs before the members are set: a throw here drops the
    // three local vectors and the registry stays uninitialised.
    ValidateRequirementsOrder(specifications);
    levels = std::move(listed);
    levelSpecifications = std::move(specifications);
    leftOutLevels = std::move(leftOut);
    initialized = true;
}

void LevelRegistry::ValidateLevels() const
{
    // Compares each pair once, as j starts past i: four levels make six pairs. Resource names have
    // to differ across the whole catalogue, whatever the pack.
    for (std::size_t i = 0; i < catalogue.size(); ++i)
    {
        for (std::size_t j = i + 1; j < catalogue.size(); ++j)
        {
            if (catalogue[i].Id() == catalogue[j].Id())
            {
                throw LevelValidationException("Duplicit level id found.");
            }
            if (catalogue[i].ResourceName() == catalogue[j].ResourceName())
            {
                throw LevelValidationException("Duplicit level resource found.");
            }
        }
    }
}

void LevelRegistry::ValidateSpecification(const LevelInfo& level, const LevelSpecification& specification)
{
    // Has to come first: it throws when the requirements are missing, which is what makes the
    // dereference below valid.
    specification.Validate();
    const LevelSpecification::Requirements& requirements = *specification.requirements;
    if (level.Type() == LevelInfo::LevelType::Tutorial &&
        (requirements.starsCount > 0 || requirements.badgesCount > 0 || requirements.diamondsCount > 0))
    {
        throw LevelValidationException("Level requirements for tutorial have to be always passed.");
    }
}

// Which of two levels out of order is the wrong one cannot be told, so the catalogue as a whole is
// refused rather than guessing.
void LevelRegistry::ValidateRequirementsOrder(
    const std::vector<std::shared_ptr<const LevelSpecification>>& specifications)
{
    // Comparing neighbours is enough to put the whole list in order. Equal totals pass: stars of
    // 0, 5, 5 are accepted, while 0, 5, 3 are refused at the third level. A list of one or none
    // passes.
    for (std::size_t i = 1; i < specifications.size(); ++i)
    {
        const LevelSpecification::Requirements& requirements = *specifications[i]->requirements;
        const LevelSpecification::Requirements& previous = *specifications[i - 1]->requirements;
        if (requirements.starsCount < previous.starsCount ||
            requirements.badgesCount < previous.badgesCount ||
            requirements.diamondsCount < previous.diamondsCount)
        {
            throw LevelValidationException(
                "Level requirements for specifications have to increase with level index.");
        }
    }
}

} // namespace Korvale::Tavrine::Game::Level
