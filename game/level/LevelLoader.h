#pragma once

// Where a level's assets live and how they are loaded: one definition per level and difficulty at
// "Levels/<pack>/<resource>/<difficulty>/<resource>" and one specification per level at
// "Levels/<pack>/<resource>/<resource>_spec" (docs/level-format.md), read through LevelAssetLoader,
// whose asset types the game registers with the resource manager once at start-up. Everything a level
// plays from lies in its folder, "Levels/<pack>/<resource>".

#include "game/general/GameDifficulty.h"

#include <memory>
#include <string>
#include <string_view>

namespace Korvale::Engine
{
class ResourceManager;
}

namespace Korvale::Tavrine::Game::Level
{

struct LevelDefinition;
class LevelInfo;
class LevelSpecification;

class LevelLoader
{
public:
    // {0} the pack, {1} the resource name, {2} the difficulty's id.
    static constexpr const char* LEVEL_RES_PATH_FORMAT = "Levels/{0}/{1}/{2}/{1}";
    // {0} the pack, {1} the resource name.
    static constexpr const char* LEVEL_SPEC_PATH_FORMAT = "Levels/{0}/{1}/{1}_spec";
    // {0} the pack, {1} the resource name.
    static constexpr const char* LEVEL_FOLDER_PATH_FORMAT = "Levels/{0}/{1}";

    LevelLoader() = delete;

    // "easy", "normal" or "hard".
    static std::string_view GetDifficultyId(General::GameDifficulty difficulty);
    static std::string GetLevelPath(const LevelInfo& levelInfo, General::GameDifficulty difficulty);
    static std::string GetLevelSpecificationPath(const LevelInfo& levelInfo);
    static std::string GetLevelFolderPath(const LevelInfo& levelInfo);

    // The level's definition at that difficulty: an argument-null failure without a level, an
    // invalid-operation failure naming the level's id when there is no such asset, and the loader's
    // level-validation failure when the asset is malformed.
    static std::shared_ptr<const LevelDefinition> LoadLevel(Engine::ResourceManager& resources,
                                                            const LevelInfo* levelInfo,
                                                            General::GameDifficulty difficulty);
    // The level's specification, with the same failures.
    static std::shared_ptr<const LevelSpecification>
    LoadLevelSpecification(Engine::ResourceManager& resources, const LevelInfo* levelInfo);
};

} // namespace Korvale::Tavrine::Game::Level
