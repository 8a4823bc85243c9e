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

LevelRegistry::LevelRegistry(Engine::ResourceManager& resourceManager, std::vector<LevelInfo> catalogue)
    : resources(resourceManager)
    , levels(std::move(catalogue))
{
}

void LevelRegistry::RequireInitialized() const
{
    if (!initialized)
    {
        throw InvalidOperationException("Level registry not initialized.");
    }
}

const LevelInfo& LevelRegistry::GetLevelInfo(int index) const
{
    RequireInitialized();
    if (index < 0 || index >= LevelsCount())
    {
        throw IndexOutOfRangeException("index");
    }
    return levels[static_cast<std::size_t>(index)];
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

const LevelInfo* LevelRegistry::GetLevelInfoByResource(std::string_view resourceName,
                                                       std::string_view levelPack,
                                                       General::GameDifficulty) const
{
    RequireInitialized();
    ExceptionUtils::AssertArgumentNotNullOrEmpty(resourceName, "resourceName");
    ExceptionUtils::AssertArgumentNotNullOrEmpty(levelPack, "levelPack");
    for (const LevelInfo& level : levels)
    {
        if (level.LevelPack() == levelPack && level.ResourceName() == resourceName)
        {
            return &level;
        }
    }
    return nullptr;
}

const LevelInfo* LevelRegistry::GetLevelInfoById(std::string_view id) const
{
    const int index = FindIndex(id, "id");
    return index < 0 ? nullptr : &levels[static_cast<std::size_t>(index)];
}

const LevelSpecification* LevelRegistry::GetLevelSpecificationById(std::string_view id) const
{
    const int index = FindIndex(id, "id");
    return index < 0 ? nullptr : levelSpecifications[static_cast<std::size_t>(index)].get();
}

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
        if (levels[i].Id() == id)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int LevelRegistry::GetLevelIndex(int levelNumber, bool isLegacy) const
{
    RequireInitialized();
    for (std::size_t i = 0; i < levels.size(); ++i)
    {
        const LevelInfo& level = levels[i];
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
    std::vector<std::shared_ptr<const LevelSpecification>> specifications;
    specifications.reserve(levels.size());
    for (const LevelInfo& level : levels)
    {
        specifications.push_back(LevelLoader::LoadLevelSpecification(resources, &level));
        co_await Engine::NextFrame{};
    }
    ValidateSpecifications(specifications);
    levelSpecifications = std::move(specifications);
    initialized = true;
}

void LevelRegistry::ValidateLevels() const
{
    for (std::size_t i = 0; i < levels.size(); ++i)
    {
        for (std::size_t j = i + 1; j < levels.size(); ++j)
        {
            if (levels[i].Id() == levels[j].Id())
            {
                throw LevelValidationException("Duplicit level id found.");
            }
            if (levels[i].ResourceName() == levels[j].ResourceName())
            {
                throw LevelValidationException("Duplicit level resource found.");
            }
        }
    }
}

void LevelRegistry::ValidateSpecifications(
    const std::vector<std::shared_ptr<const LevelSpecification>>& specifications) const
{
    for (std::size_t i = 0; i < levels.size(); ++i)
    {
        const LevelSpecification& specification = *specifications[i];
        specification.Validate();
        const LevelSpecification::Requirements& requirements = *specification.requirements;
        if (i > 0)
        {
            const LevelSpecification::Requirements& previous = *specifications[i - 1]->requirements;
            if (requirements.starsCount < previous.starsCount ||
                requirements.badgesCount < previous.badgesCount ||
                requirements.diamondsCount < previous.diamondsCount)
            {
                throw LevelValidationException(
                    "Level requirements for specifications have to increase with level index.");
            }
        }
        if (levels[i].Type() == LevelInfo::LevelType::Tutorial &&
            (requirements.starsCount > 0 || requirements.badgesCount > 0 || requirements.diamondsCount > 0))
        {
            throw LevelValidationException("Level requirements for tutorial have to be always passed.");
        }
    }
}

} // namespace Korvale::Tavrine::Game::Level
