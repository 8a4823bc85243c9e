/*
 * Turns a catalogue entry, and for a level also a difficulty, into a resource path and loads the
 * asset there through LevelAssetLoader. That loader answers a missing asset with none; the two
 * load methods turn this into an exception naming the level's id, so their callers never receive a
 * null pointer.
 */
#include "game/level/LevelLoader.h"

#include "game/level/LevelAssetLoader.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelSpecification.h"
#include "library/logging/MessageFormat.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Game::Level
{

using General::GameDifficulty;
using Library::Logging::MessageFormat;
using Library::Utils::ArgumentOutOfRangeException;
using Library::Utils::ExceptionUtils;
using Library::Utils::InvalidOperationException;

// The ids become part of the level's path, so changing one means renaming the assets too. The
// views point at string literals and stay valid.
std::string_view LevelLoader::GetDifficultyId(GameDifficulty difficulty)
{
    switch (difficulty)
    {
    case GameDifficulty::Easy:
        return "easy";
    case GameDifficulty::Normal:
        return "normal";
    case GameDifficulty::Hard:
        return "hard";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer. Without a
    // default case, compilers can warn about an enumerator the switch leaves out.
    throw ArgumentOutOfRangeException("difficulty");
}

std::string LevelLoader::GetLevelPath(const LevelInfo& levelInfo, GameDifficulty difficulty)
{
    // The values fill the placeholders by position, so their order must agree with the format
    // string.
    return MessageFormat::Fill(LEVEL_RES_PATH_FORMAT, {levelInfo.LevelPack(), levelInfo.ResourceName(),
                                                       GetDifficultyId(difficulty)});
}

std::string LevelLoader::GetLevelSpecificationPath(const LevelInfo& levelInfo)
{
    return MessageFormat::Fill(LEVEL_SPEC_PATH_FORMAT, {levelInfo.LevelPack(), levelInfo.ResourceName()});
}

std::string LevelLoader::GetLevelFolderPath(const LevelInfo& levelInfo)
{
    return MessageFormat::Fill(LEVEL_FOLDER_PATH_FORMAT, {levelInfo.LevelPack(), levelInfo.ResourceName()});
}

std::shared_ptr<const LevelDefinition> LevelLoader::LoadLevel(Engine::ResourceManager& resources,
                                                              const LevelInfo* levelInfo,
                                                              GameDifficulty difficulty)
{
    // Must come before the path is built, which dereferences the pointer.
    ExceptionUtils::AssertArgumentNotNull(levelInfo, "levelInfo");
    auto level = LevelAssetLoader(resources).LoadDefinition(GetLevelPath(*levelInfo, difficulty));
    // Covers only an absent asset; a malformed one leaves LoadDefinition as a
    // LevelValidationException and passes through.
    if (!level)
    {
        throw InvalidOperationException(
            MessageFormat::Fill("Unable to load the level {0}.", {levelInfo->Id()}));
    }
    return level;
}

std::shared_ptr<const LevelSpecification>
LevelLoader::LoadLevelSpecification(Engine::ResourceManager& resources, const LevelInfo* levelInfo)
{
    ExceptionUtils::AssertArgumentNotNull(levelInfo, "levelInfo");
    // The path takes no difficulty, so all difficulties of a level share one specification.
    auto specification = LevelAssetLoader(resources).LoadSpecification(GetLevelSpecificationPath(*levelInfo));
    if (!specification)
    {
        throw InvalidOperationException(
            MessageFormat::Fill("Unable to load the level specification for {0}.", {levelInfo->Id()}));
    }
    return specification;
}

} // namespace Korvale::Tavrine::Game::Level
